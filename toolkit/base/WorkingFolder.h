#pragma once
#include <string>

namespace tarnix {

// The system's temporary folder, ${TMPDIR:-/tmp}/, ending with "/".
std::string SystemTempFolder();

// Where this user's private working folder belongs, ending with "/": $XDG_RUNTIME_DIR/Tarnix/ when
// XDG_RUNTIME_DIR is set, else ${TMPDIR:-/tmp}/Tarnix-<uid>/.
std::string PrivateWorkingFolderPath();

// Creates `folder` (mode 0700; its parent must exist) or checks the one that is there. Refuses, with
// false, a folder that is a symlink or not a folder, that another user owns, or that the group or
// others may write to: files unpacked there must not be readable or replaceable by anyone else.
bool EnsurePrivateFolder(const std::string& folder);

}  // namespace tarnix
