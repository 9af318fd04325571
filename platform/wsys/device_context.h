// Device contexts: where GDI calls draw. A context draws on a surface (the
// screen framebuffer, or a DIB section selected into a memory context), with
// an origin that maps the caller's coordinates onto the surface and a clip
// made of rectangles in surface coordinates. Windows hand out screen
// contexts (BeginPaint, GetDC) clipped to their visible part.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/win_types.h"

namespace vylo::wsys {

// Pixels a context draws on: top-down rows of 16-bit 5-6-5 pixels, or of
// 1-bit pixels (most significant bit first) with a two-colour palette.
struct Surface {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 16;  // 16 or 1
  int32_t strideBytes = 0;
  uint8_t* bits = nullptr;
  COLORREF palette[2] = {0, 0xFFFFFF};  // 1-bit: the colours of 0 and 1
  Framebuffer* screen = nullptr;        // the screen: drawing marks it changed (under its lock)
};

struct DeviceContext {
  Surface surface;
  Point origin{0, 0};       // surface = caller + origin
  std::vector<Rect> clip;   // surface coordinates; drawing outside every rectangle is dropped
  bool memory = false;      // a memory context (CreateCompatibleDC)
  HGDIOBJ selected[4] = {}; // GDI's current objects, by kind (brush, pen, font, bitmap); null: the default
  COLORREF bkColor = 0xFFFFFF;  // 16-to-1 blits turn this colour into 1 bits; text's opaque background
  COLORREF textColor = 0;
  int32_t bkMode = 2;           // OPAQUE (2) or TRANSPARENT (1)
  Point position{0, 0};         // MoveToEx / LineTo pen position, caller coordinates
};

// A context on the screen framebuffer for a window whose client area starts
// at origin (screen coordinates), clipped to the given rectangles. The
// caller deletes it with deleteScreenDC.
HDC createScreenDC(Point origin, std::vector<Rect> clip);
void deleteScreenDC(HDC dc);

}  // namespace vylo::wsys
