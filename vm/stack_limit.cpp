#include "vm/stack_limit.h"

extern "C" {
uint32_t vylo_stack_limit = 0;
uint32_t vylo_reserve_open = 0;
}
