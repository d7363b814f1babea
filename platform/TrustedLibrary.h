#pragma once
// Libraries loaded at run time run with the user's rights, so one is loaded only from a place that
// no one else can write to: the file and its own folder belong to root or to the user and are not
// writable by group or others, and so is every folder above them up to "/", except that a folder of
// root's with the sticky bit (like /tmp) may be passed through. Links are followed to the real file
// and checked there too.
#include <string>
#include <vector>

namespace tarnix {

// Why the library file at `path` may not be loaded; empty when it may.
std::string LibraryTrustProblem(const std::string& path);

// The real path of the library file `path` when it exists and may be loaded; empty otherwise. A
// file that exists and is refused names its folder and the reason on standard error, once per
// folder for the whole run.
std::string TrustedLibraryFile(const std::string& path);

// The first trusted `fileName` in `folders` (each ending with "/" or not), as TrustedLibraryFile
// gives it; empty when no folder holds a trusted one.
std::string FindTrustedLibrary(const std::string& fileName, const std::vector<std::string>& folders);

}  // namespace tarnix
