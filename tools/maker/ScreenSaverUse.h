#pragma once
#include <string>

namespace tarnix {

// Registers the saved saver file `saverPath` with the screen-saver daemons as tarnix-build
// --hack-entry does: writes the XScreenSaver "programs:" line and the MATE desktop file beside the
// saver, listed under `title` (the file's name when empty). Returns, in words, where they are and
// how to choose the saver in each daemon's settings. Throws TMakerError for a file that is no
// screen saver (.scr), TPackageWriteError (or another exception) saying why an entry cannot be
// written.
std::string UseAsScreenSaver(const std::string& saverPath, const std::string& title);

}  // namespace tarnix
