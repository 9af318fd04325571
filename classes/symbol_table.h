// SymbolTable: member names and descriptors as 16-bit ids (SymbolTables: all three).
//
// A table has a read-only ROM part, whose ids the ROM image's records and code
// already use, and a run-time part for names first met in a suite's class
// files. Ids:
//   ROM:      bucket << 3 | position   (4096 buckets by hash & 0xfff, positions 1-7;
//                                      so ROM ids lie in 1..0x7fff)
//   run time: 0x8000 | bucket << 8 | position  (buckets 0-127, positions 1-255:
//             a name's own bucket is one of 0-111, a full one passes names on)
//   0 is no symbol.
// An entry is the name's length in base-128 groups, most significant first,
// the last group with bit 7 set, then the name's bytes; a zero byte where an
// entry would start ends a bucket. Entries never move, so ids are stable.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "layout/object_layout.h"

namespace vylo {

using SymbolId = uint16_t;

// The ROM part as it lies in the image: the word 3, then the bucket addresses.
struct RomSymbolPart {
  uint32_t shift;  // always 3
  const uint8_t* buckets[rom::kSymbolBuckets];
};

namespace symbol {
constexpr uint32_t kRomShift = 3;
constexpr uint32_t kRomBucketMask = 0xfff;
constexpr uint32_t kRomPositionMask = 7;
constexpr int kRomMaxPerBucket = 7;
constexpr uint16_t kRuntimeFlag = 0x8000;
constexpr int kRuntimeBuckets = 128;
constexpr int kRuntimeUsedBuckets = 112;  // a bucket index with its top three bits set is not used
constexpr int kRuntimeMaxPerBucket = 255;

// h = 31*h + b over the bytes (0-255); equals String.hashCode for ASCII names.
uint32_t hash(const uint8_t* bytes, size_t length);
inline uint32_t hash(std::string_view s) {
  return hash(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}
// Run-time bucket of a hash: the low seven bits, shifted down past 111.
int runtimeBucket(uint32_t hash);

// Appends an entry's length groups and bytes to out.
void appendEntry(std::vector<uint8_t>& out, const uint8_t* bytes, size_t length);
// Position (1-based) of a name in a zero-terminated bucket, or 0. A bucket
// that ends before its terminator (end reached) ends the search too.
int findInBucket(const uint8_t* bucket, const uint8_t* end, const uint8_t* bytes, size_t length);
// The bytes of the entry at a position, or false when the bucket has fewer.
bool entryAt(const uint8_t* bucket, const uint8_t* end, int position, const uint8_t** bytes,
             size_t* length);
}  // namespace symbol

class SymbolTable {
 public:
  // Returned by lookup when every run-time bucket holds 255 names.
  static constexpr int32_t kFull = -1;
  static constexpr int kRuntimeCapacity = symbol::kRuntimeBuckets * symbol::kRuntimeMaxPerBucket;

  explicit SymbolTable(const RomSymbolPart* rom = nullptr) : rom_(rom) {}

  // The name's id, from the ROM part first, then the run-time part, which
  // gains the name when create is true. 0 when absent and not created.
  int32_t lookup(const uint8_t* bytes, size_t length, bool create);
  int32_t lookup(std::string_view name, bool create) {
    return lookup(reinterpret_cast<const uint8_t*>(name.data()), name.size(), create);
  }
  // ROM part only (for the native interface).
  SymbolId lookupCString(const char* name) const;
  SymbolId findRom(const uint8_t* bytes, size_t length) const;

  // The length of the name of an id, copying its bytes into out when it is
  // given and long enough; -1 for an unknown id.
  int32_t bytesOf(SymbolId id, uint8_t* out, size_t outSize) const;
  // The name of an id; false for an unknown id.
  bool nameOf(SymbolId id, std::string* out) const;

  // Drops the run-time part.
  void reset();
  // The run-time part's extent, and back to it: the names a class that
  // failed to load brought go with it, leaving their room to the others.
  struct Mark {
    std::array<uint32_t, symbol::kRuntimeBuckets> bytes{};
    std::array<uint8_t, symbol::kRuntimeBuckets> counts{};
  };
  Mark mark() const;
  void rollBack(const Mark& mark);
  const RomSymbolPart* romPart() const { return rom_; }

 private:
  const RomSymbolPart* rom_;
  std::array<std::vector<uint8_t>, symbol::kRuntimeBuckets> runtime_;  // each zero-terminated
  std::array<uint8_t, symbol::kRuntimeBuckets> runtimeCount_{};
};

// The VM's three tables; the current class model holds them.
struct SymbolTables {
  SymbolTable methodNames;
  SymbolTable fieldNames;
  SymbolTable descriptors;

  static SymbolTables& current();
  // New tables over these ROM parts, in the current model.
  static void create(const RomSymbolPart* methods, const RomSymbolPart* fields,
                     const RomSymbolPart* descriptors);
};

}  // namespace vylo
