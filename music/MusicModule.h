#pragma once
#include <cstddef>

#include "package/SaverSetting.h"

namespace tarnix {

// Starts or advances the background music of the show (the full-screen window calls it once when
// it is shown; the players' end handlers call it again in a packaged saver).
void StartMusic();

// Stops every player; FreeMci also releases the media player of non-MP3 tracks.
void StopAllPlayers(bool FreeMci);

// The first `count` tracks, as resolved files or addresses, in the order the music would play them
// from the start of a show; fewer when the music would stop before. The process random generator
// is left as it was. Used to lay a rendered show's sound track.
TStringList PlannedTrackOrder(size_t count);

}  // namespace tarnix
