// Self calls in tail position that the translator turns into a jump back
// to the method's start: `return f(args)` and `return x + f(args)` in a
// static method returning int whose arguments are int words. The arguments
// go into their locals and x into an accumulator that every return adds to
// its value; int addition wraps, so the sum is the same and the calls that
// remain come in the same order.
//
// Only a method that cannot throw but through a stack overflow of its own
// calls qualifies (int arithmetic without division, locals, constants,
// branches, int constants, its own static int-like fields, calls of itself): no
// exception's trace can then name the frames the jumps save. A jump polls
// for a reschedule, and after kMaxJumps jumps in one frame the next tail
// call is a real call, so an endless recursion still ends in a stack
// overflow.
#pragma once

#include <vector>

#include "classes/class_info.h"

namespace vylo {

class ConstantPool;

namespace tail {

constexpr int kMaxJumps = 32;

// Offsets of the self calls followed by `ireturn` or `iadd; ireturn` with
// no label between, in increasing order; empty when m does not qualify.
std::vector<int> selfCalls(const MethodInfo& m, ConstantPool& pool);

}  // namespace tail
}  // namespace vylo
