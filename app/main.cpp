#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "app/StartUp.h"

int main(int argc, char** argv) {
  // Captions write dates as the user's locale does; everything else reads and writes in the C locale.
  std::setlocale(LC_TIME, "");
  return tarnix::RunTarnix(std::vector<std::string>(argv + 1, argv + argc), std::cout);
}
