/*
 * Chooses the folders for a library lookup, a set SystemFolder replacing the installation's
 * folders entirely, and hands them to FindTrustedLibrary.
 */
#include "package/ProgramLibraries.h"

#include "package/RunState.h"
#include "platform/SystemFolders.h"
#include "platform/TrustedLibrary.h"

namespace tarnix {

std::vector<std::string> ProgramLibraryFolders() {
  if (!SystemFolder.empty()) return {SystemFolder};
  return LibrarySearchFolders();
}

std::string FindProgramLibrary(const std::string& fileName) {
  return FindTrustedLibrary(fileName, ProgramLibraryFolders());
}

}  // namespace tarnix
