// Draws the scenes read from stdin, one a line ("line x1 y1 x2 y2", "rect x y
// w h", "fillrect x y w h", "roundrect x y w h arcW arcH", "fillroundrect ...",
// "triangle x1 y1 x2 y2 x3 y3", "polygon n x1 y1 ... xn yn", "arc x y w h
// start extent", "fillarc ...") into a 64 x 48
// surface each, and writes each as 64 x 48 gray bytes (255 drawn, 0 not).
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "native/graphics/raster_primitives.h"
#include "native/graphics/surface_helpers.h"

using namespace vylo::graphics;

int main() {
  ImageSurface surface{};
  surface.width = 64;
  surface.height = 48;
  OPL_gfx_createDib(&surface);
  if (surface.bitmap == 0) return 1;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    std::vector<int32_t> v;
    for (int32_t n; in >> n;) v.push_back(n);
    for (int32_t y = 0; y < 48; ++y) std::memset(surfaceRow(surface, y), 0, 128);
    RasterContext rc;
    initRasterContext(&rc, &surface, 0, 0, 64, 48, 0xFFFFFFFF, kStrokeSolid);
    const auto need = [&](size_t n) {
      if (v.size() < n) {
        std::fprintf(stderr, "bad scene: %s\n", line.c_str());
        std::exit(2);
      }
    };
    if (kind == "line") {
      need(4);
      rasterLine(&rc, v[0], v[1], v[2], v[3]);
    } else if (kind == "rect" || kind == "fillrect") {
      need(4);
      (kind == "rect" ? rasterDrawRect : rasterFillRect)(&rc, v[0], v[1], v[2], v[3]);
    } else if (kind == "roundrect" || kind == "fillroundrect") {
      need(6);
      (kind == "roundrect" ? rasterDrawRoundRect : rasterFillRoundRect)(&rc, v[0], v[1], v[2], v[3], v[4], v[5]);
    } else if (kind == "arc" || kind == "fillarc") {
      need(6);
      (kind == "arc" ? rasterDrawArc : rasterFillArc)(&rc, v[0], v[1], v[2], v[3], v[4], v[5]);
    } else if (kind == "triangle") {
      need(6);
      rasterFillTriangle(&rc, v[0], v[1], v[2], v[3], v[4], v[5]);
    } else if (kind == "polygon") {
      need(1);
      const auto n = static_cast<size_t>(v[0]);
      need(1 + 2 * n);
      std::vector<int32_t> xs, ys;
      for (size_t i = 0; i < n; ++i) {
        xs.push_back(v[1 + 2 * i]);
        ys.push_back(v[2 + 2 * i]);
      }
      rasterFillPolygon(&rc, xs.data(), ys.data(), static_cast<int32_t>(n), 0, 0);
    } else {
      std::fprintf(stderr, "unknown scene: %s\n", line.c_str());
      return 2;
    }
    for (int32_t y = 0; y < 48; ++y)
      for (int32_t x = 0; x < 64; ++x) std::putchar(surfaceRow(surface, y)[x] != 0 ? 255 : 0);
  }
  OPL_gfx_destroyDib(&surface);
  return 0;
}
