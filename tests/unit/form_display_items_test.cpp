// The display items on a plain parent window standing in for the form
// window, made by the item manager's factories: their sizes, their pixels
// against small reviewed shots, the pools' reuse, the ticker's steps and the
// canvas rows below a ticker.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "native/form/item_manager.h"
#include "native/form/items/native_image_item.h"
#include "native/form/items/native_spacer.h"
#include "native/form/items/native_string_item.h"
#include "native/form/items/native_ticker.h"
#include "platform/wsys/framebuffer.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_text.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/png_writer.h"
#include "platform/wsys/timer.h"
#include "tests/unit/wsys_dib_helpers.h"
#include "tests/unit/screen_golden.h"
#include "tests/unit/wsys_png_reader.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::form {
namespace {

using namespace vylo::wsys;
using vylo::testing::pump;

// Tests string items, image items, spacers and the ticker without a real form: an ItemManager
// places them on a plain gray window, and the tests read back window sizes, item fields and screen
// pixels. Each test gets its own parent and manager, and pump() lets pending messages such as
// paints run before pixels are compared. The ticker is stepped by sending it timer messages, so
// its position can be worked out exactly. The last test needs no window and checks only the
// arithmetic for canvas rows.
constexpr int32_t kParentWidth = 240;
constexpr int32_t kParentHeight = 220;

// The top rows of the screen equal the reviewed shot.
void expectTopRowsEqualShot(const char* name, int32_t rows) {
  vylo::testing::expectScreenAreaEqualsGolden(VYLO_FORM_ITEMS_FIXTURES, name, kParentWidth, rows);
}

class DisplayItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static runs the registration once per process, since a second RegisterClass with the
    // same name would fail in the next test's SetUp.
    static const bool registered = [] {
      WNDCLASS wc;
      wc.lpfnWndProc = DefWindowProc;
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));  // the items' extents show
      wc.lpszClassName = u"DisplayItemsParent";
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    parent_ = CreateWindow(u"DisplayItemsParent", u"", WS_VISIBLE, 0, 0, kParentWidth, kParentHeight, nullptr,
                           nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    manager_ = new ItemManager(parent_);
  }
  // The items go while their manager and parent window still exist; the last pump clears messages
  // left by the destruction.
  void TearDown() override {
    manager_->RemoveAllItems();
    delete manager_;
    DestroyWindow(parent_);
    pump();
  }

  // The whole window counts, frame included, not just its client area.
  static SIZE windowSize(HWND hwnd) {
    RECT r{0, 0, 0, 0};
    GetWindowRect(hwnd, &r);
    return SIZE{r.width(), r.height()};
  }
  // The system font's extent of a one-line text.
  SIZE textExtent(const std::u16string& text) {
    HDC dc = GetDC(parent_);
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, text.data(), static_cast<int32_t>(text.size()), &size);
    ReleaseDC(parent_, dc);
    return size;
  }

  HWND parent_ = nullptr;
  ItemManager* manager_ = nullptr;
};

TEST_F(DisplayItemsTest, ItemsTakeTheSizeOfTheirContent) {
  // A button (appearance 2) is 6 pixels larger than its content in both directions.
  const int32_t button = 6;
  const SIZE word = textExtent(u"Word");
  struct Row {
    const char16_t* text;
    int32_t appearance;
    int32_t width, height;
  };
  // Empty text still takes 2 by 2 pixels, so an empty button is 8 by 8.
  const Row rows[] = {
      {u"", 0, 2, 2},
      {u"", 2, 2 + button, 2 + button},
      {u"Word", 0, word.cx, word.cy},
      {u"Word", 1, word.cx, word.cy},
      {u"Word", 2, word.cx + button, word.cy + button},
  };
  for (const Row& row : rows) {
    NativeStringItem* item = manager_->CreateStringItem(row.text, -1, row.appearance, 0);
    ASSERT_NE(item, nullptr);
    const SIZE size = windowSize(item->GetItemWindow());
    EXPECT_EQ(size.cx, row.width) << "appearance " << row.appearance;
    EXPECT_EQ(size.cy, row.height) << "appearance " << row.appearance;
    // The button's frame comes off the room for text, so that a full line plus its frame still
    // fits the item width.
    EXPECT_EQ(item->maxTextWidth, manager_->itemWidth - (row.appearance == 2 ? button : 0));
  }

  // With an explicit length of 3 the NUL counts as a character. The item keeps it in text and
  // replaces it only in what is shown.
  NativeStringItem* nul = manager_->CreateStringItem(u"a\0b", 3, 0, 0);
  EXPECT_EQ(nul->text, std::u16string(u"a\0b", 3));
  EXPECT_EQ(nul->displayText, u"a?b");

  // The 5 by 5 passed here is ignored because there is no bitmap.
  NativeImageItem* none = manager_->CreateImageItem(nullptr, 5, 5, 0, 0);
  EXPECT_EQ(windowSize(none->GetItemWindow()).cx, 0) << "no image: 0 x 0";
  NativeImageItem* noneButton = manager_->CreateImageItem(nullptr, 0, 0, 2, 0);
  EXPECT_EQ(windowSize(noneButton->GetItemWindow()).cy, button);
  uint16_t* pixels = nullptr;
  HBITMAP image = wsys::testing::makeDib16(12, 8, &pixels);
  NativeImageItem* framed = manager_->CreateImageItem(image, 12, 8, 2, 0);
  EXPECT_EQ(windowSize(framed->GetItemWindow()).cx, 12 + button);
  EXPECT_EQ(windowSize(framed->GetItemWindow()).cy, 8 + button);

  NativeSpacer* spacer = manager_->CreateSpacer(400, 7, 0);
  EXPECT_EQ(windowSize(spacer->GetItemWindow()).cx, 400) << "wider than the screen, as asked";
  spacer->SetMinimumSize(30, 4);
  EXPECT_EQ(windowSize(spacer->GetItemWindow()).cx, 30);
  EXPECT_EQ(windowSize(spacer->GetItemWindow()).cy, 4);
  // The items made with the bitmap go before it is deleted.
  manager_->RemoveAllItems();
  DeleteObject(image);
}

TEST_F(DisplayItemsTest, PooledStringItemComesBackUnderItsOldWindow) {
  NativeStringItem* first = manager_->CreateStringItem(u"first", -1, 0, 0);
  HWND window = first->GetItemWindow();
  first->label = u"label";
  // Takes the item out of the manager's list before it is given back, so it isn't both in use and
  // in the pool.
  manager_->items.clear();
  manager_->GiveBack(ItemPool::StringItem, first);
  EXPECT_FALSE(IsWindowVisible(window));
  // Every property differs from the first use, so a leftover from the pooled object would show.
  NativeStringItem* again = manager_->CreateStringItem(u"second", -1, 2, 3);
  EXPECT_EQ(again, first) << "the same object, so the same native id";
  EXPECT_EQ(again->GetItemWindow(), window);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(again->text, u"second");
  EXPECT_EQ(again->appearance, 2);
  EXPECT_EQ(again->layout, 3);
  EXPECT_EQ(again->label, u"") << "pooling cleared it";
}

TEST_F(DisplayItemsTest, PenDownFocusesAStringItemWithATabStopOnly) {
  NativeStringItem* item = manager_->CreateStringItem(u"item", -1, 0, 0);
  // Made directly, without a tab stop and outside the manager, which is why the test has to
  // destroy it itself at the end.
  auto* label = new NativeStringItem();
  label->CreateItem(parent_, WS_CHILD | WS_VISIBLE);
  SendMessage(label->GetItemWindow(), WM_LBUTTONDOWN, 0, 0);
  EXPECT_NE(GetFocus(), label->GetItemWindow());
  SendMessage(item->GetItemWindow(), WM_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(GetFocus(), item->GetItemWindow());
  destroyItem(label);
}

TEST_F(DisplayItemsTest, AppearancesPaintAsReviewed) {
  manager_->CreateStringItem(u"Bold label", -1, 3, 0);
  // The length 21 is 16 characters, the NUL and 4 more; with -1 the text would end at the NUL.
  manager_->CreateStringItem(u"Plain with a NUL\0here", 21, 0, 0);
  manager_->CreateStringItem(u"Hyperlink", -1, 1, 0);
  NativeStringItem* button = manager_->CreateStringItem(u"Button", -1, 2, 3);
  manager_->CreateStringItem(u"Averyveryveryverylongwordthatcannotfitononelineofthisform", -1, 0, 0);
  uint16_t* pixels = nullptr;
  HBITMAP image = wsys::testing::makeDib16(12, 8, &pixels);
  // A checkerboard of single red and blue pixels, red at the top left, so a shifted or stretched
  // image shows in the shot.
  for (int32_t i = 0; i < 12 * 8; ++i) pixels[i] = (i / 12 + i % 12) % 2 == 0 ? 0xF800 : 0x001F;
  manager_->CreateImageItem(image, 12, 8, 2, 2);
  manager_->CreateImageItem(image, 12, 8, 0, 0);
  manager_->CreateSpacer(60, 4, 0);
  // The shot includes the look of a focused button, so the focus must be set before painting.
  SetFocus(button->GetItemWindow());
  pump();
  expectTopRowsEqualShot("appearances.png", 200);
  manager_->RemoveAllItems();
  pump();
  DeleteObject(image);
}

TEST_F(DisplayItemsTest, TickerEntersFromTheRightAndComesBackAfterLeaving) {
  NativeTicker* ticker = manager_->CreateTicker(u"Line one\nline two", -1);
  ASSERT_NE(ticker, nullptr);
  // The strip has one line, so the line break turns into a space.
  EXPECT_EQ(ticker->tickerText, u"Line one line two");
  RECT strip{0, 0, 0, 0};
  GetWindowRect(ticker->GetItemWindow(), &strip);
  EXPECT_EQ(strip, (RECT{0, 0, kParentWidth, 19})) << "across the top, no margins";
  EXPECT_EQ(ticker->tickerRect, (RECT{0, 0, kParentWidth - 2, 17})) << "inside the border";
  // The text starts just outside the right end of the inner area, at 238.
  EXPECT_EQ(ticker->tickerPosition, kParentWidth - 2);
  // The test steps the strip itself: its own timer waits until the text is
  // set again, so a slow run takes no step of its own in between.
  KillTimer(ticker->GetItemWindow(), kTickerTimer);
  for (int i = 0; i < 60; ++i) SendMessage(ticker->GetItemWindow(), WM_TIMER, kTickerTimer, 0);
  // Each tick moves the text 2 pixels, so 60 ticks take it from 238 to 118.
  EXPECT_EQ(ticker->tickerPosition, kParentWidth - 2 - 120);
  pump();
  expectTopRowsEqualShot("ticker.png", 19);

  const int32_t width = textExtent(ticker->tickerText).cx;
  int steps = 60;
  // The cap on the steps ends the loop even if the text never returns to its start.
  while (ticker->tickerPosition != kParentWidth - 2 && steps < 1000) {
    EXPECT_GE(ticker->tickerPosition, -width) << "still partly in the strip at step " << steps;
    SendMessage(ticker->GetItemWindow(), WM_TIMER, kTickerTimer, 0);
    ++steps;
  }
  // With a text 90 wide, 164 steps bring it from 238 to -90, where it has just left the strip;
  // step 165 puts it back at 238.
  EXPECT_EQ(steps, (kParentWidth - 2 + width) / 2 + 1) << "back at the right edge once wholly out on the left";

  // The timer of the strip's own loop moves it: its first WM_TIMER, waited
  // for as a message, is one step.
  ticker->SetTickerText(u"again", -1);
  EXPECT_EQ(ticker->tickerPosition, kParentWidth - 2);
  MSG m;
  // The filter takes only this window's timer message and waits for it, so no fixed sleep is
  // needed. GetMessage returns 0 on quit and -1 on an error, hence the check for more than 0.
  ASSERT_GT(GetMessage(&m, ticker->GetItemWindow(), WM_TIMER, WM_TIMER), 0);
  EXPECT_EQ(m.wParam, kTickerTimer);
  // Fetching the message moves nothing; the step happens when it is dispatched.
  DispatchMessage(&m);
  EXPECT_EQ(ticker->tickerPosition, kParentWidth - 2 - 2);
}

TEST(CanvasBelowTicker, RegionsMoveDownAndClipAtTheBottom) {
  struct Row {
    int32_t y, height, top, rows;
  };
  // The top is y plus the 19 pixels of the strip, and the height is cut to what is left above 268.
  // For y 200 that is 268 - 219 = 49 rows; for y 260 the top, 279, is already past the bottom, and
  // the height must be 0, not negative.
  const Row rows[] = {
      {0, 10, 19, 10},     // a short region shows whole
      {0, 19, 19, 19},
      {200, 68, 219, 49},  // clipped at the client bottom (268)
      {260, 8, 279, 0},    // wholly below: nothing
  };
  for (const Row& row : rows) {
    const CanvasRows got = canvasRowsBelowTicker(row.y, row.height, 19, 268);
    EXPECT_EQ(got.top, row.top) << row.y;
    EXPECT_EQ(got.height, row.rows) << row.y;
  }
}

}  // namespace
}  // namespace vylo::form
