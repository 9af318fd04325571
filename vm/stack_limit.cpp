/*
 * Ends the VM when openReserve is called while the limit is 0.
 */
#include "vm/stack_limit.h"

#include "vm/vm_start.h"

extern "C" {
uint32_t vylo_stack_limit = 0;
uint32_t vylo_reserve_open = 0;
}

void vylo::StackLimit::noReserveWithoutLimit() {
  VM::fatalError("useRuntimeReservedStackSpace when stackLimit is 0");
}
