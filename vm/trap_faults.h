// TrapFaults: the handler of the faults by which compiled code raises traps
// without a test and a conditional call, which would end its block of
// straight-line code:
// - a reference is not tested for null where the next thing the code does
//   with it is a load or store at an offset below fault::kNullReach (no page
//   is mapped there), or a load of its first word into ip (a probe);
// - a conditional trap (a failed bounds, cast or stack-limit check) is a
//   marker, a conditional load from address 0 naming the trap
//   (fault::marker).
// A fault of compiled code (the ROM's or the code arena's) at such a load
// becomes a call of its trap from the faulting instruction (lr = its address
// + 4), as if a BL stood there: the trap's record, the unwinder and the
// backtrace see what they would have. Any other fault keeps its default
// action.
#pragma once

#include <cstdint>

#include "vm/compiled_frame.h"

namespace vylo {

class TrapFaults {
 public:
  // Installs the handler (once per process; later calls change the table):
  // entries holds the address of each kernel entry by its id.
  static void install(const uint32_t* entries);
  // Whether pc lies in the code of a compiled method.
  static bool inCompiledCode(uint32_t pc);
  // The faults turned into traps so far, for tests.
  static uint32_t trapsTaken();
};

}  // namespace vylo
