// A picture an item keeps of what the application painted for it: a 16-bit
// DIB section of its own, filled by copying rows out of a Java image's
// surface while the VM stands still in a synchronous send. Window paints
// draw from it, so they never read Java memory, which the compactor moves
// and the image's cleanup frees. UI thread only.
#pragma once

#include <cstdint>

#include "native/graphics/image_surface.h"
#include "platform/wsys/gdi.h"

namespace vylo::form {

class OwnedPicture {
 public:
  OwnedPicture() = default;
  ~OwnedPicture();
  OwnedPicture(const OwnedPicture&) = delete;
  OwnedPicture& operator=(const OwnedPicture&) = delete;

  // The picture becomes width x height, keeping what it held where the two
  // sizes overlap; new parts take `background` (RGB565). A size of 0, or one
  // no bitmap can be made for, leaves no picture.
  void Resize(int32_t width, int32_t height, uint16_t background);
  // Copies the region (x, y, w, h) of the source to the same place, clipped
  // to the source and to the picture. A source without pixels copies nothing.
  void CopyFrom(const graphics::ImageSurface& source, int32_t x, int32_t y, int32_t w, int32_t h);
  // Drops the picture and its bitmap.
  void Clear();
  // Draws the picture at (0, 0) of the context; false when there is none.
  bool Draw(wsys::HDC dc) const;

  bool empty() const { return surface_.bitmap == 0; }
  int32_t width() const { return empty() ? 0 : surface_.width; }
  int32_t height() const { return empty() ? 0 : surface_.height; }
  // The pixel at (x, y), 0 outside the picture (tests read it back).
  uint16_t PixelAt(int32_t x, int32_t y) const;

 private:
  graphics::ImageSurface surface_{};
};

}  // namespace vylo::form
