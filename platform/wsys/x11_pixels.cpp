#include "platform/wsys/x11_pixels.h"

#include <cstring>

#include "platform/wsys/win_types.h"

namespace vylo::wsys {

namespace {

// An 8-bit channel value placed in a mask of up to 8 bits (wider masks keep
// the value in their high bits).
uint32_t place(uint8_t value, uint32_t mask) {
  if (mask == 0) return 0;
  int32_t shift = __builtin_ctz(mask);
  int32_t bits = __builtin_popcount(mask);
  uint32_t v = bits <= 8 ? static_cast<uint32_t>(value) >> (8 - bits) : static_cast<uint32_t>(value) << (bits - 8);
  return (v << shift) & mask;
}

void store(uint8_t* at, uint32_t pixel, int32_t bytes, bool msbFirst) {
  for (int32_t i = 0; i < bytes; i++) {
    int32_t byte = msbFirst ? bytes - 1 - i : i;
    at[i] = static_cast<uint8_t>(pixel >> (8 * byte));
  }
}

}  // namespace

int32_t X11PixelFormat::stride(int32_t width) const {
  int32_t bits = width * bitsPerPixel;
  return (bits + scanlinePad - 1) / scanlinePad * scanlinePad / 8;
}

X11PixelConverter::X11PixelConverter(const X11PixelFormat& format) : format_(format) {
  // The channel tables hold the widened value of each 5- or 6-bit level.
  for (uint16_t v = 0; v < 32; v++) {
    COLORREF c = rgbFrom565(static_cast<uint16_t>(v << 11 | v));
    red_[v] = place(GetRValue(c), format.redMask);
    blue_[v] = place(GetBValue(c), format.blueMask);
  }
  for (uint16_t v = 0; v < 64; v++) {
    green_[v] = place(GetGValue(rgbFrom565(static_cast<uint16_t>(v << 5))), format.greenMask);
  }
}

void X11PixelConverter::convertScaled(const uint16_t* src, int32_t srcStride, int32_t width, int32_t height,
                                      int32_t scale, std::vector<uint8_t>* out) const {
  const int32_t bytes = format_.bitsPerPixel / 8;
  const size_t stride = static_cast<size_t>(format_.stride(width * scale));
  out->assign(stride * static_cast<size_t>(height * scale), 0);
  uint8_t* row = out->data();
  for (int32_t y = 0; y < height; y++, src += srcStride) {
    uint8_t* at = row;
    for (int32_t x = 0; x < width; x++) {
      uint32_t p = pixel(src[x]);
      for (int32_t i = 0; i < scale; i++, at += bytes) store(at, p, bytes, format_.msbFirst);
    }
    for (int32_t i = 1; i < scale; i++) std::memcpy(row + stride * i, row, stride);
    row += stride * scale;
  }
}

int32_t x11RowsPerRequest(uint32_t maxRequestBytes, int32_t rowBytes) {
  const uint32_t header = 24;  // a PutImage request before its data
  if (rowBytes <= 0 || maxRequestBytes <= header) return 1;
  uint32_t rows = (maxRequestBytes - header) / static_cast<uint32_t>(rowBytes);
  return rows == 0 ? 1 : static_cast<int32_t>(rows > 0x7FFF ? 0x7FFF : rows);
}

}  // namespace vylo::wsys
