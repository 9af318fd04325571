// Pixel access and clipping shared by the GDI drawing calls. Surfaces hold
// 16-bit 5-6-5 pixels or 1-bit pixels (most significant bit first); a
// pixel value is the raw 16-bit word or the bit.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>

#include "platform/wsys/device_context.h"

namespace vylo::wsys {

inline uint8_t* rowOf(const Surface& s, int32_t y) {
  return s.bits + static_cast<ptrdiff_t>(y) * s.strideBytes;
}

inline uint32_t readPixel(const Surface& s, int32_t x, int32_t y) {
  const uint8_t* row = rowOf(s, y);
  if (s.bitsPerPixel == 16) return reinterpret_cast<const uint16_t*>(row)[x];
  return row[x >> 3] >> (7 - (x & 7)) & 1;
}

inline void writePixel(const Surface& s, int32_t x, int32_t y, uint32_t value) {
  uint8_t* row = rowOf(s, y);
  if (s.bitsPerPixel == 16) {
    reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(value);
    return;
  }
  const auto bit = static_cast<uint8_t>(0x80 >> (x & 7));
  row[x >> 3] = static_cast<uint8_t>(value != 0 ? row[x >> 3] | bit : row[x >> 3] & ~bit);
}

// All ones of a pixel of this surface.
inline uint32_t pixelMask(const Surface& s) { return s.bitsPerPixel == 16 ? 0xFFFF : 1; }

// The pixel a colour becomes: 5-6-5 on 16 bits, the nearer palette entry on 1 bit.
uint32_t colorToPixel(const Surface& s, COLORREF color);

// Holds the lock of the framebuffers among the two surfaces (either may be null).
class ScreenLock {
 public:
  ScreenLock(const Surface* a, const Surface* b);
  ScreenLock(const ScreenLock&) = delete;
  ScreenLock& operator=(const ScreenLock&) = delete;

 private:
  std::unique_lock<std::mutex> first_;
  std::unique_lock<std::mutex> second_;
};

// False for a screen context made before the screen was resized or
// rotated: its pixels are gone. Call with the screen locked.
inline bool surfaceCurrent(const Surface& s) {
  const Framebuffer* fb = s.screen;
  return fb == nullptr || (s.bits == reinterpret_cast<const uint8_t*>(fb->pixels()) && s.width == fb->width() &&
                           s.height == fb->height());
}

// Calls draw for each part of area (caller coordinates) inside the
// context's surface, its clip rectangles and limit (surface coordinates),
// in surface coordinates; marks the screen changed there. Call with the
// screen locked.
void forEachClipped(HDC dc, const Rect& area, const Rect& limit, const std::function<void(const Rect&)>& draw);

}  // namespace vylo::wsys
