// An image surface over a real DIB section for the drawing tests, with the
// pixel reads they compare.
#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "native/graphics/image_surface.h"
#include "native/graphics/raster_context.h"
#include "native/graphics/surface_helpers.h"

namespace vylo::graphics::testing {

class TestSurface {
 public:
  TestSurface(int32_t width, int32_t height) {
    surface_.width = static_cast<uint16_t>(width);
    surface_.height = static_cast<uint16_t>(height);
    OPL_gfx_createDib(&surface_);
  }
  ~TestSurface() { OPL_gfx_destroyDib(&surface_); }
  TestSurface(const TestSurface&) = delete;
  TestSurface& operator=(const TestSurface&) = delete;

  ImageSurface* get() { return &surface_; }
  uint16_t at(int32_t x, int32_t y) const { return surfaceRow(surface_, y)[x]; }
  void fill(uint16_t value) {
    for (int32_t y = 0; y < surface_.height; ++y)
      for (int32_t x = 0; x < surface_.width; ++x) surfaceRow(surface_, y)[x] = value;
  }
  // The pixels that are not `background`.
  std::set<std::pair<int32_t, int32_t>> drawn(uint16_t background = 0) const {
    std::set<std::pair<int32_t, int32_t>> out;
    for (int32_t y = 0; y < surface_.height; ++y)
      for (int32_t x = 0; x < surface_.width; ++x)
        if (at(x, y) != background) out.insert({x, y});
    return out;
  }
  // A context clipped to the whole surface, opaque white unless told.
  RasterContext context(uint32_t argb = 0xFFFFFFFF, int32_t stroke = kStrokeSolid) {
    RasterContext rc;
    initRasterContext(&rc, &surface_, 0, 0, surface_.width, surface_.height, argb, stroke);
    return rc;
  }

 private:
  ImageSurface surface_{};
};

using PixelSet = std::set<std::pair<int32_t, int32_t>>;

}  // namespace vylo::graphics::testing
