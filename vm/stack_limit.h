// StackLimit: the current Java thread's stack limit.
// Compiled code keeps it in sl and calls the overflow trap when sp falls below
// it. A thread's stack, from its lowest address: a 512-byte reserve, the
// 12500-byte headroom that native and kernel C++ code called from Java may use,
// then the Java frames. The reserve opens (the limit drops by 512) while a
// StackOverflowError is in flight and while the heap collects on behalf of an
// allocation.
#pragma once

#include <cstdint>

#include "layout/object_layout.h"

extern "C" {
extern uint32_t vylo_stack_limit;  // read by the shims and the resume path into sl
extern uint32_t vylo_reserve_open;
}

namespace vylo {

class StackLimit {
 public:
  static constexpr uint32_t kReserve = 512;
  static constexpr uint32_t kNativeHeadroom = root::kRomNativeHeadroom;

  // A thread whose stack starts (lowest address) at start.
  static void setStack(uint32_t start) {
    vylo_stack_limit = start + kReserve + kNativeHeadroom;
    vylo_reserve_open = 0;
  }
  // No checks (the host thread).
  static void setUnlimited() {
    vylo_stack_limit = 0;
    vylo_reserve_open = 0;
  }
  static uint32_t current() { return vylo_stack_limit; }
  static bool reserveOpen() { return vylo_reserve_open != 0; }
  // False, changing nothing, when the reserve is already open. Plain C (a
  // limit of 0) has no reserve to open: that is fatal.
  static bool openReserve() {
    if (vylo_reserve_open != 0) return false;
    if (vylo_stack_limit == 0) noReserveWithoutLimit();
    vylo_reserve_open = 1;
    vylo_stack_limit -= kReserve;
    return true;
  }
  // The VM is stopping: no limits, and the reserve counts as in use.
  static void clearForFatalError() {
    vylo_stack_limit = 0;
    vylo_reserve_open = 1;
  }
  static void closeReserve() {
    if (vylo_reserve_open == 0) return;
    vylo_reserve_open = 0;
    if (vylo_stack_limit != 0) vylo_stack_limit += kReserve;
  }

 private:
  [[noreturn]] static void noReserveWithoutLimit();
};

}  // namespace vylo
