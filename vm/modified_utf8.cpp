/*
 * Appends each 16-bit unit to the caller's string as one, two or three bytes, keeping what the
 * string already holds.
 */
#include "vm/modified_utf8.h"

namespace vylo {

void appendModifiedUtf8(std::string& out, const uint16_t* chars, size_t count) {
  for (size_t i = 0; i < count; i++) {
    uint16_t c = chars[i];
    if (c != 0 && c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // Zero lands here too; 0xE9 becomes C3 A9.
      out.push_back(static_cast<char>(0xc0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else {
      out.push_back(static_cast<char>(0xe0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
  }
}

}  // namespace vylo
