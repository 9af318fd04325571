// Natives of java.lang.Float and Double that move a value's bits between
// the floating-point and integer types. Soft-float: a float is one word, a
// double two (low, high) like a long, so only the Java type changes.
#include <cstdint>

extern "C" {

int32_t vylo_native_Float_floatToRawIntBits(uint32_t bits) { return static_cast<int32_t>(bits); }

uint32_t vylo_native_Float_intBitsToFloat(int32_t bits) { return static_cast<uint32_t>(bits); }

int64_t vylo_native_Double_doubleToRawLongBits(uint32_t low, uint32_t high) {
  return static_cast<int64_t>(static_cast<uint64_t>(high) << 32 | low);
}

int64_t vylo_native_Double_longBitsToDouble(uint32_t low, uint32_t high) {
  return static_cast<int64_t>(static_cast<uint64_t>(high) << 32 | low);
}

}  // extern "C"
