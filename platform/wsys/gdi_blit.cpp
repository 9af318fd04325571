// BitBlt: copies and combines pixels between contexts of either depth.
// 1-bit sources widen through their palette; 16-bit sources narrow to 1 bit
// by the source context's background colour (it becomes 1, all else 0).
#include <cstdlib>
#include <vector>

#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_object.h"
#include "platform/wsys/gdi_pixels.h"

namespace vylo::wsys {

namespace {

constexpr int32_t kMaxCoordinate = 1 << 24;  // keeps every sum below in 32 bits

bool usesSource(DWORD rop) { return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT; }
bool known(DWORD rop) { return usesSource(rop) || rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS; }

uint32_t combine(DWORD rop, uint32_t source, uint32_t dest, uint32_t pattern, uint32_t ones) {
  switch (rop) {
    case SRCCOPY: return source;
    case SRCPAINT: return source | dest;
    case SRCAND: return source & dest;
    case SRCINVERT: return source ^ dest;
    case PATCOPY: return pattern;
    case WHITENESS: return ones;
    default: return 0;  // BLACKNESS
  }
}

// A source pixel as a pixel of the destination.
struct Converter {
  int32_t from;
  int32_t to;
  uint32_t widened[2];
  uint32_t background;

  Converter(const Surface& source, const Surface& dest, COLORREF sourceBackground)
      : from(source.bitsPerPixel), to(dest.bitsPerPixel),
        widened{rgbTo565(source.palette[0]), rgbTo565(source.palette[1])},
        background(rgbTo565(sourceBackground)) {}

  uint32_t operator()(uint32_t v) const {
    if (from == to) return v;
    if (from == 1) return widened[v];
    return v == background ? 1 : 0;
  }
};

bool inRange(int32_t v) { return std::abs(v) < kMaxCoordinate; }

void copyRows16(const Surface& source, int32_t dx, int32_t dy, const Surface& dest, const Rect& r) {
  for (int32_t y = r.top; y < r.bottom; y++) {
    std::memcpy(rowOf(dest, y) + 2 * r.left, rowOf(source, y + dy) + 2 * (r.left + dx),
                static_cast<size_t>(r.width()) * 2);
  }
}

}  // namespace

BOOL BitBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t sourceX,
            int32_t sourceY, DWORD rop) {
  if (dest == nullptr || !known(rop)) return 0;
  const bool withSource = usesSource(rop);
  if (withSource && source == nullptr) return 0;
  for (int32_t v : {x, y, width, height, sourceX, sourceY, dest->origin.x, dest->origin.y}) {
    if (!inRange(v)) return 0;
  }
  if (withSource && (!inRange(source->origin.x) || !inRange(source->origin.y))) return 0;
  if (width <= 0 || height <= 0) return 1;

  uint32_t pattern = 0;
  if (rop == PATCOPY) {
    GdiObject* brush = liveGdiObject(dest->selected[kSelectedBrush], GdiKind::kBrush);
    if (brush == nullptr) brush = defaultBrush();
    if (brush->hollow) return 1;
    pattern = colorToPixel(dest->surface, brush->color);
  }

  const Surface& to = dest->surface;
  const Surface* from = withSource ? &source->surface : nullptr;
  // Where the source lies in destination surface coordinates.
  Rect limit{-kMaxCoordinate, -kMaxCoordinate, kMaxCoordinate, kMaxCoordinate};
  int32_t dx = 0;
  int32_t dy = 0;
  if (withSource) {
    dx = sourceX + source->origin.x - (x + dest->origin.x);
    dy = sourceY + source->origin.y - (y + dest->origin.y);
    limit = Rect{-dx, -dy, from->width - dx, from->height - dy};
  }
  const Converter convert = withSource ? Converter(*from, to, source->bkColor) : Converter(to, to, 0);
  const bool sameBits = withSource && from->bits == to.bits;
  const uint32_t ones = pixelMask(to);

  ScreenLock hold(&to, from);
  if (!surfaceCurrent(to) || (withSource && !surfaceCurrent(*from))) return 0;
  // Within one surface the source may overlap the destination, also across
  // clip rectangles: read all of it (in destination coordinates) before writing.
  std::vector<uint32_t> snapshot;
  Rect read{0, 0, 0, 0};
  if (sameBits) {
    read = intersect(intersect(Rect{x + dest->origin.x, y + dest->origin.y, x + dest->origin.x + width,
                                    y + dest->origin.y + height},
                               Rect{0, 0, to.width, to.height}),
                     limit);
    for (int32_t py = read.top; py < read.bottom; py++) {
      for (int32_t px = read.left; px < read.right; px++) snapshot.push_back(readPixel(*from, px + dx, py + dy));
    }
  }
  forEachClipped(dest, Rect{x, y, x + width, y + height}, limit, [&](const Rect& r) {
    if (rop == SRCCOPY && !sameBits && from->bitsPerPixel == 16 && to.bitsPerPixel == 16) {
      copyRows16(*from, dx, dy, to, r);
      return;
    }
    for (int32_t py = r.top; py < r.bottom; py++) {
      for (int32_t px = r.left; px < r.right; px++) {
        uint32_t s = 0;
        if (sameBits) {
          s = snapshot[static_cast<size_t>(py - read.top) * read.width() + (px - read.left)];
        } else if (withSource) {
          s = convert(readPixel(*from, px + dx, py + dy));
        }
        writePixel(to, px, py, combine(rop, s, readPixel(to, px, py), pattern, ones));
      }
    }
  });
  return 1;
}

}  // namespace vylo::wsys
