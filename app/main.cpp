#include <iostream>
#include <string>
#include <vector>

#include "app/StartUp.h"

int main(int argc, char** argv) {
  return tarnix::RunTarnix(std::vector<std::string>(argv + 1, argv + argc), std::cout);
}
