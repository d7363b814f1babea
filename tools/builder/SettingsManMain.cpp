// Writes the manual page tarnix-settings(5) to standard output, from the table of settings keys.
#include <iostream>

#include "tools/builder/SettingsListing.h"

int main() {
  std::cout << tarnix::SettingsManPage();
  return std::cout.good() ? 0 : 1;
}
