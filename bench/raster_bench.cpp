// Drawing rates of the rasteriser on a 240 x 320 surface: full-screen fills,
// lines, arcs, filled shapes and image blits per second. Optional argument:
// seconds per figure.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "native/graphics/blit_image.h"
#include "native/graphics/raster_primitives.h"
#include "native/graphics/surface_helpers.h"

namespace {

using namespace vylo::graphics;
using Clock = std::chrono::steady_clock;

template <typename Draw>
void measure(const char* what, double seconds, Draw draw) {
  long count = 0;
  const auto start = Clock::now();
  double elapsed = 0;
  do {
    for (int i = 0; i < 16; ++i) draw(count++);
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  } while (elapsed < seconds);
  std::printf("%-36s %12.1f per second\n", what, count / elapsed);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
  ImageSurface surface{};
  surface.width = 240;
  surface.height = 320;
  OPL_gfx_createDib(&surface);
  if (surface.bitmap == 0) {
    std::fprintf(stderr, "no surface\n");
    return 1;
  }
  RasterContext rc;
  const auto context = [&](uint32_t argb, int32_t stroke) {
    initRasterContext(&rc, &surface, 0, 0, 240, 320, argb, stroke);
    return &rc;
  };
  measure("full-screen fills, opaque", seconds, [&](long) { rasterFillRect(context(0xFF336699, 0), 0, 0, 240, 320); });
  measure("full-screen fills, alpha 128", seconds, [&](long) { rasterFillRect(context(0x80336699, 0), 0, 0, 240, 320); });
  measure("lines, opaque (random, 0..240)", seconds, [&](long i) {
    const long a = i * 7919, b = i * 104729;
    rasterLine(context(0xFFFFFFFF, 0), a % 240, b % 320, (b / 7) % 240, (a / 3) % 320);
  });
  measure("lines, dotted", seconds, [&](long i) {
    rasterLine(context(0xFFFFFFFF, 1), static_cast<int32_t>(i % 240), 0, static_cast<int32_t>(239 - i % 240), 319);
  });
  measure("lines mostly off the clip", seconds, [&](long i) {
    rasterLine(context(0xFFFFFFFF, 0), -2000000000, static_cast<int32_t>(i % 320) - 1000000000, 2000000000,
               static_cast<int32_t>(i % 320) + 1000000000);
  });
  measure("filled round rects 200 x 280", seconds,
          [&](long) { rasterFillRoundRect(context(0xFF00FF00, 0), 20, 20, 200, 280, 40, 40); });
  measure("arcs 200 x 280, 300 degrees", seconds,
          [&](long i) { rasterDrawArc(context(0xFFFFFFFF, 0), 20, 20, 200, 280, static_cast<int32_t>(i % 360), 300); });
  measure("pies 200 x 280, 300 degrees", seconds,
          [&](long i) { rasterFillArc(context(0xFF00FF00, 0), 20, 20, 200, 280, static_cast<int32_t>(i % 360), 300); });
  measure("pies of radius 10^9 over the screen", seconds, [&](long i) {
    rasterFillArc(context(0xFF00FF00, 0), 120 - 1000000000, 160 - 1000000000, 2000000000, 2000000000,
                  static_cast<int32_t>(i % 360), 100);
  });
  measure("filled triangles, half the screen", seconds,
          [&](long) { rasterFillTriangle(context(0xFFFF0000, 0), 0, 0, 239, 0, 120, 319); });
  // A full-screen image: opaque, then with an alpha plane of partial values.
  ImageSurface image{};
  image.width = 240;
  image.height = 320;
  OPL_gfx_createDib(&image);
  static uint8_t alpha[240 * 320];
  for (int i = 0; i < 240 * 320; ++i) alpha[i] = static_cast<uint8_t>(i * 7);
  measure("blits 240 x 320, opaque", seconds,
          [&](long) { drawImageNative(*context(0xFFFFFFFF, 0), 0, 0, 0, &image, nullptr); });
  measure("blits 240 x 240, rotated 90", seconds, [&](long) {
    blitImage(*context(0xFFFFFFFF, 0), &image, 0, 0, 0, 0, 0, 240, 240, kTransRot90, true, false, nullptr, nullptr);
  });
  image.flags = kSurfaceTransparent | kSurfacePartialAlpha;
  measure("blits 240 x 320, alpha plane", seconds,
          [&](long) { drawImageNative(*context(0xFFFFFFFF, 0), 0, 0, 0, &image, alpha); });
  OPL_gfx_destroyDib(&image);
  OPL_gfx_destroyDib(&surface);
  return 0;
}
