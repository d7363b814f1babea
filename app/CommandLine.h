#pragma once
#include <string>
#include <vector>

namespace tarnix {

// Sets SaverKind from `programPath` (the program's own file, folders included) and RunMode,
// ParentWindow and KeptForegroundWindow from `arguments` (the command line without the program).
void ParseCommandLine(const std::string& programPath, const std::vector<std::string>& arguments);

// ParentWindow := `argument` as a signed 32-bit integer (decimal, or hexadecimal after "$" or
// "0x"), or 0 when it is not one.
void ReadParentWindow(const std::string& argument);

}  // namespace tarnix
