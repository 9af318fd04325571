// DescriptorCodec: method descriptors as 16-bit codes (field types: descriptors.h).
//
// A descriptor is written as 4-bit nibbles, parameters then the return type,
// the first nibble of a byte in its low half:
//   0 java.lang.Object, 1 java.lang.String, 2 int[], 3 byte[], 12 char[],
//   4-11 the primitive type codes, 13 void return, 14 end (after a non-void
//   return), 15 escape: a class id follows in three nibbles (ids 0-0xEFF) or,
//   after a second 15, in four (bits 15-12 first).
// Up to three nibbles (or four ending in 14) fit inline: 0xF000 | nibble i at
// bits 4i. Longer runs are interned in the descriptor table, whose ids stay
// below 0xF000.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vylo {

namespace DescriptorCodec {
constexpr uint16_t kInline = 0xf000;
constexpr size_t kMaxPackedBytes = 771;

// Encodes a dotted method descriptor (raises a class format error when it
// does not fit the packing buffer or the descriptor table is full).
uint16_t encodeMethod(std::string_view dottedDescriptor);

// The types of a code in order: parameters, then the return type, then 14
// unless the return type is void (0).
class Decoder {
 public:
  explicit Decoder(uint16_t code);
  int next();  // a type code; keeps answering 14 (or 0) at the end

 private:
  int nibble();
  std::vector<uint8_t> nibbles_;
  size_t at_ = 0;
  bool done_ = false;
  int last_ = 0;
};

// "(" + parameters + ")" + return, e.g. (Ljava.lang.String;[I)V.
std::string printSignature(uint16_t code);
// Words of the parameters (longs and doubles two), without `this`.
int argumentWords(uint16_t code);
}  // namespace DescriptorCodec

}  // namespace vylo
