// RomStringTable: the ROM image's Strings and their intern table.
// Every String the library uses (class names and constants) becomes a ROM
// String whose characters lie in the UTF-16 character pool (value null, offset
// the characters' address), interned in the RomStringTable of 1024 buckets
// (bucket = 31-multiplier hash & 1023, chained through next, each String with
// interned = 1 and inRom = 1).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "compiler/romgen/rom_image.h"

namespace vylo {

class RomStringTable {
 public:
  static constexpr const char* kCharsLabel = "vylo_rom_chars";
  static constexpr const char* kTableLabel = "vylo_rom_strings";

  // Takes the Strings in this order (duplicates by text are an error: the
  // loader interns every text once).
  explicit RomStringTable(std::vector<const StringObject*> strings);

  const std::vector<const StringObject*>& strings() const { return strings_; }
  static uint32_t hashOf(const StringObject* s);

  // A String object (32 bytes, region of objects).
  void writeObject(RomImage& image, const StringObject* s, const VTable* stringVTable) const;
  // The character pool; the bucket array (a String[1024]) and its address.
  void writeCharPool(RomImage& image) const;
  uint32_t writeBuckets(RomImage& image, const VTable* stringArrayVTable) const;

 private:
  struct Entry {
    uint32_t charsOffset;  // bytes into the pool
    const StringObject* next;
  };
  std::vector<const StringObject*> strings_;
  std::unordered_map<const StringObject*, Entry> entries_;
  std::vector<const StringObject*> heads_;
  uint32_t poolBytes_ = 0;
};

}  // namespace vylo
