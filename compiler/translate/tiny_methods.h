// Methods whose whole body is one field load, one field store or nothing.
// Their code is that transfer and a return, without a frame: they cannot
// trap, call, allocate or reach a yield point, so no backtrace, unwinder or
// collector ever sees them. A call bound to one statically is replaced by
// the transfer itself, its arguments placed as for the call.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "classes/class_info.h"

namespace vylo {

class ConstantPool;

namespace tiny {

constexpr uint32_t kReturn = 0xe12fff1e;  // BX lr
constexpr int kMaxWords = 1;  // words before the return

// The body's words (the return not included) when m is verified code of one
// of the tiny shapes: [super()] return; aload_0 getfield f return;
// [super()] aload_0 load_1 putfield f return (f one word wide, this the
// object), where super() is Object's constructor or one isEmpty accepts.
// Else empty.
std::optional<std::vector<uint32_t>> fromBytecode(const MethodInfo& m, ConstantPool& pool,
                                                  const std::function<bool(const MethodInfo&)>& isEmpty);

// The body of code that is the tiny form, read word by word through `read`
// (false: no word there), else empty.
std::optional<std::vector<uint32_t>> fromCode(const std::function<bool(int index, uint32_t* word)>& read);

// The field load of a getter's body word (ldr, ldrb, ldrsb, ldrh or ldrsh
// r0 from [r0, #offset]): its type (kInt for any word) and offset.
struct Load {
  int typeCode;
  int32_t offset;
};
std::optional<Load> loadOf(uint32_t word);

}  // namespace tiny
}  // namespace vylo
