// Utf8: modified UTF-8 C strings between C code and the VM.
// They come from C code (class names, messages, command-line arguments) and go
// back out. Reading: 0x00 ends a NUL-terminated string (also where a sequence
// was begun); 0x01-0x7F one character; a lead 0x80-0xDF two bytes (5 + 6 bits);
// a lead 0xE0-0xFF three bytes (4 + 6 + 6 bits); continuation bytes are not
// checked. Writing: 1-0x7F one byte, 0 and 0x80-0x7FF two, the rest three.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "layout/object_layout.h"

namespace vylo {

// A string table as the interning keeps it: bucket heads (a power of two of
// them), each a chain through StringObject::next.
struct StringBuckets {
  StringObject* const* heads = nullptr;
  int count = 0;
};

class Utf8 {
 public:
  // Characters of a NUL-terminated string; a sequence cut by the NUL is dropped.
  static int32_t countChars(const char* bytes);
  // Decodes a NUL-terminated string into out (room for countChars); the count.
  static int32_t decode(const char* bytes, uint16_t* out, bool slashToDot = false);
  // Decodes exactly n bytes; a sequence cut short at the end is dropped.
  static int32_t decodeRange(const char* bytes, int32_t n, uint16_t* out, bool slashToDot = false);
  static uint16_t decodeChar(const char* p);
  static const char* nextChar(const char* p);
  static int encodedLength(uint16_t c) { return c != 0 && c < 0x80 ? 1 : c < 0x800 ? 2 : 3; }
  static int encode(uint16_t c, char* out);
  // Appends the modified UTF-8 form of UTF-16 characters (names as class files spell them).
  static void append(std::string& out, const uint16_t* chars, size_t count);

  // A new String, null for a null pointer or an empty heap. count < 0: the
  // bytes are NUL-terminated.
  static StringObject* toJavaStringOrNull(const char* bytes, int32_t count = -1, bool slashToDot = false);
  // One String per C argument (the arguments of VM start); null when the
  // heap is full.
  static ArrayObject* toStringArrayOrNull(int argc, const char* const* argv);
  // Whether the characters start .. start+count-1 of the C string (slashes
  // read as dots when asked) equal the string.
  static bool equalsName(const StringObject* s, const char* bytes, int32_t start, int32_t count, bool slashToDot);

  // The interned String equal to characters start .. start+count-1 of the C
  // string (count < 0: all from start), searched in the ROM table, then the
  // run-time table; null when none. Allocates nothing.
  static StringObject* findInterned(const char* bytes, int32_t start, int32_t count, bool slashToDot);
  // The tables findInterned searches (VM start; the interning replaces the
  // run-time one when it changes).
  static void setInternTables(StringBuckets rom, StringBuckets runtime) {
    romTable_ = rom;
    runtimeTable_ = runtime;
  }

 private:
  static StringBuckets romTable_;
  static StringBuckets runtimeTable_;
};

}  // namespace vylo
