#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_object.h"
#include "platform/wsys/gdi_pixels.h"
#include "platform/wsys/gdi_shapes.h"
#include "platform/wsys/gdi_text.h"

namespace vylo::wsys {

namespace {

GdiObject* makeStockPen(COLORREF color, int32_t style) {
  auto* pen = new GdiObject();
  pen->kind = GdiKind::kPen;
  pen->stock = true;
  pen->color = color;
  pen->penStyle = style;
  registerGdiObject(pen);
  return pen;
}

const GdiObject& selectedPen(HDC dc) {
  GdiObject* pen = liveGdiObject(dc->selected[kSelectedPen], GdiKind::kPen);
  return pen != nullptr ? *pen : *stockPenOrFont(BLACK_PEN);
}

const GdiObject& selectedBrush(HDC dc) {
  GdiObject* brush = liveGdiObject(dc->selected[kSelectedBrush], GdiKind::kBrush);
  return brush != nullptr ? *brush : *defaultBrush();
}

// Collects the pixels of one call (caller coordinates) and writes those
// inside the clip under one lock.
class Plotter {
 public:
  explicit Plotter(HDC dc) : dc_(dc) {}

  void pen(int32_t x, int32_t y, const GdiObject& pen) {
    const int32_t w = std::max(pen.penWidth, 1);
    for (int32_t dy = 0; dy < w; ++dy)
      for (int32_t dx = 0; dx < w; ++dx) points_.push_back({x + dx - w / 2, y + dy - w / 2, pen.color});
  }
  void fill(int32_t x, int32_t y, COLORREF color) { points_.push_back({x, y, color}); }

  BOOL flush(bool invert = false) {
    if (points_.empty()) return 1;
    Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const Dot& d : points_) box = Rect{std::min(box.left, d.x), std::min(box.top, d.y),
                                            std::max(box.right, d.x + 1), std::max(box.bottom, d.y + 1)};
    const Surface& s = dc_->surface;
    ScreenLock hold(&s, nullptr);
    if (!surfaceCurrent(s)) return 0;
    const Rect everywhere{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
    forEachClipped(dc_, box, everywhere, [&](const Rect& r) {
      for (const Dot& d : points_) {
        const Point at{d.x + dc_->origin.x, d.y + dc_->origin.y};
        if (!r.contains(at)) continue;
        writePixel(s, at.x, at.y, invert ? readPixel(s, at.x, at.y) ^ pixelMask(s) : colorToPixel(s, d.color));
      }
    });
    points_.clear();
    return 1;
  }

 private:
  struct Dot {
    int32_t x, y;
    COLORREF color;
  };
  HDC dc_;
  std::vector<Dot> points_;
};

// Bresenham from (x0, y0) to (x1, y1), the end point left out.
void strokeLine(Plotter* plot, const GdiObject& pen, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (pen.penStyle == PS_NULL) return;
  const int32_t dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int32_t dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int32_t err = dx + dy;
  int32_t step = 0;
  while (x0 != x1 || y0 != y1) {
    const int32_t phase = pen.penStyle == PS_DASH ? step % 24 < 18 : pen.penStyle == PS_DOT ? step % 6 < 3 : 1;
    if (phase != 0 || pen.penWidth > 1) plot->pen(x0, y0, pen);
    ++step;
    const int32_t e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

void outline(Plotter* plot, const GdiObject& pen, const std::vector<Point>& points) {
  for (size_t i = 0; i < points.size(); ++i) {
    const Point& a = points[i];
    const Point& b = points[(i + 1) % points.size()];
    strokeLine(plot, pen, a.x, a.y, b.x, b.y);
  }
}

// Whether the centre of pixel (x, y) lies inside the ellipse of the box.
bool insideEllipse(int64_t x, int64_t y, const Rect& box) {
  const int64_t a = box.width(), b = box.height();
  const int64_t u = 2 * x + 1 - (box.left + box.right), v = 2 * y + 1 - (box.top + box.bottom);
  return u * u * b * b + v * v * a * a <= a * a * b * b;
}

}  // namespace

HGDIOBJ stockPenOrFont(int32_t which) {
  static GdiObject* pens[3] = {makeStockPen(RGB(255, 255, 255), PS_SOLID), makeStockPen(0, PS_SOLID),
                               makeStockPen(0, PS_NULL)};
  if (which >= WHITE_PEN && which <= NULL_PEN) return pens[which - WHITE_PEN];
  if (which == SYSTEM_FONT) return stockFont();
  return nullptr;
}

HPEN CreatePen(int32_t style, int32_t width, COLORREF color) {
  if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL) return nullptr;
  auto* pen = new GdiObject();
  pen->kind = GdiKind::kPen;
  pen->penStyle = style;
  pen->penWidth = std::clamp(width, 1, 64);
  pen->color = color & 0xFFFFFF;
  return registerGdiObject(pen);
}

BOOL MoveToEx(HDC dc, int32_t x, int32_t y, POINT* previous) {
  if (dc == nullptr) return 0;
  if (previous != nullptr) *previous = dc->position;
  dc->position = Point{x, y};
  return 1;
}

BOOL LineTo(HDC dc, int32_t x, int32_t y) {
  if (dc == nullptr) return 0;
  Plotter plot(dc);
  strokeLine(&plot, selectedPen(dc), dc->position.x, dc->position.y, x, y);
  dc->position = Point{x, y};
  return plot.flush();
}

BOOL Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (dc == nullptr || right <= left || bottom <= top) return 0;
  Plotter plot(dc);
  const GdiObject& brush = selectedBrush(dc);
  if (!brush.hollow)
    for (int32_t y = top + 1; y < bottom - 1; ++y)
      for (int32_t x = left + 1; x < right - 1; ++x) plot.fill(x, y, brush.color);
  outline(&plot, selectedPen(dc), {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}});
  return plot.flush();
}

BOOL Ellipse(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (dc == nullptr || right <= left || bottom <= top || right - left > 4096 || bottom - top > 4096) return 0;
  const Rect box{left, top, right, bottom};
  const GdiObject& brush = selectedBrush(dc);
  const GdiObject& pen = selectedPen(dc);
  Plotter plot(dc);
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = left; x < right; ++x) {
      if (!insideEllipse(x, y, box)) continue;
      const bool edge = !insideEllipse(x - 1, y, box) || !insideEllipse(x + 1, y, box) ||
                        !insideEllipse(x, y - 1, box) || !insideEllipse(x, y + 1, box);
      if (edge && pen.penStyle != PS_NULL) {
        plot.pen(x, y, pen);
      } else if (!brush.hollow) {
        plot.fill(x, y, brush.color);
      }
    }
  return plot.flush();
}

BOOL Polygon(HDC dc, const POINT* points, int32_t count) {
  if (dc == nullptr || points == nullptr || count < 2) return 0;
  std::vector<Point> corners(points, points + count);
  int32_t top = INT32_MAX, bottom = INT32_MIN;
  for (const Point& p : corners) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  Plotter plot(dc);
  const GdiObject& brush = selectedBrush(dc);
  if (!brush.hollow && bottom - top <= 4096) {
    std::vector<int64_t> crossings;
    for (int32_t y = top; y < bottom; ++y) {
      crossings.clear();
      const int64_t cy2 = 2 * static_cast<int64_t>(y) + 1;  // the row's centre, doubled
      for (int32_t i = 0; i < count; ++i) {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % count];
        if ((2 * int64_t{a.y} <= cy2) == (2 * int64_t{b.y} <= cy2)) continue;
        // x of the edge at the row's centre, doubled, rounded down
        const int64_t num = (cy2 - 2 * int64_t{a.y}) * (int64_t{b.x} - a.x);
        crossings.push_back(2 * int64_t{a.x} + num / (int64_t{b.y} - a.y));
      }
      std::sort(crossings.begin(), crossings.end());
      for (size_t i = 0; i + 1 < crossings.size(); i += 2)
        for (int64_t x = (crossings[i] + 1) / 2; 2 * x + 1 <= crossings[i + 1]; ++x)
          plot.fill(static_cast<int32_t>(x), y, brush.color);
    }
  }
  outline(&plot, selectedPen(dc), corners);
  return plot.flush();
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  if (dc == nullptr || rect == nullptr || rect->empty()) return 0;
  Plotter plot(dc);
  std::vector<Point> ring;
  for (int32_t x = rect->left; x < rect->right; ++x) ring.push_back({x, rect->top});
  for (int32_t y = rect->top + 1; y < rect->bottom; ++y) ring.push_back({rect->right - 1, y});
  for (int32_t x = rect->right - 2; x >= rect->left && rect->bottom - 1 > rect->top; --x) ring.push_back({x, rect->bottom - 1});
  for (int32_t y = rect->bottom - 2; y > rect->top && rect->right - 1 > rect->left; --y) ring.push_back({rect->left, y});
  for (size_t i = 0; i < ring.size(); i += 2) plot.fill(ring[i].x, ring[i].y, 0);
  return plot.flush(true);
}

}  // namespace vylo::wsys
