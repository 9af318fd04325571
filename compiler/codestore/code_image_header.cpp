#include "compiler/codestore/code_image_header.h"

namespace vylo::image_header {

namespace {

void put(uint8_t* out, uint32_t word) {
  for (int k = 0; k < 4; k++) out[k] = static_cast<uint8_t>(word >> (24 - 8 * k));
}

uint32_t get(const uint8_t* in) {
  return static_cast<uint32_t>(in[0]) << 24 | static_cast<uint32_t>(in[1]) << 16 | static_cast<uint32_t>(in[2]) << 8 |
         in[3];
}

}  // namespace

void write(uint8_t out[kSize], BuildWords build, uint32_t expected, uint32_t trailerOffset) {
  put(out, kMagic);
  put(out + 4, build.first);
  put(out + 8, build.second);
  put(out + 12, expected);
  put(out + 16, 0x64000000);
  put(out + 20, 8192);
  put(out + 24, trailerOffset);
}

Check read(const uint8_t* file, size_t length, BuildWords running, uint32_t expected, uint32_t* trailerOffset) {
  if (length < kSize) return length >= 4 && get(file) != kMagic ? Check::BadMagic : Check::Damaged;
  if (get(file) != kMagic) return Check::BadMagic;
  if (get(file + 4) != running.first || get(file + 8) != running.second) return Check::OtherBuild;
  if (get(file + 12) != expected) return Check::OtherExpected;
  uint32_t trailer = get(file + 24);
  if (trailer < kSize || trailer > length || length - trailer < 4) return Check::Damaged;
  *trailerOffset = trailer;
  return Check::Ok;
}

}  // namespace vylo::image_header
