// Text drawing rates on a 240 x 320 surface: glyphs per second drawn from the
// glyph cache, and from a cold cache (flushed before every string, so each
// glyph is rendered by the window system first). Optional argument: seconds
// per figure.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "native/graphics/glyph_cache.h"
#include "native/graphics/surface_helpers.h"
#include "native/graphics/text_draw.h"

namespace {

using namespace vylo::graphics;
using Clock = std::chrono::steady_clock;

template <typename Draw>
void measure(const char* what, double seconds, int32_t glyphsPerCall, Draw draw) {
  long calls = 0;
  const auto start = Clock::now();
  double elapsed = 0;
  do {
    for (int i = 0; i < 8; ++i) draw(calls++);
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  } while (elapsed < seconds);
  std::printf("%-40s %12.1f glyphs per second\n", what, calls * glyphsPerCall / elapsed);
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
  initGlyphCache();
  const std::u16string line = u"The quick brown fox jumps over the dog";
  const auto* chars = reinterpret_cast<const uint16_t*>(line.data());
  const auto count = static_cast<int32_t>(line.size());
  RasterContext rc;
  const auto draw = [&](long i, uint32_t argb, int32_t style) {
    initRasterContext(&rc, &surface, 0, 0, 240, 320, argb, 0);
    drawText(&rc, kFaceSystem, style, kSizeMedium, 0, static_cast<int32_t>(i * 20 % 300), 20, chars, count);
  };
  measure("cached glyphs, opaque", seconds, count, [&](long i) { draw(i, 0xFF000000, 0); });
  measure("cached glyphs, alpha 128", seconds, count, [&](long i) { draw(i, 0x80000000, 0); });
  measure("cached glyphs, bold italic", seconds, count, [&](long i) { draw(i, 0xFF000000, 3); });
  measure("cold cache (flushed per string)", seconds, count, [&](long i) {
    flushGlyphCache();
    draw(i, 0xFF000000, 0);
  });
  freeGlyphCache();
  OPL_gfx_destroyDib(&surface);
  return 0;
}
