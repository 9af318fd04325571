// The primitives of the rasteriser. Coordinates are already translated; the
// context's clip lies inside the surface.
#pragma once

#include <cstdint>

#include "native/graphics/raster_context.h"

namespace vylo::graphics {

// Both ends included, in either order.
void rasterFillSpan(RasterContext* rc, int32_t xa, int32_t xb, int32_t y);
// Both end points drawn; a line and its reverse cover the same pixels.
void rasterLine(RasterContext* rc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// [x, x + w) x [y, y + h).
void rasterFillRect(RasterContext* rc, int32_t x, int32_t y, int32_t w, int32_t h);
// Columns x..x + w, rows y..y + h.
void rasterDrawRect(RasterContext* rc, int32_t x, int32_t y, int32_t w, int32_t h);

}  // namespace vylo::graphics

namespace vylo::graphics {

// Columns x..x + w and rows y..y + h; w and h at least 2.
void rasterDrawRoundRect(RasterContext* rc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t arcW, int32_t arcH);
// Columns x..x + w - 1 and rows y..y + h - 1.
void rasterFillRoundRect(RasterContext* rc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t arcW, int32_t arcH);

}  // namespace vylo::graphics

namespace vylo::graphics {

// Even-odd scan-line fill of n vertices, (tx, ty) added to each in 64 bits.
// Each edge covers the rows from its upper end to the row above its lower
// end and is walked as a triangle's edge is, so a triangle fills as
// rasterFillTriangle does but for its bottom row. Always SOLID.
void rasterFillPolygon(RasterContext* rc, const int32_t* xs, const int32_t* ys, int32_t n, int32_t tx, int32_t ty);
// The same; false, with nothing drawn, when the edge records cannot be
// allocated from the native heap.
bool tryRasterFillPolygon(RasterContext* rc, const int32_t* xs, const int32_t* ys, int32_t n, int32_t tx,
                          int32_t ty);

}  // namespace vylo::graphics

namespace vylo::graphics {

// Degenerate triangles (a repeated vertex, or all x or all y equal) draw the
// lines 1-2 and 2-3. Only rows inside the clip are walked: returns how many
// (a cost that never depends on how far the triangle reaches off the clip).
int64_t rasterFillTriangle(RasterContext* rc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);

}  // namespace vylo::graphics

namespace vylo::graphics {

// The arc from start counter-clockwise over extent degrees (not negative; 0
// draws nothing, above 360 the whole ellipse) of the ellipse in the box
// columns x..x + w, rows y..y + h; thinner boxes draw the line of the box's
// diagonal.
void rasterDrawArc(RasterContext* rc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t extent);
// The pie of the same arc over columns x..x + w - 1 and rows y..y + h - 1;
// w = h = 1 is one pixel, other boxes thinner than 2 nothing.
void rasterFillArc(RasterContext* rc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t extent);

}  // namespace vylo::graphics
