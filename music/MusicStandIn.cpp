// Stand-in for the background music until the music module lands: the show calls these, and no
// music plays.
#include "music/MusicModule.h"

namespace tarnix {

void StartMusic() {}
void StopAllPlayers(bool) {}
TStringList PlannedTrackOrder(size_t) { return {}; }

}  // namespace tarnix
