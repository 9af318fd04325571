// Class folders: the class files of a class path found and read by class name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vylo {

// Dotted names of the class files under a folder, sorted.
std::vector<std::string> classFilesUnder(const std::string& dir);

// Reads the class file of a dotted name from the first folder of the class
// path that has it; false when none has.
bool readClassFile(const std::vector<std::string>& classPath, std::string_view name, std::vector<uint8_t>* bytes);

}  // namespace vylo
