#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "tools/builder/SaverBuilder.h"
#include "tools/builder/SettingsListing.h"

// Exit codes: 0 written, 1 an input could not be read or the output not written, 2 a command-line
// mistake.
int main(int argc, char** argv) {
  try {
    tarnix::BuildOptions options = tarnix::ParseBuildArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::cout << tarnix::BuildUsage();
      return 0;
    }
    if (options.listSettings) {
      std::cout << tarnix::SettingsListing();
      return 0;
    }
    tarnix::BuildSaver(options, std::cout, std::cerr, isatty(STDOUT_FILENO) == 1);
    return 0;
  } catch (const tarnix::TBuildUsageError& error) {
    std::cerr << "tarnix-build: " << error.what() << std::endl;
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "tarnix-build: " << error.what() << std::endl;
    return 1;
  }
}
