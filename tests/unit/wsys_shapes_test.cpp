// Pens, lines, rectangles, ellipses, polygons and the focus rectangle on a
// 16-bit surface, checked pixel by pixel against the shapes' definitions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/wsys/gdi_shapes.h"
#include "tests/unit/wsys_dib_helpers.h"

namespace vylo::wsys {
namespace {

constexpr int32_t kSide = 40;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kRed = rgbTo565(RGB(255, 0, 0));
constexpr uint16_t kBlue = rgbTo565(RGB(0, 0, 255));

class WsysShapes : public ::testing::Test {
 protected:
  void SetUp() override {
    bitmap_ = testing::makeDib16(kSide, kSide, &pixels_);
    dc_ = testing::memoryDC(bitmap_);
    for (int32_t i = 0; i < kSide * kSide; ++i) pixels_[i] = kWhite;
    pen_ = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    brush_ = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(dc_, pen_);
    SelectObject(dc_, brush_);
  }
  void TearDown() override {
    DeleteDC(dc_);
    DeleteObject(pen_);
    DeleteObject(brush_);
    DeleteObject(bitmap_);
  }
  uint16_t at(int32_t x, int32_t y) const { return pixels_[y * kSide + x]; }

  uint16_t* pixels_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HPEN pen_ = nullptr;
  HBRUSH brush_ = nullptr;
};

TEST_F(WsysShapes, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  ASSERT_TRUE(Rectangle(dc_, 5, 6, 15, 12));
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x) {
      const bool inside = x >= 5 && x < 15 && y >= 6 && y < 12;
      const bool edge = inside && (x == 5 || x == 14 || y == 6 || y == 11);
      ASSERT_EQ(at(x, y), edge ? kRed : inside ? kBlue : kWhite) << x << "," << y;
    }
}

TEST_F(WsysShapes, LineToLeavesTheEndPointAndMovesThePosition) {
  MoveToEx(dc_, 2, 3, nullptr);
  ASSERT_TRUE(LineTo(dc_, 12, 3));
  ASSERT_TRUE(LineTo(dc_, 12, 9));
  POINT now{};
  MoveToEx(dc_, 0, 0, &now);
  EXPECT_EQ(now.x, 12);
  EXPECT_EQ(now.y, 9);
  int32_t red = 0;
  for (int32_t i = 0; i < kSide * kSide; ++i) red += pixels_[i] == kRed;
  EXPECT_EQ(red, 16);
  EXPECT_EQ(at(12, 3), kRed);
  EXPECT_EQ(at(12, 9), kWhite);
}

TEST_F(WsysShapes, EllipseIsSymmetricAndInsideItsBox) {
  ASSERT_TRUE(Ellipse(dc_, 4, 6, 31, 20));
  int32_t drawn = 0;
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x) {
      if (at(x, y) == kWhite) continue;
      ++drawn;
      ASSERT_TRUE(x >= 4 && x < 31 && y >= 6 && y < 20) << x << "," << y;
      ASSERT_EQ(at(x, y), at(34 - x, y)) << x << "," << y;
      ASSERT_EQ(at(x, y), at(x, 25 - y)) << x << "," << y;
    }
  EXPECT_EQ(at(17, 6), kRed);
  EXPECT_EQ(at(17, 13), kBlue);
  EXPECT_EQ(at(4, 6), kWhite);
  EXPECT_GT(drawn, 27 * 14 * 3 / 4);  // pi / 4 of the box, less the corners' rounding
}

TEST_F(WsysShapes, PolygonFillsItsInteriorByPixelCentres) {
  const POINT square[] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
  SelectObject(dc_, GetStockObject(NULL_PEN));
  ASSERT_TRUE(Polygon(dc_, square, 4));
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x)
      ASSERT_EQ(at(x, y), x >= 10 && x < 30 && y >= 10 && y < 30 ? kBlue : kWhite) << x << "," << y;
}

TEST_F(WsysShapes, FocusRectangleInvertsEveryOtherOutlinePixelAndUndoesItself) {
  const RECT r{3, 4, 13, 10};
  ASSERT_TRUE(DrawFocusRect(dc_, &r));
  int32_t changed = 0;
  for (int32_t i = 0; i < kSide * kSide; ++i) changed += pixels_[i] != kWhite;
  EXPECT_EQ(changed, (2 * 10 + 2 * 4) / 2);
  ASSERT_TRUE(DrawFocusRect(dc_, &r));
  for (int32_t i = 0; i < kSide * kSide; ++i) ASSERT_EQ(pixels_[i], kWhite);
}

}  // namespace
}  // namespace vylo::wsys
