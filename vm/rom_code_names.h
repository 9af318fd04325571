// RomCodeNames: the ROM image's table naming the code of every method it
// holds, for stack traces. The image keeps method records of its served
// classes' visible methods only, and most of its other classes keep no name,
// so the frames of the class library are named from here.
//
// Layout (RomTables::writeCodeNames): a word n; n code addresses, rising;
// n byte offsets of the names in the text after them; the text, each name
// ("class.method") ended by a zero byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vylo::RomCodeNames {

// The method of the image whose code holds pc: the last that starts at or
// before it, when pc lies in the image's code at all.
std::optional<std::string> at(uint32_t pc);

}  // namespace vylo::RomCodeNames
