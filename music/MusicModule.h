#pragma once
// The background music of the show: plays the tracks of the music list one at a time through the
// player that suits each track (the MP3 player for local MP3 files, the media-control player for
// other local files, a web player for addresses) and moves on when a track ends. Everything runs on
// the UI thread of the loop given to SetMusicLoop; every operation swallows its own failures.
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "music/MPEGPlay.h"
#include "music/MediaPlayers.h"
#include "music/MyMusicSet.h"
#include "package/SaverSetting.h"
#include "toolkit/ui/Timer.h"

namespace tarnix {

class EventLoop;

// The UI thread's loop that the players and their timers run on; without one no music plays.
// The show sets it before StartMusic.
void SetMusicLoop(EventLoop& loop);

// The MP3 player writes raw PCM into this file instead of playing to the sound output (tests, and
// machines without sound); empty, the default: the sound output. Takes effect for the MP3 player
// created from now on.
void SetMusicPcmOutput(const std::string& file);

// Starts or advances the background music of the show (the full-screen window calls it once when
// it is shown; the players' end handlers call it again in a packaged saver).
void StartMusic();

// Stops every player; FreeMci also releases the media player of non-MP3 tracks.
void StopAllPlayers(bool FreeMci);

// The first `count` tracks, as resolved files or addresses, in the order the music would play them
// from the start of a show; fewer when the music would stop before. The process random generator
// is left as it was. Used to lay a rendered show's sound track.
TStringList PlannedTrackOrder(size_t count);

// The music module. MP3 tracks play through the media engine when no decoder library can be loaded.
void SetPlayList(const TStringList& List, bool RandomOrder, bool LoopList);
void PlayTrack(const std::string& Name);  // empty: the next track of the play list
void NextTrack();
bool IsRealMedia(const std::string& Address);
void PlayMp3(const std::string& File);
void StopMp3(bool Free);
void PlayMci(const std::string& File);
void StopMci(bool Free);
void PlayWmp(const std::string& Address);
void PlayReal(const std::string& Address);
void PollPlayers();
// Module shut-down: destroys the players and the play list. Also returns the module to its state
// at program start (tests).
void ShutDownMusic();

// The module's state. It lives until ShutDownMusic, never into the process's static destruction,
// where the event loop its timers belong to is gone.
struct TMusicModule {
  TMyMusicSet MusicSet;
  std::unique_ptr<TMPEGPlayer> Mp3Player;      // created at the first MP3 track
  std::unique_ptr<TMciPlayer> MciPlayer;       // created for non-MP3 local tracks
  std::unique_ptr<TMciPlayer> RetiredMci;      // a freed one, kept until the next is freed: it may be
                                               // freed from inside its own notification
  std::unique_ptr<TMediaPlayer2> WmpControl;
  std::unique_ptr<TRealAudio> RealControl;
  std::unique_ptr<Timer> PollTimer;            // 800 ms, drives PollPlayers
  std::function<void()> Mp3EndHandler;
  std::function<void()> MciNotifyHandler;
  int32_t MusicIndex = -1;  // index in MusicList of the packaged saver's last track
  // Tracks that ended without giving any sound since the last one that did: once they are every
  // track of the list, the music stops instead of chaining through them for ever.
  std::set<std::string> SilentTracks;
  std::string Mp3LoadError;     // why the MP3 player has no decoder library, when it has none
  bool Mp3FallbackNoted = false;  // the media engine's taking over MP3 tracks was told
  // Told each track that PlayTrack hands to a player, before the player starts (tests watch the
  // order through it: a track can end within one turn of the loop).
  std::function<void(const std::string&)> OnTrackStart;
};
TMusicModule& Music();

}  // namespace tarnix
