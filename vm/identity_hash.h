// IdentityHash: assigns the identity hashes of objects.
// Each is a signed 24-bit value in bits 8-31 of the header's hash-and-flags
// word, 0 until assigned, drawn from a 32-bit shift register (feedback bit 13
// XOR bit 22) seeded with 0x0F123456 at start. ROM objects carry their hash and
// are never written.
#pragma once

#include <cstdint>

#include "layout/object_layout.h"

namespace vylo {

class IdentityHash {
 public:
  static constexpr uint32_t kSeed = 0x0F123456;

  static void reset() { state_ = kSeed; }
  // The object's hash, assigned on first use. A generated value whose low
  // 24 bits are 0 leaves it unassigned (0); the next call tries again.
  static int32_t of(ObjectHeader* object);
  static uint32_t state() { return state_; }

 private:
  static uint32_t state_;
};

}  // namespace vylo
