// Natives of java.lang.Math: the raw bits of floats and doubles, which its
// fixed-point code works on. A double arrives and leaves as two 32-bit words
// (low, high), as a long does, so these only regroup the words.
#include <cstdint>

extern "C" {

int64_t vylo_native_Math_bits(uint32_t low, uint32_t high) {
  return static_cast<int64_t>(static_cast<uint64_t>(high) << 32 | low);
}

int64_t vylo_native_Math_fromBits(uint32_t low, uint32_t high) {
  return static_cast<int64_t>(static_cast<uint64_t>(high) << 32 | low);
}

int32_t vylo_native_Math_floatBits(int32_t bits) { return bits; }

int32_t vylo_native_Math_floatFromBits(int32_t bits) { return bits; }

}  // extern "C"
