// The native record of an image's pixels, kept inside a Java byte array of
// the image: an RGB565 DIB section with top-down rows, its sizes and flags.
#pragma once

#include <cstdint>

namespace vylo::graphics {

constexpr uint16_t kSurfaceMutable = 1;
constexpr uint16_t kSurfaceTransparent = 2;  // has an alpha plane or a key colour
constexpr uint16_t kSurfacePartialAlpha = 4;  // the alpha plane holds values other than 0 and 255
constexpr uint16_t kSurfaceKeyColour = 8;  // transparency by the key colour, no alpha plane

// Addresses are 32 bits wide: the record's layout is fixed at 24 bytes.
struct ImageSurface {
  uint32_t reserved;
  uint32_t bitmap;  // the DIB section's handle; 0 once released
  uint32_t pixels;  // address of the first row
  uint16_t stride;  // bytes per row, a multiple of 4
  uint16_t width;
  uint16_t height;
  uint16_t flags;
  uint16_t keyColour;
};
static_assert(sizeof(ImageSurface) == 24, "the record lives in a 24-byte Java array");

inline uint16_t* surfaceRow(const ImageSurface& s, int32_t y) {
  return reinterpret_cast<uint16_t*>(static_cast<uintptr_t>(s.pixels) + static_cast<uintptr_t>(y) * s.stride);
}

}  // namespace vylo::graphics
