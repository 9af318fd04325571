// VmRoots: the ROM image's root table and the static area it names.
// At start the static area is zeroed and the 31 root words are copied into the
// kernel's own copy, which everything reads afterwards (the heap writes its
// bounds into slots 3 and 4 there).
#pragma once

#include <cstdint>

#include "layout/object_layout.h"

extern "C" {
extern const uint8_t vylo_rom[];
}

namespace vylo {

class VmRoots {
 public:
  // Zeroes the static area and copies the root table (VM start).
  static void install();
  static bool installed() { return installed_; }

  static uint32_t slot(int i) { return copy_.slots[i]; }
  static void setSlot(int i, uint32_t value) { copy_.slots[i] = value; }
  static const RootTable* romRootTable() {
    return reinterpret_cast<const RootTable*>(vylo_rom + root::kOffsetInImage);
  }

  static ArrayObject* romStringTable() { return reinterpret_cast<ArrayObject*>(slot(root::kRomStringTable)); }
  static ArrayObject* romClassTable() { return reinterpret_cast<ArrayObject*>(slot(root::kRomClassTable)); }
  static ArrayObject* romPropertyTable() { return reinterpret_cast<ArrayObject*>(slot(root::kRomPropertyTable)); }
  static uint32_t lockTableSize() { return slot(root::kLockTableSize); }
  static uint32_t maxThreads() { return slot(root::kThreadTableSize); }
  static uint32_t timeSliceMicros() { return slot(root::kTimeSliceMicros); }
  // The static area's address of an offset into it.
  static uint8_t* addressOf(uint32_t offset) {
    return reinterpret_cast<uint8_t*>(slot(root::kStaticAreaStart) + offset);
  }

  // The ROM property table's value for the key, or null: the bucket is the
  // key's String hash AND 15, keys and values alternate in it.
  static StringObject* getProperty(const StringObject* key);

 private:
  static RootTable copy_;
  static bool installed_;
};

// Equal characters (String.equals without the call).
bool sameChars(const StringObject* a, const StringObject* b);
// String.hashCode: the 31-multiplier hash of the characters.
int32_t stringHash(const StringObject* s);

}  // namespace vylo
