#include <climits>

#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_object.h"
#include "platform/wsys/gdi_pixels.h"

namespace vylo::wsys {

int32_t FillRect(HDC dc, const RECT* rect, HBRUSH handle) {
  GdiObject* brush = liveGdiObject(handle, GdiKind::kBrush);
  if (dc == nullptr || rect == nullptr || brush == nullptr) return 0;
  if (brush->hollow || rect->empty()) return 1;
  const Surface& s = dc->surface;
  const uint32_t pixel = colorToPixel(s, brush->color);
  ScreenLock hold(&s, nullptr);
  if (!surfaceCurrent(s)) return 0;
  const Rect everywhere{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
  forEachClipped(dc, *rect, everywhere, [&](const Rect& r) {
    for (int32_t y = r.top; y < r.bottom; y++) {
      if (s.bitsPerPixel == 16) {
        auto* row = reinterpret_cast<uint16_t*>(rowOf(s, y));
        for (int32_t x = r.left; x < r.right; x++) row[x] = static_cast<uint16_t>(pixel);
      } else {
        for (int32_t x = r.left; x < r.right; x++) writePixel(s, x, y, pixel);
      }
    }
  });
  return 1;
}

}  // namespace vylo::wsys
