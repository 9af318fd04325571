// Ids and properties of the kernel entries and variables compiled code uses.
// The table is kernel_entries.def.
#pragma once

#include <cstdint>

namespace vylo {

struct KernelEntryInfo {
  const char* symbol;
  uint8_t argumentWords;
  uint8_t flags;
};

namespace entryflag {
constexpr uint8_t A = 1;  // allocates
constexpr uint8_t T = 2;  // may throw
constexpr uint8_t S = 4;  // may block or switch threads
constexpr uint8_t N = 8;  // never returns

// The rows by id (here, where the flags read as the table writes them).
inline constexpr KernelEntryInfo kRows[] = {
#define KERNEL_ENTRY(id, symbol, words, flags, ...) {#symbol, words, flags},
#include "vm/kernel_entries.def"
#undef KERNEL_ENTRY
};
}  // namespace entryflag

enum class KernelEntry : uint16_t {
#define KERNEL_ENTRY(id, symbol, words, flags, ...) id,
#include "vm/kernel_entries.def"
#undef KERNEL_ENTRY
  Count
};

constexpr const KernelEntryInfo& kernelEntryInfo(KernelEntry e) { return entryflag::kRows[static_cast<int>(e)]; }

// Kernel words that compiled code reads or addresses.
enum class KernelVariable : uint16_t {
  RescheduleFlag,  // non-zero when the time slice ran out (polled at yield points)
  StaticArea,      // start of the static area; statics are addressed from it
  CurrentThread,   // the running VMThread, the owner a thin lock holds
  HeapRegion,      // the allocation region small objects are taken from (object_layout.h, region)
  DecimalDigits,   // powers of ten and digit pairs for writing decimals (decimal below)
  Count
};

// The decimal digits' table (DecimalDigits): ten powers of ten, then the
// 200 characters of the pairs "00" to "99". The kernel's natives and the
// code the translator writes for short decimal texts read it.
struct DecimalDigits {
  uint32_t powers[10];
  char pairs[201];
};
namespace decimal {
constexpr int kPowers = 0;
constexpr int kPairs = 40;
}  // namespace decimal

// Call caches (vm/call_caches.h). The ROM builder gives each virtual call
// site of the image a cache of three words, which the site enters by BL with
// the receiver's vtable in ip, and after the caches of a method a room for
// the code the kernel writes for them, all on the method's pages: under an
// emulator a jump stays cheap only within its page. The first word goes on
// through the second to the kernel's miss entry; the kernel rewrites it,
// and the site's BL, as it learns the receivers. The third holds the call's vtable offset (low
// half) and the distance in bytes from the cache to its room (high half).
// A room's first word holds its size in words (low half) and the words used
// (high half), the room's words follow.
namespace callcache {
constexpr int kCacheWords = 3;
constexpr int kMissEntryWord = 1;
constexpr int kInfoWord = 2;
constexpr uint32_t kLoadPcFromNextWord = 0xe51ff004;  // ldr pc, [pc, #-4]
constexpr const char* kMissEntrySymbol = "vylo_call_cache_miss";
constexpr uint32_t info(uint32_t vtableOffset, uint32_t roomDistance) { return roomDistance << 16 | vtableOffset; }
constexpr uint32_t vtableOffsetOf(uint32_t info) { return info & 0xffff; }
constexpr uint32_t roomDistanceOf(uint32_t info) { return info >> 16; }
// Room words: a method with one cached call gets 24, with more 40.
constexpr uint32_t roomWords(int caches) { return caches > 1 ? 40 : 24; }
}  // namespace callcache

inline const char* kernelVariableSymbol(KernelVariable v) {
  static const char* const symbols[] = {"vylo_reschedule_flag", "vylo_static_area", "vylo_current_thread",
                                              "vylo_heap_region", "vylo_decimal_digits"};
  return symbols[static_cast<int>(v)];
}

}  // namespace vylo

extern "C" const vylo::DecimalDigits vylo_decimal_digits;
