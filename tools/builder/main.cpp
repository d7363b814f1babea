#include <iostream>
#include <string>
#include <vector>

#include "tools/builder/SaverBuilder.h"

int main(int argc, char** argv) {
  try {
    tarnix::BuildOptions options = tarnix::ParseBuildArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::cout << tarnix::BuildUsage();
      return 0;
    }
    tarnix::BuildSaver(options, std::cout);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "tarnix-build: " << error.what() << std::endl;
    return 1;
  }
}
