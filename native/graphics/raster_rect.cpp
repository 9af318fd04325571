#include <algorithm>

#include "native/graphics/raster_primitives.h"

namespace vylo::graphics {

void rasterFillRect(RasterContext* rc, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return;
  // x + w may pass 2^31 once a translation is added.
  const int64_t x1 = std::max<int64_t>(x, rc->clipX1), x2 = std::min<int64_t>(static_cast<int64_t>(x) + w, rc->clipX2);
  const int64_t y1 = std::max<int64_t>(y, rc->clipY1), y2 = std::min<int64_t>(static_cast<int64_t>(y) + h, rc->clipY2);
  if (x1 >= x2 || y1 >= y2) return;
  for (int64_t row = y1; row < y2; ++row)
    rasterFillSpan(rc, static_cast<int32_t>(x1), static_cast<int32_t>(x2 - 1), static_cast<int32_t>(row));
}

void rasterDrawRect(RasterContext* rc, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (w < 0 || h < 0) return;
  // The far edges, kept inside int32: a pixel beyond 2^31 - 1 is off every surface.
  const auto clampInt = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  const int32_t xr = clampInt(static_cast<int64_t>(x) + w), yb = clampInt(static_cast<int64_t>(y) + h);
  if (w == 0 || h == 0) return rasterLine(rc, x, y, xr, yb);
  if ((w == 1 || h == 1) && (rc->stroke == kStrokeSolid || (w == 1 && h == 1)))
    return rasterFillRect(rc, x, y, clampInt(static_cast<int64_t>(w) + 1), clampInt(static_cast<int64_t>(h) + 1));
  // Every side starts its dash pattern afresh.
  rc->dash = 3;
  rasterLine(rc, x, y, xr, y);
  rc->dash = 3;
  rasterLine(rc, xr, y, xr, yb);
  rc->dash = 3;
  rasterLine(rc, xr, yb, x, yb);
  rc->dash = 3;
  rasterLine(rc, x, yb, x, y);
}

}  // namespace vylo::graphics
