// The 28-byte header of a saved code image, seven big-endian words: magic,
// the two build words of the writing machine, the expected word its caller
// chose, 0x64000000, the page size, and the offset of the trailer. An image
// holds absolute addresses of the build that wrote it, so another build's
// image is refused.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vylo::image_header {

constexpr uint32_t kMagic = 0xCAFEB00B;
constexpr size_t kSize = 28;

struct BuildWords {
  uint32_t first, second;
};

// The codes of the image loader's refusals (1-3 are the exception's codes).
enum class Check : int {
  Ok = 0,
  BadMagic = 1,
  OtherBuild = 2,
  OtherExpected = 3,
  Damaged = 4,       // no whole header, or a trailer offset outside the file
  Unsealed = 5,      // its seal is not the runtime's key's over its bytes
  OtherClasses = 6,  // compiled from other classes than the suite's
};

void write(uint8_t out[kSize], BuildWords build, uint32_t expected, uint32_t trailerOffset);
// Checks the header of a file of `length` bytes; on Ok, *trailerOffset lies
// after the header and leaves room for at least the trailer's end word.
Check read(const uint8_t* file, size_t length, BuildWords running, uint32_t expected, uint32_t* trailerOffset);

}  // namespace vylo::image_header
