// The shapes the form screens draw: pens, lines from the current position,
// rectangles, ellipses and polygons filled with the selected brush and
// outlined with the selected pen, and the dotted focus rectangle. Small code
// of the window system's own, drawn pixel by pixel inside the context's clip.
#pragma once

#include <cstdint>

#include "platform/wsys/win_types.h"

namespace vylo::wsys {

using HPEN = GdiObject*;

// GetStockObject
constexpr int32_t WHITE_PEN = 6;
constexpr int32_t BLACK_PEN = 7;
constexpr int32_t NULL_PEN = 8;

// CreatePen styles
constexpr int32_t PS_SOLID = 0;
constexpr int32_t PS_DASH = 1;
constexpr int32_t PS_DOT = 2;
constexpr int32_t PS_NULL = 5;

// Null for an unknown style. A width above 1 draws a square of that side at
// every point (dashes only for width 1).
HPEN CreatePen(int32_t style, int32_t width, COLORREF color);

BOOL MoveToEx(HDC dc, int32_t x, int32_t y, POINT* previous);
// From the current position to (x, y), the end point left out; (x, y) becomes current.
BOOL LineTo(HDC dc, int32_t x, int32_t y);
// Right and bottom edges are outside the shape, as for every rectangle here.
BOOL Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
BOOL Ellipse(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Filled by the even-odd rule at pixel centres, outlined closed.
BOOL Polygon(HDC dc, const POINT* points, int32_t count);
// Inverts every other pixel of the rectangle's outline; a second call undoes it.
BOOL DrawFocusRect(HDC dc, const RECT* rect);

}  // namespace vylo::wsys
