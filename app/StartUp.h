#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "app/RuntimeOptions.h"

namespace tarnix {

// Seeds the random generator, fixes the paths, reads the settings (and, with a package, the user's
// preferences over them, then the command line's settings over both), builds the five media lists
// (the command line's picture folders after the saver's own pictures) and shuffles those that ask
// for it.
void LoadSettings(const RuntimeOptions& given = {});

// True when "Build_UseStaticPreview" is set and "Build_StaticImage" resolves to a usable picture;
// the setting then holds the resolved path.
bool UseStaticPreview();

// Opens the one main window that the run mode asks for (or runs the password change) and runs it
// to its end.
void RunByMode();

// The whole run of the program: `arguments` is the command line without the program. Ends
// through the shut-down that empties the working folder on every path; the result is the exit
// code. Usage and version go to `out`.
int RunTarnix(std::vector<std::string> arguments, std::ostream& out);

}  // namespace tarnix
