#include "music/MusicModule.h"

#include <array>
#include <iostream>
#include <set>
#include <string_view>

#include "package/MediaLists.h"
#include "package/PackageReader.h"
#include "package/ProgramLibraries.h"
#include "package/RunState.h"
#include "platform/FileRoutines.h"
#include "platform/TextRoutines.h"
#include "toolkit/base/Random.h"
#include "toolkit/base/TextCase.h"
#include "toolkit/ui/EventLoop.h"

namespace tarnix {

namespace {

constexpr uint32_t kPollInterval = 800;
constexpr uint32_t kMp3TimerInterval = 1000;

EventLoop* musicLoop = nullptr;
TMusicModule* module = nullptr;
std::string pcmOutput;       // the MP3 player's PCM file instead of the sound output, when set
bool playingMp3 = false;     // inside PlayMp3
bool mp3EndDeferred = false; // an MP3 end that came while PlayMp3 still ran, left to the next poll
bool mciEndTaken = false;    // the poll has moved on from the media-control player's track

template <typename Fn>
void Swallowing(Fn fn) {
  try {
    fn();
  } catch (...) {
  }
}

// Runs a player's start of `track`. A track that cannot be played brings no end and so nothing
// after it: the music stops there, and says why.
template <typename Fn>
void StartingTrack(const std::string& track, Fn fn) {
  try {
    fn();
  } catch (const std::exception& error) {
    std::cerr << "tarnix: the music stops: " << track << " cannot be played (" << error.what() << ")\n";
  } catch (...) {
    std::cerr << "tarnix: the music stops: " << track << " cannot be played\n";
  }
}

void EnsurePollTimer() {
  TMusicModule& m = Music();
  if (!m.PollTimer) m.PollTimer = std::make_unique<Timer>(*musicLoop, [] { PollPlayers(); }, kPollInterval, false);
}

// The kind of an address: the text from its last "." on (at most 10 characters), when that dot
// lies in the last part of the address; empty otherwise.
std::string AddressKind(const std::string& lowered) {
  const size_t dot = lowered.rfind('.');
  const size_t slash = lowered.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return lowered.substr(dot, 10);
}

std::string Lowered(const std::string& address) {
  std::string text = LowerCase(address);
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// RealMedia kinds that are play lists or presentations rather than streams: the media engine has
// nothing to play in them, so they fail like a missing track.
bool IsPresentation(const std::string& address) {
  static constexpr std::array<std::string_view, 6> kinds = {".ram", ".smil", ".rp", ".rt", ".rtx", ".swf"};
  const std::string kind = AddressKind(Lowered(address));
  for (std::string_view k : kinds)
    if (kind == k) return true;
  return false;
}

// Whether PlayTrack would start a player for `track`.
bool Playable(const std::string& track) {
  if (track.find("://") != std::string::npos) return !(IsRealMedia(track) && IsPresentation(track));
  return FileExists(track);
}

// Replaces each entry by its resolved path, or deletes it, walking from the last to the first.
void ResolveList(TStringList& list) {
  for (size_t i = list.size(); i-- > 0;) {
    std::string entry = list[i];
    if (ResolveMediaPath(entry)) list[i] = entry;
    else list.erase(list.begin() + std::ptrdiff_t(i));
  }
}

// After a web track: the next entry of "Music" in a packaged saver, else the play list's next.
void NextAfterWebTrack() {
  Music().SilentTracks.clear();
  if (PackagePresent) StartMusic();
  else PlayTrack("");
}

// The tracks of the list now playing: the music list of a packaged saver, else the play list.
size_t ListedTracks() {
  const TMyMusicSet& set = Music().MusicSet;
  const TStringList* list = PackagePresent ? &SaverSetting.MusicList : set.PlayList.get();
  return list ? std::set<std::string>(list->begin(), list->end()).size() : 0;
}

// Notes how the MP3 track that just ended went; false when every track of the list has now ended
// without a sound in a row, and the music stops.
bool GoOnAfterMp3Track() {
  TMusicModule& m = Music();
  int32_t position = 0;
  Swallowing([&] { position = m.Mp3Player->ReadPosition(); });
  if (position > 0) {
    m.SilentTracks.clear();
    return true;
  }
  m.SilentTracks.insert(m.MusicSet.CurrentTrack);
  if (m.SilentTracks.size() < ListedTracks()) return true;
  std::cerr << "tarnix: no track of the music list gave any sound (the last was " << m.MusicSet.CurrentTrack
            << "); the music stops\n";
  return false;
}

void RunMp3End();

// The MP3 player, created and given its decoder library on first use.
TMPEGPlayer& Mp3Player() {
  TMusicModule& m = Music();
  if (!m.Mp3Player) {
    auto player = std::make_unique<TMPEGPlayer>(*musicLoop);
    player->Seekable = false;
    player->FromStream = false;
    player->SetPlayerPriority(TPlayPriority::Normal);
    player->UseTimer = true;
    player->SetTimerFreq(kMp3TimerInterval);
    player->AutoPlay = false;
    player->OutFilename = pcmOutput;
    player->SetOutputDevice(pcmOutput.empty() ? TOutputDevice::wavemapper : TOutputDevice::pcmfile);
    player->StartPos = 0;
    player->EndPos = 0;
    player->PathToDLL.clear();
    if (!m.Mp3EndHandler) m.Mp3EndHandler = [] { PlayTrack(""); };
    player->OnPlayEnd = [](TMPEGPlayer&) { RunMp3End(); };
    m.Mp3Player = std::move(player);
    try {
      m.Mp3Player->LoadDecoder();
    } catch (const std::exception& error) {
      m.Mp3LoadError = error.what();
    }
  }
  return *m.Mp3Player;
}

// Whether MP3 tracks can play through the MP3 player; when they cannot, says once that the media
// engine plays them instead.
bool Mp3DecoderReady() {
  TMusicModule& m = Music();
  if (!musicLoop) return false;  // no player plays without one
  if (Mp3Player().Loaded()) return true;
  if (!m.Mp3FallbackNoted) {
    m.Mp3FallbackNoted = true;
    std::string folders;
    for (const std::string& folder : ProgramLibraryFolders()) folders += (folders.empty() ? "" : ", ") + folder;
    std::cerr << "tarnix: the MP3 decoder library " << DecoderLibraryName << " cannot be used (" << m.Mp3LoadError
              << "; looked in " << folders << "): MP3 tracks play through the media engine instead\n";
  }
  return false;
}

void RunMp3End() {
  if (playingMp3) {
    // Seen as playback started: taken up by the next poll instead of starting a track from inside
    // this one, which could nest without end on very short tracks.
    mp3EndDeferred = true;
    EnsurePollTimer();
    Music().PollTimer->SetEnabled(true);
    return;
  }
  if (!GoOnAfterMp3Track()) return;
  if (const std::function<void()> handler = Music().Mp3EndHandler) Swallowing(handler);
}

}  // namespace

TMusicModule& Music() {
  if (!module) module = new TMusicModule;
  return *module;
}

void SetMusicLoop(EventLoop& loop) {
  if (musicLoop != &loop) ShutDownMusic();
  musicLoop = &loop;
}

void SetMusicPcmOutput(const std::string& file) { pcmOutput = file; }

void StartMusic() {
  const size_t n = SaverSetting.MusicList.size();
  if (!SaverSetting.PlayMusic || n == 0 || !musicLoop) return;
  Swallowing([n] {
    StopAllPlayers(true);
    TMusicModule& m = Music();
    if (PackagePresent) {
      PrepareDecoderLibrary();
      m.Mp3EndHandler = StartMusic;
      m.MciNotifyHandler = StartMusic;
      if (SaverSetting.RandomMusic) Randomize();
      m.MusicIndex = NextMusicIndex(m.MusicIndex, int32_t(n), SaverSetting.RandomMusic, SaverSetting.LoopMusic);
      if (m.MusicIndex == -1) return;
      std::string entry = SaverSetting.MusicList[size_t(m.MusicIndex)];
      if (ResolveMediaPath(entry)) PlayTrack(entry);
    } else {
      ResolveList(SaverSetting.MusicList);
      SetPlayList(SaverSetting.MusicList, SaverSetting.RandomMusic, SaverSetting.LoopMusic);
      PlayTrack("");
    }
  });
}

TStringList PlannedTrackOrder(size_t count) {
  TStringList order;
  const TStringList& list = SaverSetting.MusicList;
  if (!SaverSetting.PlayMusic || list.empty()) return order;
  RandomStateScope keep(RandomState());
  Swallowing([&] {
    if (PackagePresent) {
      int32_t index = -1;
      while (order.size() < count) {
        index = NextMusicIndex(index, int32_t(list.size()), SaverSetting.RandomMusic, SaverSetting.LoopMusic);
        if (index == -1) break;
        std::string entry = list[size_t(index)];
        if (!ResolveMediaPath(entry) || !Playable(entry)) break;
        order.push_back(entry);
      }
    } else {
      TStringList tracks = list;
      ResolveList(tracks);
      TMyMusicSet set;
      set.SetPlayList(tracks, SaverSetting.RandomMusic, SaverSetting.LoopMusic);
      while (order.size() < count) {
        set.NextTrack();
        if (set.CurrentTrack.empty() || !Playable(set.CurrentTrack)) break;
        order.push_back(set.CurrentTrack);
      }
    }
  });
  return order;
}

void SetPlayList(const TStringList& List, bool RandomOrder, bool LoopList) {
  Swallowing([&] { Music().MusicSet.SetPlayList(List, RandomOrder, LoopList); });
}

void NextTrack() { Music().MusicSet.NextTrack(); }

void PlayTrack(const std::string& Name) {
  Swallowing([&] {
    TMyMusicSet& set = Music().MusicSet;
    if (!Name.empty()) {
      set.CurrentTrack = Name;
      if (set.PlayList) set.PlayList->clear();
    } else {
      NextTrack();
    }
    const std::string track = set.CurrentTrack;
    if (Playable(track) && Music().OnTrackStart) Music().OnTrackStart(track);
    if (track.find("://") != std::string::npos) {
      if (IsRealMedia(track)) PlayReal(track);
      else PlayWmp(track);
    } else if (FileExists(track)) {
      if (UpperCase(ExtractFileExt(track)) != ".MP3" || MusicUseMediaPlayerForMp3 || !Mp3DecoderReady())
        PlayMci(track);
      else PlayMp3(track);
    }
  });
}

bool IsRealMedia(const std::string& Address) {
  static constexpr std::array<std::string_view, 11> kinds = {".rm",  ".ra",   ".rmj", ".ram", ".rmm", ".smi",
                                                             ".swf", ".smil", ".rp",  ".rt",  ".rtx"};
  const std::string address = Lowered(Address);
  const std::string kind = AddressKind(address);
  for (std::string_view k : kinds)
    if (kind == k) return true;
  return address.starts_with("rtsp:");
}

void PlayMp3(const std::string& File) {
  if (!musicLoop) return;
  playingMp3 = true;
  StartingTrack(File, [&] {
    TMPEGPlayer& player = Mp3Player();
    player.SetStreamName(File);
    player.OpenStream();
    player.PlayStream();
  });
  playingMp3 = false;
}

void StopMp3(bool Free) {
  TMusicModule& m = Music();
  Swallowing([&] {
    if (m.Mp3Player && m.Mp3Player->ReadMode() == MPEGDLL_MODE_PLAYING) {
      m.Mp3Player->StopStream();
      m.Mp3Player->CloseStream();
    }
  });
  if (Free) Swallowing([&] { m.Mp3Player.reset(); });
}

void PlayMci(const std::string& File) {
  if (!musicLoop) return;
  StartingTrack(File, [&] {
    TMusicModule& m = Music();
    if (!m.MciPlayer) {
      if (!m.MciNotifyHandler) m.MciNotifyHandler = [] {};
      m.MciPlayer = std::make_unique<TMciPlayer>(*musicLoop, [handler = m.MciNotifyHandler] { Swallowing(handler); });
      EnsurePollTimer();
    }
    m.MciPlayer->Close();
    m.MciPlayer->FileName = File;
    m.MciPlayer->Open();
    m.MciPlayer->Play();
    m.SilentTracks.clear();
    mciEndTaken = false;
    EnsurePollTimer();
    m.PollTimer->SetEnabled(true);
  });
}

void StopMci(bool Free) {
  TMusicModule& m = Music();
  Swallowing([&] {
    if (m.MciPlayer && m.MciPlayer->Mode() == TMciPlayer::TMPModes::mpPlaying) {
      m.MciPlayer->Stop();
      m.MciPlayer->Close();
    }
  });
  if (Free && m.MciPlayer) {
    Swallowing([&] { m.MciPlayer->Close(); });
    m.RetiredMci = std::move(m.MciPlayer);
  }
}

void PlayWmp(const std::string& Address) {
  if (!musicLoop) return;
  Swallowing([&] {
    TMusicModule& m = Music();
    if (!m.WmpControl) m.WmpControl = std::make_unique<TMediaPlayer2>(*musicLoop);
    m.WmpControl->Open(Address);
    EnsurePollTimer();
    m.PollTimer->SetEnabled(true);
  });
}

void PlayReal(const std::string& Address) {
  if (!musicLoop || IsPresentation(Address)) return;
  Swallowing([&] {
    TMusicModule& m = Music();
    if (!m.RealControl) m.RealControl = std::make_unique<TRealAudio>(*musicLoop);
    m.RealControl->Source = Address;
    m.RealControl->DoPlay();
    EnsurePollTimer();
    m.PollTimer->SetEnabled(true);
  });
}

void PollPlayers() {
  Swallowing([] {
    TMusicModule& m = Music();
    if (mp3EndDeferred) {
      mp3EndDeferred = false;
      RunMp3End();
    }
    // A media-control player whose track could not be opened holds nothing to watch, and one whose
    // end was taken up already stays stopped: when another player's track keeps the timer running,
    // its end must not advance the play list a second time. A length of 0 is one the engine does
    // not know yet, not the end of the track.
    if (m.MciPlayer && !mciEndTaken && m.MciPlayer->Mode() != TMciPlayer::TMPModes::mpNotReady &&
        (m.MciPlayer->Mode() == TMciPlayer::TMPModes::mpStopped ||
         (m.MciPlayer->Length() > 0 && m.MciPlayer->Position() >= m.MciPlayer->Length() - 1))) {
      mciEndTaken = true;
      m.PollTimer->SetEnabled(false);
      PlayTrack("");
    }
    if (m.WmpControl) {
      const double d = m.WmpControl->Duration();
      const double p = m.WmpControl->CurrentPosition();
      if ((d > 0 || p > 0) && (d - 1 <= p || d == 0) && (!m.WmpControl->Streaming() || m.WmpControl->PlayState() == 0)) {
        m.WmpControl.reset();
        NextAfterWebTrack();
      }
    }
    if (m.RealControl) {
      const int32_t position = m.RealControl->GetPosition();
      const int32_t state = m.RealControl->GetPlayState();
      if (position <= 0 && state != 0 && state != 3) return;
      const int32_t length = m.RealControl->GetLength();
      if (length != 0 && position > length - 2) {
        m.RealControl.reset();
        NextAfterWebTrack();
      }
    }
  });
}

void StopAllPlayers(bool FreeMci) {
  if (!module) return;
  Swallowing([FreeMci] {
    StopMp3(false);
    StopMci(FreeMci);
    TMusicModule& m = Music();
    m.WmpControl.reset();
    m.RealControl.reset();
    m.MusicSet.CurrentTrack.clear();
  });
}

void ShutDownMusic() {
  if (!module) return;
  Swallowing([] {
    module->Mp3Player.reset();
    module->MciPlayer.reset();
    module->RetiredMci.reset();
    module->WmpControl.reset();
    module->RealControl.reset();
    module->PollTimer.reset();
  });
  delete module;
  module = nullptr;
  mp3EndDeferred = false;
  mciEndTaken = false;
}

}  // namespace tarnix
