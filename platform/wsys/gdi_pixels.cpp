#include "platform/wsys/gdi_pixels.h"

#include <algorithm>
#include <climits>

namespace vylo::wsys {

namespace {

int32_t distance(COLORREF a, COLORREF b) {
  const int32_t r = GetRValue(a) - GetRValue(b);
  const int32_t g = GetGValue(a) - GetGValue(b);
  const int32_t bl = GetBValue(a) - GetBValue(b);
  return r * r + g * g + bl * bl;
}

// Caller to surface coordinates, saturating far outside any surface.
int32_t shift(int32_t v, int32_t by) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} + by, INT32_MIN, INT32_MAX));
}

}  // namespace

uint32_t colorToPixel(const Surface& s, COLORREF color) {
  if (s.bitsPerPixel == 16) return rgbTo565(color);
  return distance(color, s.palette[1]) < distance(color, s.palette[0]) ? 1 : 0;
}

ScreenLock::ScreenLock(const Surface* a, const Surface* b) {
  Framebuffer* fa = a != nullptr ? a->screen : nullptr;
  Framebuffer* fb = b != nullptr ? b->screen : nullptr;
  if (fa == nullptr || fa == fb) std::swap(fa, fb);
  if (fa == nullptr) return;
  if (fb == nullptr || fb == fa) {
    first_ = std::unique_lock<std::mutex>(fa->lock());
    return;
  }
  first_ = std::unique_lock<std::mutex>(fa->lock(), std::defer_lock);
  second_ = std::unique_lock<std::mutex>(fb->lock(), std::defer_lock);
  std::lock(first_, second_);
}

void forEachClipped(HDC dc, const Rect& area, const Rect& limit, const std::function<void(const Rect&)>& draw) {
  const Surface& s = dc->surface;
  Rect target{shift(area.left, dc->origin.x), shift(area.top, dc->origin.y), shift(area.right, dc->origin.x),
              shift(area.bottom, dc->origin.y)};
  target = intersect(intersect(target, Rect{0, 0, s.width, s.height}), limit);
  if (target.empty()) return;
  for (const Rect& c : dc->clip) {
    const Rect part = intersect(target, c);
    if (part.empty()) continue;
    draw(part);
    if (s.screen != nullptr) s.screen->markChanged(part);
  }
}

}  // namespace vylo::wsys
