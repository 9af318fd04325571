// The kernel's view of a compiled method's frame (the translator's: frame_layout.h).
// Every prologue (ROM image and device) builds it: STMDB sp!, {r4..rk, fp,
// word, lr}; fp = sp at entry.
//
//   fp - 4    return address into the caller
//   fp - 8    frame word: the caller's sp (low bits clear) for a method
//             without handlers or monitor; else the ExceptionTable address
//             + 1 (has handlers) + 2 (synchronized, monitor in r4); a
//             synchronized method stores it after entering its monitor,
//             so a frame whose enter failed releases nothing
//   fp - 12   the caller's fp; 0 where native code called into Java
//   below     r(3+T) .. r4 (r4 lowest), then spills and locals
//
// A method that keeps anything on the stack besides its save area saves all
// of r4-r9, so the saved-register count of a frame is known from its fp and
// its sp at a call: min((fp - 12 - sp) / 4, 6).
#pragma once

#include <cstdint>

#include "vm/kernel_entries.h"
#include "layout/object_layout.h"

namespace vylo {

namespace frame {
constexpr int kReturnAddress = -4;
constexpr int kFrameWord = -8;
constexpr int kCallerFp = -12;
constexpr uint32_t kHasHandlers = 1;
constexpr uint32_t kSynchronized = 2;
constexpr uint32_t kTableMask = ~3u;
constexpr int kMaxSavedRegisters = 6;  // r4-r9
}  // namespace frame

// Traps that compiled code raises by a memory fault, not by a conditional
// call, which would end its block of straight-line code (vm/trap_faults.h
// has the handler).
namespace fault {
// Bytes from address 0 that an access of null may reach and still fault.
constexpr int32_t kNullReach = 4096;
// The traps a marker raises, by the number it carries.
constexpr KernelEntry kTraps[] = {KernelEntry::NullPointerTrap, KernelEntry::ArrayIndexTrap,
                                  KernelEntry::ClassCastTrap, KernelEntry::StackOverflowTrap,
                                  KernelEntry::StackOverflowTrapLarge, KernelEntry::YieldPoint};
constexpr int kTrapCount = sizeof kTraps / sizeof kTraps[0];
// The marker of trap k: LDR<cond> rk, [ip, -ip], a load from address 0
// whatever ip holds, so it faults whenever its condition holds (the
// condition field is left 0 here, for the emitter to fill).
constexpr uint32_t marker(int k) { return 0x071c000cu | static_cast<uint32_t>(k) << 12; }
// The trap's number of a marker's word, else -1.
constexpr int markedTrap(uint32_t word) {
  int k = static_cast<int>(word >> 12 & 15);
  return (word & 0x0fff0fffu) == marker(0) && k < kTrapCount ? k : -1;
}
// The number of a trap that has a marker, else -1.
constexpr int markerOf(KernelEntry trap) {
  for (int k = 0; k < kTrapCount; k++) {
    if (kTraps[k] == trap) return k;
  }
  return -1;
}
}  // namespace fault

// Where code made at run time lies: [start, end) of the code arena, which
// keeps them; 0 before it holds any.
extern "C" {
extern uint32_t vylo_code_arena_start;
extern uint32_t vylo_code_arena_end;
}

// One handler; a table ends with a start word of 0. A table in parts links
// each to the next by a start word kTableLink, the next part's address its end.
constexpr uint32_t kTableLink = 1;
struct ExceptionTableEntry {
  uint32_t start;  // first covered instruction
  uint32_t end;    // after the last covered instruction
  uint32_t handler;
  ClassDescriptor* catchClass;  // null or java.lang.Throwable: everything
};
static_assert(sizeof(ExceptionTableEntry) == 16);

inline uint32_t& frameSlot(uint32_t fp, int offset) { return *reinterpret_cast<uint32_t*>(fp + offset); }
inline uint32_t returnAddressOf(uint32_t fp) { return frameSlot(fp, frame::kReturnAddress); }
inline uint32_t frameWordOf(uint32_t fp) { return frameSlot(fp, frame::kFrameWord); }
inline uint32_t callerFpOf(uint32_t fp) { return frameSlot(fp, frame::kCallerFp); }

inline int savedRegisterCount(uint32_t fp, uint32_t spAtCall) {
  int32_t words = static_cast<int32_t>(fp - 12 - spAtCall) / 4;
  if (words < 0) return 0;
  return words > frame::kMaxSavedRegisters ? frame::kMaxSavedRegisters : words;
}

}  // namespace vylo
