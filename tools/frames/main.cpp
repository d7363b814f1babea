/*
 * Runs the frame-dump tool and turns its outcome into an exit code: 0 done, 1 a failure while
 * working, 2 a command-line mistake.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/frames/FrameDump.h"

int main(int argc, char** argv) {
  try {
    const tarnix::FrameOptions options =
        tarnix::ParseFrameArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::cout << tarnix::FramesUsage();
      return 0;
    }
    tarnix::DumpFrames(options, std::cout);
    return 0;
  } catch (const tarnix::TFramesUsageError& error) {
    std::cerr << "tarnix-frames: " << error.what() << "\n\n" << tarnix::FramesUsage();
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "tarnix-frames: " << error.what() << std::endl;
    return 1;
  }
}
