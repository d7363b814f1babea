#pragma once
// The music module's play list and the rules that pick the next track, kept apart from the
// players so that the planned order of a show and the real one come from the same code.
#include <cstdint>
#include <memory>
#include <string>

#include "package/SaverSetting.h"

namespace tarnix {

struct TMyMusicSet {
  std::unique_ptr<TStringList> PlayList;  // created on the first SetPlayList
  bool RandomOrder = false;
  bool LoopList = false;
  std::string CurrentTrack;  // empty when none
  int32_t TrackIndex = -1;
  int32_t PlayedCount = -1;

  // Takes over a copy of `list`, reseeds the random generator from the clock and starts over.
  void SetPlayList(const TStringList& list, bool randomOrder, bool loopList);
  // Advances to the next track: CurrentTrack is empty when the list has ended (or is empty).
  void NextTrack();
};

// The packaged saver's next index into a list of n tracks after `index` (-1 before the first): a
// random draw with RandomMusic (whatever LoopMusic says), else the next one, wrapping with
// LoopMusic; -1 when the music stops.
int32_t NextMusicIndex(int32_t index, int32_t n, bool randomMusic, bool loopMusic);

}  // namespace tarnix
