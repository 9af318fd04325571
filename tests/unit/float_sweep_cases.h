// The operands of the float sweep, made from a seed exactly as
// tools/float_sweep/FloatSweep.java makes them, so that the host JVM's
// results for the same cases can be checked without shipping the cases.
#pragma once

#include <cstdint>

namespace vylo {

struct SweepOperation {
  const char* name;
  const void* entry;
  char operands;  // F float pair, D double pair, f float, d double, i int, j long
  char result;    // F, D, I, J
};

// In FloatSweep.OPERATIONS order: the index seeds an operation's stream.
const SweepOperation* sweepOperations(int* count);

// One case: the argument words for the entry, as compiled code passes them.
struct SweepCase {
  uint32_t words[4];
  int wordCount;
};

class SweepStream {
 public:
  SweepStream(uint64_t seed, int operationIndex);
  SweepCase next(const SweepOperation& operation);

 private:
  uint64_t state_;
};

// The result of calling an operation's entry (as compiled code calls it),
// with any NaN replaced by the canonical NaN of its format.
uint64_t sweepResult(const SweepOperation& operation, const SweepCase& c);

constexpr uint64_t kSweepDigestStart = 0xCBF29CE484222325ull;
inline uint64_t sweepDigest(uint64_t digest, uint64_t result) { return (digest ^ result) * 0x100000001B3ull; }

}  // namespace vylo
