// The progress bar: position and range (16-bit PBM_SETRANGE, 32-bit
// PBM_SETRANGE32), the position kept in the range, the filled length in 64
// bits up to Integer.MAX_VALUE, and a shot of bars at 0, half and full with
// a superclass that paints on top of the bar.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_text.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/png_writer.h"
#include "platform/wsys/progress_bar.h"
#include "tests/unit/screen_golden.h"
#include "tests/unit/wsys_png_reader.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::testing {
namespace {

// Drives the progress bar control through its messages and reads the results back the same way.
// The fixture gives each test a fresh bar inside a parent window, the fill calculation is called
// directly, and the last test paints several bars and compares the screen with a stored image.
// Setting a range or a position clamps the position to the range in force at that moment, so the
// order of those two messages matters.
constexpr DWORD kBarStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | PBS_SMOOTH;  // as a gauge item has it

// The members depend on their order: the parent's behaviour must exist before the window that uses
// it, and that window before its child bar. Destroying the top window takes the bar with it.
struct BarFixture {
  Behaviour parent{nullptr, nullptr};
  HWND top = makeWindow(&parent, Rect{0, 0, 200, 100});
  HWND bar = CreateWindow(PROGRESS_CLASS, u"", kBarStyle, 0, 0, 102, 16, top, nullptr, nullptr, nullptr);
  ~BarFixture() { DestroyWindow(top); }
  LRESULT send(UINT msg, WPARAM wParam, LPARAM lParam) const { return SendMessage(bar, msg, wParam, lParam); }
  PBRANGE range() const {
    // Starts at -1, so a message that filled nothing in would show up as a wrong range.
    PBRANGE r{-1, -1};
    send(PBM_GETRANGE, 1, reinterpret_cast<LPARAM>(&r));
    return r;
  }
};

TEST(WsysProgressBar, PositionStaysInTheRangeAndSetPosAnswersTheOldOne) {
  BarFixture f;
  EXPECT_EQ(f.range().iLow, 0);
  EXPECT_EQ(f.range().iHigh, 100);
  EXPECT_EQ(f.send(PBM_GETPOS, 0, 0), 0);
  // The steps share one bar, so each answer is the position the step before left. Setting 500 over
  // 40 answers 40 and stops at 100; setting -5 then answers 100 and stops at 0.
  struct Step {
    UINT msg;
    int32_t wParam;
    int32_t answer;
    int32_t position;
  } steps[] = {
      {PBM_SETPOS, 40, 0, 40},    {PBM_SETPOS, 500, 40, 100}, {PBM_SETPOS, -5, 100, 0},
      {PBM_DELTAPOS, 30, 0, 30},  {PBM_DELTAPOS, -50, 30, 0}, {PBM_SETPOS, INT_MIN, 0, 0},
  };
  for (const Step& s : steps) {
    // A negative value is widened to WPARAM here, and the expected results require the bar to read
    // it back as a signed 32-bit number.
    EXPECT_EQ(f.send(s.msg, static_cast<WPARAM>(s.wParam), 0), s.answer) << s.wParam;
    EXPECT_EQ(f.send(PBM_GETPOS, 0, 0), s.position) << s.wParam;
  }
  f.send(PBM_SETPOS, 90, 0);
  f.send(PBM_SETRANGE32, 0, 50);  // a narrower range pulls the position in
  EXPECT_EQ(f.send(PBM_GETPOS, 0, 0), 50);
}

TEST(WsysProgressBar, SetRangeTakesSixteenBitHalvesAndSetRange32TheWholeWords) {
  BarFixture f;
  EXPECT_EQ(f.send(PBM_SETRANGE, 0, MAKELPARAM(10, 200)), MAKELPARAM(0, 100)) << "the old range";
  EXPECT_EQ(f.range().iLow, 10);
  EXPECT_EQ(f.range().iHigh, 200);
  // 100000 is 65536 + 34464, so its lower half is 34464.
  f.send(PBM_SETRANGE, 0, MAKELPARAM(0, 100000 & 0xFFFF));  // what a 16-bit maximum of 100000 keeps
  EXPECT_EQ(f.range().iHigh, 34464);
  // The low half is 0 and the high half 0xFFFF, which would come back as -1 if halves were signed.
  f.send(PBM_SETRANGE, 0, static_cast<LPARAM>(0xFFFF0000u));
  EXPECT_EQ(f.range().iHigh, 65535) << "halves are unsigned";

  struct Case {
    int32_t low, high, position;
  } cases[] = {{0, 100000, 99999}, {0, INT_MAX, INT_MAX}, {-1000, 1000, -999}, {INT_MIN, INT_MAX, INT_MIN}};
  for (const Case& c : cases) {
    f.send(PBM_SETRANGE32, static_cast<WPARAM>(c.low), c.high);
    PBRANGE r{};
    // A nonzero wParam answers the low end and zero the high end; the pointer receives both.
    EXPECT_EQ(f.send(PBM_GETRANGE, 1, reinterpret_cast<LPARAM>(&r)), c.low);
    EXPECT_EQ(f.send(PBM_GETRANGE, 0, 0), c.high);
    EXPECT_EQ(r.iLow, c.low);
    EXPECT_EQ(r.iHigh, c.high);
    f.send(PBM_SETPOS, static_cast<WPARAM>(c.position), 0);
    EXPECT_EQ(f.send(PBM_GETPOS, 0, 0), c.position) << c.high;
  }
}

TEST(WsysProgressBar, FilledWidthIsWorkedOutInSixtyFourBits) {
  // Fractions are dropped: 99999 of 100000 over 100 pixels is 99.999 and gives 99, so a bar looks
  // full only when it is. From INT_MIN to INT_MAX the span is 4294967295, more than a signed
  // 32-bit number holds, and position 0 lies just past half, giving 50.
  struct Case {
    int32_t low, high, position, width, filled;
  } cases[] = {
      {0, 100, 0, 100, 0},
      {0, 100, 50, 100, 50},
      {0, 100, 100, 100, 100},
      {0, 100000, 50000, 100, 50},
      {0, 100000, 99999, 100, 99},
      {0, INT_MAX, INT_MAX, 100, 100},
      {0, INT_MAX, INT_MAX / 2 + 1, 100, 50},
      {0, INT_MAX, INT_MAX - 1, 200, 199},
      {INT_MIN, INT_MAX, 0, 100, 50},
      {-100, 100, 0, 100, 50},
      {0, 100, 500, 100, 100},  // beyond the range: full
      {0, 100, -5, 100, 0},
      {5, 5, 5, 100, 0},  // an empty range
      {0, 100, 50, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(progressFilledWidth(c.low, c.high, c.position, c.width), c.filled)
        << c.low << ".." << c.high << " at " << c.position << " over " << c.width;
}

// The screen's top left width x height equals the reviewed shot.
void expectScreenEqualsGolden(const std::string& name, int32_t width, int32_t height) {
  vylo::testing::expectScreenAreaEqualsGolden(VYLO_WSYS_FIXTURES, name, width, height);
}

// A superclass painting text over the bar after the bar has painted itself.
WNDPROC barProc = nullptr;
// Every message of the labelled class passes through barProc, so it must be set before the first
// such window is created.
LRESULT labelledBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallWindowProc(barProc, hwnd, msg, wParam, lParam);
  if (msg == WM_PAINT) {
    // GetDC gives the whole visible client area, whatever is left of the update area once the bar
    // has painted.
    HDC dc = GetDC(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    DrawText(dc, u"3/10", -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ReleaseDC(hwnd, dc);
  }
  return result;
}

TEST(WsysProgressBar, ShotOfBarsAtZeroHalfAndFullEqualsTheGolden) {
  constexpr int32_t kWidth = 130, kHeight = 136;
  WNDCLASS base;
  ASSERT_TRUE(GetClassInfo(nullptr, PROGRESS_CLASS, &base));
  barProc = base.lpfnWndProc;
  // Copies the registered class and changes just the procedure and the name, so the labelled bar
  // keeps everything else the bar class sets up.
  WNDCLASS labelled = base;
  labelled.lpfnWndProc = labelledBarProc;
  labelled.lpszClassName = u"LabelledBar";
  ASSERT_NE(RegisterClass(&labelled), 0);
  // Fills the gaps between the bars with a known colour, since the comparison covers the whole
  // window.
  Behaviour grey{nullptr, [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                   if (msg != WM_PAINT) return std::nullopt;
                   PAINTSTRUCT ps;
                   HDC dc = BeginPaint(hwnd, &ps);
                   RECT r;
                   GetClientRect(hwnd, &r);
                   FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
                   EndPaint(hwnd, &ps);
                   return 0;
                 }};
  HWND top = makeWindow(&grey, Rect{0, 0, kWidth, kHeight});
  // The fourth and fifth bars repeat half and full with ranges beyond 16 bits; the last one
  // matches its painted label of 3/10.
  struct Bar {
    const char16_t* cls;
    int32_t high, position;
  } bars[] = {
      {PROGRESS_CLASS, 100, 0},      {PROGRESS_CLASS, 100, 50},          {PROGRESS_CLASS, 100, 100},
      {PROGRESS_CLASS, 100000, 50000}, {PROGRESS_CLASS, INT_MAX, INT_MAX}, {u"LabelledBar", 10, 3},
  };
  // Bars 16 high at steps of 22 have their tops at 4, 26, 48, 70, 92 and 114. The last ends at
  // 130, inside the height of 136.
  int32_t y = 4;
  for (const Bar& b : bars) {
    HWND bar = CreateWindow(b.cls, u"", kBarStyle, 4, y, 122, 16, top, nullptr, nullptr, nullptr);
    // The range goes first: against the initial 0..100, a position of 50000 would be cut to 100.
    SendMessage(bar, PBM_SETRANGE32, 0, b.high);
    SendMessage(bar, PBM_SETPOS, static_cast<WPARAM>(b.position), 0);
    y += 22;
  }
  pump();
  expectScreenEqualsGolden("progress_bars.png", kWidth, kHeight);
  // The windows go before the class they were made from is unregistered.
  DestroyWindow(top);
  UnregisterClass(u"LabelledBar", nullptr);
}

}  // namespace
}  // namespace vylo::testing
