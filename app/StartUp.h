#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace tarnix {

// Seeds the random generator, fixes the paths, reads the settings (and, with a package, the user's
// preferences over them), builds the five media lists and shuffles those that ask for it.
void LoadSettings();

// True when "Build_UseStaticPreview" is set and "Build_StaticImage" resolves to a usable picture;
// the setting then holds the resolved path.
bool UseStaticPreview();

// Opens the one main window that the run mode asks for (or runs the password change) and runs it
// to its end.
void RunByMode();

// The whole run of the program: `arguments` is the command line without the program. Ends
// through the shut-down that empties the working folder on every path; the result is the exit
// code. Usage and version go to `out`.
int RunTarnix(const std::vector<std::string>& arguments, std::ostream& out);

}  // namespace tarnix
