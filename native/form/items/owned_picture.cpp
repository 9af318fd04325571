/*
 * Keeps a private bitmap and moves pixels in and out of it. Resize makes the bitmap and carries
 * the old content over, CopyFrom overwrites a clipped region from another surface, and Draw copies
 * the result to a device context. The bitmap handle in surface_ is the only sign that a picture
 * exists, so the other methods test it before they touch pixels.
 */
#include "native/form/items/owned_picture.h"

#include <algorithm>
#include <cstring>

#include "native/graphics/surface_helpers.h"

namespace vylo::form {

using namespace vylo::wsys;
using graphics::ImageSurface;
using graphics::surfaceRow;

namespace {

constexpr int32_t kLargestSide = 0xFFFF;  // the surface record's sides are 16-bit

// [start, start + length) within [0, limit), in 64 bits so that no sum
// overflows; an empty span when nothing is left.
struct Span {
  int32_t start = 0;
  int32_t length = 0;
};
Span clip(int32_t start, int32_t length, int32_t limit) {
  const int64_t from = std::max<int64_t>(start, 0);
  // For start -5, length 12 and limit 10 the span runs from 0 to 7. A negative length counts as 0
  // and gives an empty span.
  const int64_t to = std::min<int64_t>(static_cast<int64_t>(start) + std::max(length, 0), limit);
  if (to <= from) return Span{};
  return Span{static_cast<int32_t>(from), static_cast<int32_t>(to - from)};
}

// The spans must already lie within both surfaces, since nothing is checked here; a pixel takes 2
// bytes.
void copyRows(const ImageSurface& from, ImageSurface& to, Span xs, Span ys) {
  for (int32_t y = ys.start; y < ys.start + ys.length; ++y)
    std::memcpy(surfaceRow(to, y) + xs.start, surfaceRow(from, y) + xs.start, static_cast<size_t>(xs.length) * 2);
}

}  // namespace

OwnedPicture::~OwnedPicture() { Clear(); }

void OwnedPicture::Clear() {
  graphics::OPL_gfx_destroyDib(&surface_);
  // The record is reset so that empty() holds and the destroyed bitmap is not used again.
  surface_ = ImageSurface{};
}

void OwnedPicture::Resize(int32_t width, int32_t height, uint16_t background) {
  if (width == this->width() && height == this->height()) return;
  ImageSurface made{};
  if (width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide) {
    made.width = static_cast<uint16_t>(width);
    made.height = static_cast<uint16_t>(height);
    graphics::OPL_gfx_createDib(&made);
  }
  if (made.bitmap != 0) {
    for (int32_t y = 0; y < height; ++y) std::fill_n(surfaceRow(made, y), width, background);
    if (!empty()) copyRows(surface_, made, clip(0, surface_.width, width), clip(0, surface_.height, height));
  }
  // The old bitmap goes only after its rows are copied. It also goes when no new one could be
  // made, which leaves the picture empty.
  Clear();
  if (made.bitmap != 0) surface_ = made;
}

void OwnedPicture::CopyFrom(const ImageSurface& source, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (empty() || source.bitmap == 0 || source.pixels == 0) return;  // a released image has no pixels
  const Span xs = clip(x, w, std::min<int32_t>(source.width, surface_.width));
  const Span ys = clip(y, h, std::min<int32_t>(source.height, surface_.height));
  if (xs.length == 0 || ys.length == 0) return;
  copyRows(source, surface_, xs, ys);
}

bool OwnedPicture::Draw(HDC dc) const {
  if (empty()) return false;
  HDC memory = CreateCompatibleDC(dc);
  auto* bitmap = reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(surface_.bitmap));
  HGDIOBJ previous = SelectObject(memory, bitmap);
  // A null result means the bitmap could not be selected, so nothing is drawn. Otherwise the
  // context's own bitmap goes back before the context is deleted.
  if (previous != nullptr) {
    BitBlt(dc, 0, 0, surface_.width, surface_.height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
  }
  DeleteDC(memory);
  return previous != nullptr;
}

uint16_t OwnedPicture::PixelAt(int32_t x, int32_t y) const {
  if (empty() || x < 0 || y < 0 || x >= surface_.width || y >= surface_.height) return 0;
  return surfaceRow(surface_, y)[x];
}

}  // namespace vylo::form
