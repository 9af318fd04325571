// Int locals that only ever hold one constant: every store into the local
// is an istore right after a push of the same constant (not at a branch
// target, where the value could come from elsewhere), and the local is
// not an argument. Verified code reads a local only after a store, so a
// read of such a local is that constant: the translator compares with an
// immediate and the loop analyses count with it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vylo {

// Per local 0..maxLocals-1 its constant, or none; all none when the code
// has a shape the scan does not follow.
std::vector<std::optional<int32_t>> constantLocals(const std::vector<uint8_t>& code, int maxLocals,
                                                   int argumentWords, const std::vector<int32_t>& handlers);

// Reference locals that only ever hold a fresh array of one length: every
// store into the local is an astore right after a newarray, anewarray or
// multianewarray whose (first) length is a constant (or the sum of two),
// no branch target inside that, and the local is not an argument. A read
// of one is a non-null array of that length. Per local: the length, or -1.
// With rowLengths: per such local, the length of its rows when every store
// is a multianewarray of two or more constant lengths and every read of the
// local is at once indexed (`aload; <int push>; aaload`), so the array never
// leaves the method's hands and its rows are never replaced; else -1.
std::vector<int32_t> arrayLengthLocals(const std::vector<uint8_t>& code, int maxLocals, int argumentWords,
                                       const std::vector<int32_t>& handlers,
                                       const std::vector<std::optional<int32_t>>& constants,
                                       std::vector<int32_t>* rowLengths = nullptr);

}  // namespace vylo
