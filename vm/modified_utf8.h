// Modified UTF-8, the form of names in class files: U+0000 is two bytes
// (C0 80) and every UTF-16 unit is encoded on its own (a surrogate pair is
// six bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vylo {

void appendModifiedUtf8(std::string& out, const uint16_t* chars, size_t count);

}  // namespace vylo
