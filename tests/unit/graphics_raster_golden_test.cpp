// Sheets of scenes drawn by every primitive into one surface each, compared
// pixel for pixel with the reviewed images in tests/graphics/golden. Each
// scene has its own cell; its clip never leaves the cell.
//
// To remake the images after a deliberate change of the drawing rules, run
// this test with VYLO_REGENERATE_GOLDEN=1: it writes every sheet and fails so
// the run cannot pass by accident; look at each image before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "native/graphics/raster_primitives.h"
#include "platform/wsys/png_writer.h"
#include "tests/unit/graphics_surface_test.h"
#include "tests/unit/wsys_png_reader.h"

namespace vylo::graphics {
namespace {

constexpr int32_t kCell = 28, kColumns = 8;

enum class Shape { kLine, kRect, kFillRect, kRoundRect, kFillRoundRect, kArc, kFillArc, kTriangle, kPolygon };

// Cell-local clip: the whole cell, or the cell with one edge cut at 9
// pixels from it, or an inverted one.
enum class Clip { kCell, kCutLeft, kCutRight, kCutTop, kCutBottom, kInverted };

struct Scene {
  Shape shape;
  std::vector<int32_t> args;  // cell-local coordinates
  int32_t stroke = kStrokeSolid;
  uint32_t argb = 0xFFFFFFFF;
  Clip clip = Clip::kCell;
};

void draw(RasterContext* rc, const Scene& scene, int32_t ox, int32_t oy) {
  const std::vector<int32_t>& a = scene.args;
  switch (scene.shape) {
    case Shape::kLine:
      return rasterLine(rc, ox + a[0], oy + a[1], ox + a[2], oy + a[3]);
    case Shape::kRect:
      return rasterDrawRect(rc, ox + a[0], oy + a[1], a[2], a[3]);
    case Shape::kFillRect:
      return rasterFillRect(rc, ox + a[0], oy + a[1], a[2], a[3]);
    case Shape::kRoundRect:  // as the natives call it: thin boxes are rectangles
      if (a[2] < 2 || a[3] < 2) return rasterDrawRect(rc, ox + a[0], oy + a[1], a[2], a[3]);
      return rasterDrawRoundRect(rc, ox + a[0], oy + a[1], a[2], a[3], a[4], a[5]);
    case Shape::kFillRoundRect:
      if (a[2] < 3 || a[3] < 3) return rasterFillRect(rc, ox + a[0], oy + a[1], a[2], a[3]);
      return rasterFillRoundRect(rc, ox + a[0], oy + a[1], a[2], a[3], a[4], a[5]);
    case Shape::kArc:
      return rasterDrawArc(rc, ox + a[0], oy + a[1], a[2], a[3], a[4], a[5]);
    case Shape::kFillArc:
      return rasterFillArc(rc, ox + a[0], oy + a[1], a[2], a[3], a[4], a[5]);
    case Shape::kTriangle:
      rasterFillTriangle(rc, ox + a[0], oy + a[1], ox + a[2], oy + a[3], ox + a[4], oy + a[5]);
      return;
    case Shape::kPolygon: {
      std::vector<int32_t> xs, ys;
      for (size_t i = 0; i + 1 < a.size(); i += 2) {
        xs.push_back(a[i]);
        ys.push_back(a[i + 1]);
      }
      return rasterFillPolygon(rc, xs.data(), ys.data(), static_cast<int32_t>(xs.size()), ox, oy);
    }
  }
}

// Every scene in the four strokes and alphas the drawing layer knows, under
// one clip each: solid, dotted, alpha 128, alpha 0.
void addVariants(std::vector<Scene>* out, Shape shape, std::vector<int32_t> args) {
  out->push_back({shape, args});
  out->push_back({shape, args, kStrokeDotted});
  out->push_back({shape, args, kStrokeSolid, 0x80FFFF00});
  out->push_back({shape, args, kStrokeSolid, 0x00FFFFFF});
}

void addClipped(std::vector<Scene>* out, Shape shape, std::vector<int32_t> args) {
  for (Clip clip : {Clip::kCutLeft, Clip::kCutRight, Clip::kCutTop, Clip::kCutBottom, Clip::kInverted})
    out->push_back({shape, args, kStrokeSolid, 0xFF00FFFF, clip});
}

struct Sheet {
  const char* name;
  std::vector<Scene> scenes;
};

std::vector<Sheet> sheets() {
  std::vector<Sheet> out;
  {
    Sheet s{"lines", {}};
    for (auto args : {std::vector<int32_t>{2, 3, 25, 20}, {25, 2, 3, 24}, {13, 1, 13, 26}, {1, 13, 26, 13}})
      addVariants(&s.scenes, Shape::kLine, args);
    addClipped(&s.scenes, Shape::kLine, {1, 2, 26, 25});
    addClipped(&s.scenes, Shape::kLine, {26, 5, 2, 22});
    s.scenes.push_back({Shape::kLine, {5, 5, 5, 5}});
    s.scenes.push_back({Shape::kLine, {-40, -30, 60, 50}, kStrokeDotted});
    out.push_back(s);
  }
  {
    Sheet s{"rects", {}};
    for (Shape shape : {Shape::kRect, Shape::kFillRect}) {
      addVariants(&s.scenes, shape, {3, 4, 20, 15});
      for (auto size : {std::pair{0, 0}, {0, 6}, {1, 1}, {1, 6}, {2, 2}, {2, 6}, {-1, 6}, {6, -2}}) {
        s.scenes.push_back({shape, {4, 5, size.first, size.second}});
        s.scenes.push_back({shape, {4, 5, size.first, size.second}, kStrokeDotted});
      }
      addClipped(&s.scenes, shape, {2, 3, 23, 21});
    }
    out.push_back(s);
  }
  {
    Sheet s{"round_rects", {}};
    for (Shape shape : {Shape::kRoundRect, Shape::kFillRoundRect}) {
      addVariants(&s.scenes, shape, {2, 3, 23, 20, 12, 9});
      addVariants(&s.scenes, shape, {4, 2, 19, 24, 19, 24});
      for (auto size : {std::pair{0, 0}, {1, 1}, {1, 6}, {2, 2}, {2, 7}, {3, 3}, {-2, 6}, {7, 3}})
        s.scenes.push_back({shape, {4, 5, size.first, size.second, 6, 6}});
      s.scenes.push_back({shape, {3, 3, 20, 20, -4, 40}});
      addClipped(&s.scenes, shape, {2, 2, 23, 23, 14, 14});
    }
    out.push_back(s);
  }
  for (Shape shape : {Shape::kArc, Shape::kFillArc}) {
    Sheet s{shape == Shape::kArc ? "arcs" : "pies", {}};
    // Start and end on every quadrant boundary.
    for (int32_t start = 0; start < 360; start += 90)
      for (int32_t extent : {90, 180, 270}) s.scenes.push_back({shape, {2, 3, 23, 21, start, extent}});
    for (auto angles : {std::pair{0, 0}, {0, 360}, {45, 400}, {30, 30}, {60, 300}, {100, 130}, {350, 20}, {-45, 90}})
      s.scenes.push_back({shape, {2, 3, 24, 20, angles.first, angles.second}});
    addVariants(&s.scenes, shape, {2, 2, 24, 23, 20, 250});
    for (auto size : {std::pair{0, 0}, {1, 1}, {1, 6}, {2, 2}, {2, 7}, {3, 3}, {-2, 6}, {7, 3}})
      s.scenes.push_back({shape, {4, 5, size.first, size.second, 0, 360}});
    addClipped(&s.scenes, shape, {1, 1, 25, 25, 200, 300});
    out.push_back(s);
  }
  {
    Sheet s{"triangles_polygons", {}};
    addVariants(&s.scenes, Shape::kTriangle, {2, 3, 25, 10, 8, 25});
    addVariants(&s.scenes, Shape::kTriangle, {13, 2, 25, 25, 1, 25});
    s.scenes.push_back({Shape::kTriangle, {4, 4, 4, 4, 20, 20}});
    s.scenes.push_back({Shape::kTriangle, {3, 9, 12, 9, 24, 9}});
    s.scenes.push_back({Shape::kTriangle, {5, 5, 6, 6, 5, 7}});
    addClipped(&s.scenes, Shape::kTriangle, {1, 1, 26, 8, 6, 26});
    addVariants(&s.scenes, Shape::kPolygon, {3, 2, 24, 6, 20, 25, 12, 12, 2, 22});
    addClipped(&s.scenes, Shape::kPolygon, {13, 0, 27, 13, 13, 27, 0, 13});
    out.push_back(s);
  }
  return out;
}

struct ClipBox {
  int32_t x, y, w, h;
};

ClipBox cellClip(Clip clip, int32_t ox, int32_t oy) {
  switch (clip) {
    case Clip::kCutLeft:
      return {ox + 9, oy, kCell - 9, kCell};
    case Clip::kCutRight:
      return {ox, oy, kCell - 9, kCell};
    case Clip::kCutTop:
      return {ox, oy + 9, kCell, kCell - 9};
    case Clip::kCutBottom:
      return {ox, oy, kCell, kCell - 9};
    case Clip::kInverted:
      return {ox + 20, oy + 20, -12, -12};
    case Clip::kCell:
      break;
  }
  return {ox, oy, kCell, kCell};
}

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(GraphicsRasterGolden, SheetsEqualTheirReviewedImages) {
  const bool regenerate = std::getenv("VYLO_REGENERATE_GOLDEN") != nullptr;
  for (const Sheet& sheet : sheets()) {
    const auto count = static_cast<int32_t>(sheet.scenes.size());
    const int32_t width = kColumns * kCell, height = (count + kColumns - 1) / kColumns * kCell;
    testing::TestSurface surface(width, height);
    for (int32_t i = 0; i < count; ++i) {
      const int32_t ox = i % kColumns * kCell, oy = i / kColumns * kCell;
      // Alternate grey cells so blends and cell edges show.
      const uint16_t background = (i + i / kColumns) % 2 == 0 ? 0x0000 : 0x39E7;
      for (int32_t y = oy; y < oy + kCell; ++y)
        for (int32_t x = ox; x < ox + kCell; ++x) surfaceRow(*surface.get(), y)[x] = background;
      const Scene& scene = sheet.scenes[static_cast<size_t>(i)];
      const ClipBox clip = cellClip(scene.clip, ox, oy);
      RasterContext rc;
      initRasterContext(&rc, surface.get(), clip.x, clip.y, clip.w, clip.h, scene.argb, scene.stroke);
      draw(&rc, scene, ox, oy);
    }
    const ImageSurface& s = *surface.get();
    const std::vector<uint8_t> png =
        wsys::encodePNG565(surfaceRow(s, 0), width, height, static_cast<int32_t>(s.stride / 2));
    const std::string path = std::string(VYLO_GRAPHICS_GOLDEN "/") + sheet.name + ".png";
    if (regenerate) {
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
      ADD_FAILURE() << "wrote " << path << ": review it, then run again without VYLO_REGENERATE_GOLDEN";
      continue;
    }
    const wsys::testing::DecodedPNG got = wsys::testing::decodePNG(png);
    const wsys::testing::DecodedPNG golden = wsys::testing::decodePNG(fileBytes(path));
    ASSERT_EQ(golden.error, "") << path;
    ASSERT_EQ(golden.width, width) << path;
    ASSERT_EQ(golden.height, height) << path;
    for (size_t at = 0; at < got.rgb.size(); at += 3) {
      if (std::equal(&got.rgb[at], &got.rgb[at] + 3, &golden.rgb[at])) continue;
      const auto pixel = static_cast<int32_t>(at / 3);
      const int32_t x = pixel % width, y = pixel / width, cell = y / kCell * kColumns + x / kCell;
      ADD_FAILURE() << sheet.name << ": scene " << cell << " differs first at " << x % kCell << "," << y % kCell
                    << " of its cell";
      break;
    }
  }
}

}  // namespace
}  // namespace vylo::graphics
