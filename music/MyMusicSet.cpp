/*
 * Picks tracks by index, with -1 meaning both "before the first" and "ended". SetPlayList must
 * come before NextTrack, which otherwise leaves CurrentTrack empty. NextMusicIndex keeps no state:
 * its caller passes the last index back in.
 */
#include "music/MyMusicSet.h"

#include "toolkit/base/Random.h"

namespace tarnix {

void TMyMusicSet::SetPlayList(const TStringList& list, bool randomOrder, bool loopList) {
  if (!PlayList) PlayList = std::make_unique<TStringList>();
  *PlayList = list;
  RandomOrder = randomOrder;
  LoopList = loopList;
  Randomize();
  CurrentTrack.clear();
  TrackIndex = -1;
  PlayedCount = -1;
}

void TMyMusicSet::NextTrack() {
  CurrentTrack.clear();
  if (!PlayList || PlayList->empty()) return;
  const int32_t count = int32_t(PlayList->size());
  if (RandomOrder) {
    // Starts at -1, so the first draw counts as 0: with three tracks, draws 0, 1 and 2 play and
    // the fourth call ends the list.
    ++PlayedCount;
    // Without looping exactly `count` draws are played, repeats possible.
    TrackIndex = LoopList || PlayedCount < count ? Random(count) : -1;
  } else {
    TrackIndex = TrackIndex == -1 ? 0 : TrackIndex + 1;
    if (TrackIndex >= count) TrackIndex = LoopList ? 0 : -1;
  }
  if (TrackIndex == -1) {
    // With both counters back at -1, another call after the end starts the list again.
    PlayedCount = -1;
    return;
  }
  CurrentTrack = (*PlayList)[size_t(TrackIndex)];
}

int32_t NextMusicIndex(int32_t index, int32_t n, bool randomMusic, bool loopMusic) {
  if (n <= 0) return -1;
  if (randomMusic) return Random(n);
  ++index;
  return index >= n ? (loopMusic ? 0 : -1) : index;
}

}  // namespace tarnix
