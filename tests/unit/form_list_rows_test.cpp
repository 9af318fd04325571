// How the list items' rows look, on a plain parent standing in for the form
// window, against small reviewed shots: the highlight of the focused
// group's mark, check boxes and radio buttons, images taller and smaller
// than the row, an indented element and a lone U+0007, and the closed
// POPUP showing its selection with its arrowhead.
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "native/form/item_manager.h"
#include "native/form/items/marquee.h"
#include "native/form/items/native_choice_group.h"
#include "platform/wsys/framebuffer.h"
#include "platform/wsys/owner_draw.h"
#include "platform/wsys/png_writer.h"
#include "tests/unit/wsys_dib_helpers.h"
#include "tests/unit/screen_golden.h"
#include "tests/unit/wsys_png_reader.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::form {
namespace {

using namespace vylo::wsys;
using vylo::testing::pump;

constexpr int32_t kParentWidth = 240;
constexpr int32_t kParentHeight = 220;

// The top rows of the screen equal the reviewed shot.
void expectTopRowsEqualShot(const char* name, int32_t rows) {
  vylo::testing::expectScreenAreaEqualsGolden(VYLO_FORM_ITEMS_FIXTURES, name, kParentWidth, rows);
}

// Horizontal bands of red, green and blue, 4 rows each: a cut shows which.
HBITMAP bandedImage(int32_t width, int32_t height) {
  uint16_t* pixels = nullptr;
  HBITMAP bitmap = wsys::testing::makeDib16(width, height, &pixels);
  const uint16_t bands[] = {0xF800, 0x07E0, 0x001F};
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width; x++) pixels[y * width + x] = bands[(y / 4) % 3];
  return bitmap;
}

ChoiceElement element(const std::u16string& text, bool selected, HBITMAP image = nullptr, int32_t w = 0,
                      int32_t h = 0) {
  ChoiceElement e;
  e.text = text;
  e.selected = selected ? 1 : 0;
  e.image = image;
  e.imageWidth = w;
  e.imageHeight = h;
  return e;
}

// The form window's part: the items draw and measure their own rows.
LRESULT reflectingParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (ReflectNotification(hwnd, msg, wParam, lParam, &result)) return result;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class ListRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool registered = [] {
      WNDCLASS wc;
      wc.lpfnWndProc = reflectingParentProc;
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
      wc.lpszClassName = u"ListRowsParent";
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    parent_ = CreateWindow(u"ListRowsParent", u"", WS_VISIBLE, 0, 0, kParentWidth, kParentHeight, nullptr, nullptr,
                           nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    manager_ = new ItemManager(parent_);
    tall_ = bandedImage(10, 36);
    small_ = bandedImage(8, 8);
  }
  void TearDown() override {
    manager_->RemoveAllItems();
    delete manager_;
    DestroyWindow(parent_);
    DeleteObject(tall_);
    DeleteObject(small_);
    pump();
  }
  NativeChoiceGroup* group(int32_t type, std::vector<ChoiceElement> elements) {
    NativeChoiceGroup* made = manager_->CreateChoiceGroup(type, 0);
    EXPECT_NE(made, nullptr);
    made->Fill(std::move(elements));
    manager_->LayoutFromItem(made);
    return made;
  }

  HWND parent_ = nullptr;
  ItemManager* manager_ = nullptr;
  HBITMAP tall_ = nullptr;
  HBITMAP small_ = nullptr;
};

// The MULTIPLE group has the focus: its first row is highlighted. The
// EXCLUSIVE one shows no highlight. The POPUP shows its selection, Beta.
TEST_F(ListRowsTest, RowsOfTheThreeGroupTypes) {
  group(kChoiceMultiple, {element(u"Checked", true, small_, 8, 8), element(u"Unchecked", false, tall_, 10, 36)});
  group(kChoiceExclusive, {element(u"Radio off", false, tall_, 10, 36), element(u"Radio on", true),
                           element(u"\u0007\u0014Indented by 20", false), element(u"\u0007", false)});
  group(kChoicePopup, {element(u"Alpha", false), element(u"Beta", true, small_, 8, 8)});
  pump();
  expectTopRowsEqualShot("list-rows.png", 200);
}

// An empty POPUP with the focus: background, arrowhead and the focus
// rectangle only; below it one whose selection is its first element.
TEST_F(ListRowsTest, ClosedPopupsWithAndWithoutTheFocus) {
  group(kChoicePopup, {});
  group(kChoicePopup, {element(u"Alpha", true), element(u"Beta", false)});
  pump();
  expectTopRowsEqualShot("closed-popups.png", 60);
}

// The screen's rows top .. top + height - 1, full width.
std::vector<uint16_t> screenRows(int32_t top, int32_t height) {
  Framebuffer& fb = Framebuffer::screen();
  std::lock_guard<std::mutex> held(fb.lock());
  std::vector<uint16_t> rows;
  for (int32_t y = top; y < top + height; ++y)
    rows.insert(rows.end(), fb.pixels() + y * fb.width(), fb.pixels() + y * fb.width() + kParentWidth);
  return rows;
}

// A highlighted row too wide for the group scrolls its text; a repaint of
// part of the row (a closed menu uncovering its left half) shows the text
// at the marquee's offset, as a repaint of the whole row does: never two
// offsets in one row.
TEST_F(ListRowsTest, APartlyRepaintedMarqueeRowShowsOneOffset) {
  NativeChoiceGroup* made = group(kChoiceMultiple, {element(u"A row far too wide for the group: it scrolls to its end",
                                                            false)});
  pump();
  HWND list = made->GetItemWindow();
  RECT row{0, 0, 0, 0};
  GetWindowRect(list, &row);
  const int32_t top = row.top + 1, height = 18;
  const std::vector<uint16_t> atStart = screenRows(top, height);
  for (int32_t tick = 0; tick < kMarqueePauseTicks + 10; ++tick) SendMessage(list, WM_TIMER, kMarqueeTimerId, 0);
  pump();
  const std::vector<uint16_t> moved = screenRows(top, height);
  EXPECT_NE(moved, atStart) << "the marquee did not move";
  RECT left{0, 0, 100, 20};
  InvalidateRect(list, &left, 1);
  pump();
  EXPECT_EQ(screenRows(top, height), moved);
  InvalidateRect(list, nullptr, 1);
  pump();
  EXPECT_EQ(screenRows(top, height), moved);
}

}  // namespace
}  // namespace vylo::form
