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

inline const char* kernelVariableSymbol(KernelVariable v) {
  static const char* const symbols[] = {"vylo_reschedule_flag", "vylo_static_area", "vylo_current_thread",
                                              "vylo_heap_region", "vylo_decimal_digits"};
  return symbols[static_cast<int>(v)];
}

}  // namespace vylo

extern "C" const vylo::DecimalDigits vylo_decimal_digits;
