// The date-time picker: the shown text for a table of formats (quoted
// literals, ''), the time kept valid (days within the month, years clamped),
// a field chosen by keys and by the pen and typed by digits, the parent told
// of each change the user makes and of nothing else, the placeholder format
// without fields, and a shot of pickers focused, unfocused and in a bold font.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/wsys/controls.h"
#include "platform/wsys/date_time_picker.h"
#include "platform/wsys/edit_control.h"
#include "platform/wsys/framebuffer.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_text.h"
#include "platform/wsys/input.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/png_writer.h"
#include "tests/unit/screen_golden.h"
#include "tests/unit/wsys_png_reader.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::testing {
namespace {

constexpr DWORD kPickerStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | DTS_APPCANPARSE;  // as a form item has it
constexpr int32_t kPickerId = 9;

SYSTEMTIME at(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0, WORD millis = 0) {
  return SYSTEMTIME{year, month, 0, day, hour, minute, second, millis};
}

std::string show(const SYSTEMTIME& t) {
  return std::to_string(t.wYear) + "-" + std::to_string(t.wMonth) + "-" + std::to_string(t.wDay) + " " +
         std::to_string(t.wHour) + ":" + std::to_string(t.wMinute) + ":" + std::to_string(t.wSecond) + "." +
         std::to_string(t.wMilliseconds);
}

// A parent holding one picker; it keeps every change notification, and may
// answer one (as a form item answers the placeholder's) with a new format.
struct PickerFixture {
  std::vector<NMDATETIMECHANGE> changes;
  const char16_t* formatOnChange = nullptr;
  Behaviour parent{nullptr, [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
                     if (msg != WM_NOTIFY) return std::nullopt;
                     const auto* nm = reinterpret_cast<const NMDATETIMECHANGE*>(lParam);
                     EXPECT_EQ(wParam, static_cast<WPARAM>(kPickerId));
                     EXPECT_EQ(nm->hdr.hwndFrom, picker);
                     EXPECT_EQ(nm->hdr.idFrom, static_cast<UINT_PTR>(kPickerId));
                     EXPECT_EQ(nm->hdr.code, DTN_DATETIMECHANGE);
                     EXPECT_EQ(nm->dwFlags, static_cast<DWORD>(GDT_VALID));
                     changes.push_back(*nm);
                     if (formatOnChange != nullptr) DateTime_SetFormat(picker, formatOnChange);
                     return 0;
                   }};
  HWND top = nullptr;
  HWND picker = nullptr;

  explicit PickerFixture(const char16_t* format = u"d'-'M'-'yyyy", SYSTEMTIME time = at(2024, 3, 5, 7, 8, 9)) {
    top = makeWindow(&parent, Rect{0, 0, 240, 100});
    picker = CreateWindow(WC_DATETIMEPICK, u"", kPickerStyle, 4, 4, 200, 20, top,
                          reinterpret_cast<HMENU>(static_cast<uintptr_t>(kPickerId)), nullptr, nullptr);
    DateTime_SetFormat(picker, format);
    EXPECT_TRUE(DateTime_SetSystemtime(picker, GDT_VALID, &time));
    SetFocus(picker);
    changes.clear();
  }
  ~PickerFixture() { DestroyWindow(top); }

  std::u16string text() const {
    char16_t buffer[128];
    const LRESULT n = SendMessage(picker, WM_GETTEXT, 128, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(buffer)));
    return std::u16string(buffer, static_cast<size_t>(n));
  }
  SYSTEMTIME time() const {
    SYSTEMTIME t{};
    EXPECT_EQ(DateTime_GetSystemtime(picker, &t), GDT_VALID);
    return t;
  }
  void type(const std::u16string& chars) const {
    for (char16_t c : chars) SendMessage(picker, WM_CHAR, c, 1);
  }
  void key(int32_t vk) const { SendMessage(picker, WM_KEYDOWN, static_cast<WPARAM>(vk), 1); }
  // The pen on the middle of the shown text's characters [from, to).
  void tap(size_t from, size_t to) const {
    const std::u16string shown = text();
    HDC dc = GetDC(picker);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SIZE before{}, upTo{};
    GetTextExtentPoint32(dc, shown.data(), static_cast<int32_t>(from), &before);
    GetTextExtentPoint32(dc, shown.data(), static_cast<int32_t>(to), &upTo);
    SelectObject(dc, old);
    ReleaseDC(picker, dc);
    const int32_t x = 3 + (before.cx + upTo.cx) / 2;  // the text starts 3 pixels in
    SendMessage(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 10));
    SendMessage(picker, WM_LBUTTONUP, 0, MAKELPARAM(x, 10));
  }
  std::vector<std::string> changed() const {
    std::vector<std::string> out;
    for (const NMDATETIMECHANGE& c : changes) out.push_back(show(c.st));
    return out;
  }
};

TEST(WsysDateTimePicker, FormatsShowTheirFieldsAndLiterals) {
  struct Case {
    const char16_t* format;
    SYSTEMTIME time;
    const char16_t* shown;
  } cases[] = {
      {u"d'-'M'-'yyyy", at(2024, 3, 5), u"5-3-2024"},
      {u"dd'-'MM'-'yyyy", at(2024, 3, 5), u"05-03-2024"},
      {u"H':'mm':'ss", at(2024, 3, 5, 7, 8, 9), u"7:08:09"},
      {u"HH':'mm", at(2024, 3, 5, 7, 8, 9), u"07:08"},
      {u"d'-'M'-'yyyy' 'H':'mm':'ss", at(1970, 1, 1), u"1-1-1970 0:00:00"},
      {u"h':'mm tt", at(2024, 3, 5, 19, 5), u"7:05 PM"},
      {u"hh':'mm t", at(2024, 3, 5, 0, 5), u"12:05 A"},
      {u"yy MMM ddd", at(2024, 3, 5), u"24 Mar Tue"},
      {u"dddd d MMMM yyyy", at(2000, 2, 29), u"Tuesday 29 February 2000"},
      {u"'Date: 'd", at(2024, 3, 5), u"Date: 5"},
      {u"'It''s' d", at(2024, 3, 5), u"It's 5"},
      {u"d''M", at(2024, 3, 5), u"5'3"},
      {u"'d M' d", at(2024, 3, 5), u"d M 5"},
      {u"d 'open", at(2024, 3, 5), u"5 open"},
      {u"?'-'?'-'?", at(2024, 3, 5), u"?-?-?"},
      {nullptr, at(2024, 3, 5), u"5-3-2024"},
  };
  PickerFixture f;
  for (const Case& c : cases) {
    DateTime_SetFormat(f.picker, c.format);
    DateTime_SetSystemtime(f.picker, GDT_VALID, &c.time);
    EXPECT_EQ(f.text(), c.shown) << std::string(c.format == nullptr ? "(null)" : "") << show(c.time);
    EXPECT_EQ(SendMessage(f.picker, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(f.text().size()));
  }
  EXPECT_TRUE(f.changes.empty()) << "only the user's changes are told";
}

TEST(WsysDateTimePicker, SetTimeKeepsValidTimesAndClampsYearsBeyondTheSpan) {
  PickerFixture f;
  const SYSTEMTIME before = at(2024, 3, 5, 7, 8, 9, 10);
  ASSERT_TRUE(DateTime_SetSystemtime(f.picker, GDT_VALID, &before));
  EXPECT_EQ(show(f.time()), "2024-3-5 7:8:9.10");
  EXPECT_EQ(f.time().wDayOfWeek, 2) << "a Tuesday";
  struct Case {
    SYSTEMTIME time;
    BOOL taken;
    const char* held;
  } cases[] = {
      {at(40000, 6, 15, 12), 1, "30827-12-31 23:59:59.999"},
      {at(1000, 6, 15, 12), 1, "1601-1-1 0:0:0.0"},
      {at(1900, 2, 29), 0, "1601-1-1 0:0:0.0"},
      {at(2023, 13, 1), 0, "1601-1-1 0:0:0.0"},
      {at(2023, 1, 1, 24), 0, "1601-1-1 0:0:0.0"},
      {at(2000, 2, 29, 23, 59, 59, 999), 1, "2000-2-29 23:59:59.999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTime_SetSystemtime(f.picker, GDT_VALID, &c.time), c.taken) << show(c.time);
    EXPECT_EQ(show(f.time()), c.held) << show(c.time);
  }
  EXPECT_FALSE(DateTime_SetSystemtime(f.picker, GDT_NONE, &before)) << "a picker always holds a time";
  EXPECT_FALSE(DateTime_SetSystemtime(f.picker, GDT_VALID, nullptr));
  EXPECT_EQ(DateTime_GetSystemtime(f.picker, nullptr), GDT_ERROR);
  EXPECT_TRUE(f.changes.empty());
}

TEST(WsysDateTimePicker, DigitsFillTheSelectedFieldAndAFullFieldMovesOn) {
  struct Case {
    const char16_t* format;
    SYSTEMTIME time;
    const char16_t* typed;
    const char* result;
  } cases[] = {
      {u"d'-'M'-'yyyy", at(2024, 3, 5), u"07", "2024-3-7"},
      {u"d'-'M'-'yyyy", at(2024, 3, 5), u"0711", "2024-11-7"},
      {u"d'-'M'-'yyyy", at(2024, 3, 5), u"2541999", "1999-4-25"},        // day 4 fills at once: 40 is no day
      {u"d'-'M'-'yyyy", at(2024, 3, 5), u"122202", "2024-2-12"},         // month 2 at once; year 202 half typed: kept
      {u"d'-'M'-'yyyy", at(2024, 3, 5), u"050371", "2024-3-5"},          // year 71 half typed: never 1601
      {u"d'-'M'-'yyyy", at(2024, 4, 5), u"31", "2024-4-30"},             // past the month's end: its last day
      {u"d'-'M'-'yyyy", at(2023, 2, 5), u"29", "2023-2-28"},
      {u"d'-'M'-'yyyy", at(2023, 2, 5), u"31", "2023-1-3"},              // 30 is no day of February: 3, then month 1
      {u"d'-'M'-'yyyy", at(2024, 3, 5), u"00", "2024-3-1"},              // below the first day
      {u"d'-'M'-'yyyy", at(2024, 3, 5), u"01010012", "1601-1-1"},        // year 12: the first year
      {u"H':'mm':'ss", at(2024, 3, 5, 7, 8, 9), u"235958", "2024-3-5 23:59:58"},
      {u"H':'mm':'ss", at(2024, 3, 5, 7, 8, 9), u"9", "2024-3-5 9:8:9"},  // 90 is no hour: the minute is next
      {u"h':'mm tt", at(2024, 3, 5, 19, 5), u"1200p", "2024-3-5 12:0:0"},  // 12 PM is noon
      {u"h':'mm tt", at(2024, 3, 5, 19, 5), u"0930a", "2024-3-5 9:30:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    PickerFixture f(c.format, c.time);
    f.type(c.typed);
    SetFocus(f.top);  // the focus going ends an entry
    std::string got = show(f.time());
    if (std::string(c.result).find(':') == std::string::npos) got = got.substr(0, got.find(' '));
    else got = got.substr(0, got.rfind('.'));
    EXPECT_EQ(got, c.result);
  }
}

TEST(WsysDateTimePicker, LeftAndRightChooseTheFieldWithoutWrapping) {
  PickerFixture f(u"d'-'M'-'yyyy' 'H':'mm", at(2024, 1, 31, 10, 20));
  f.key(vk::kLeft);  // already the first: the day stays selected
  f.type(u"1");
  f.key(vk::kRight);  // leaving the day ends its entry at 1
  f.type(u"1");
  for (int i = 0; i < 4; ++i) f.key(vk::kRight);  // year, hour, minute, and no further
  f.type(u"4");
  f.key(vk::kLeft);
  f.type(u"1");
  f.key(vk::kLeft);
  f.key(vk::kLeft);
  f.type(u"2");  // the month again
  EXPECT_EQ(show(f.time()), "2024-2-1 1:4:0.0");
}

TEST(WsysDateTimePicker, ChangingTheMonthOrYearKeepsTheDayInTheMonth) {
  struct Case {
    SYSTEMTIME time;
    int32_t right;  // fields to the right of the day
    const char16_t* typed;
    const char* result;
  } cases[] = {
      {at(2023, 1, 31), 1, u"2", "2023-2-28"},
      {at(2024, 1, 31), 1, u"2", "2024-2-29"},
      {at(2024, 5, 31), 1, u"06", "2024-6-30"},
      {at(2024, 2, 29), 2, u"2023", "2023-2-28"},
      {at(2024, 2, 29), 2, u"2000", "2000-2-29"},
  };
  for (const Case& c : cases) {
    PickerFixture f(u"d'-'M'-'yyyy", c.time);
    for (int i = 0; i < c.right; ++i) f.key(vk::kRight);
    f.type(c.typed);
    const std::string got = show(f.time());
    EXPECT_EQ(got.substr(0, got.find(' ')), c.result);
  }
}

TEST(WsysDateTimePicker, ThePenSelectsTheFieldUnderIt) {
  PickerFixture f(u"d'-'M'-'yyyy' 'H':'mm", at(2024, 3, 5, 10, 20));
  SetFocus(f.top);
  const std::u16string shown = f.text();  // "5-3-2024 10:20"
  ASSERT_EQ(shown, u"5-3-2024 10:20");
  f.tap(4, 8);  // the year; the pen also takes the focus
  EXPECT_EQ(GetFocus(), f.picker);
  f.type(u"1999");
  f.tap(12, 14);  // the minute
  f.type(u"05");
  f.tap(1, 2);  // the dash: no field, the minute stays selected
  f.type(u"7");
  f.tap(2, 3);  // the month
  f.type(u"11");
  EXPECT_EQ(show(f.time()), "1999-11-5 10:7:0.0");
}

TEST(WsysDateTimePicker, TheParentHearsOfEachChangeTheUserMakesWithTheNewTime) {
  PickerFixture f(u"d'-'M'-'yyyy", at(2024, 1, 31));
  f.type(u"3");  // day 3 taken at once
  f.type(u"0");  // then 30
  f.type(u"1");  // month 1: no change, nothing told
  f.key(vk::kLeft);
  f.key(vk::kRight);  // choosing fields changes nothing
  f.type(u"2");  // February: the day follows
  const SYSTEMTIME set = at(2020, 6, 6);
  DateTime_SetSystemtime(f.picker, GDT_VALID, &set);
  DateTime_SetFormat(f.picker, u"yyyy");
  f.type(u"x");  // no digit
  EXPECT_EQ(f.changed(), (std::vector<std::string>{"2024-1-3 0:0:0.0", "2024-1-30 0:0:0.0", "2024-2-29 0:0:0.0"}));
}

TEST(WsysDateTimePicker, AFormatWithoutFieldsTakesTheFirstActAsPickingTheHeldTime) {
  enum Act { kDigit, kLeft, kRight, kPen };
  for (Act act : {kDigit, kLeft, kRight, kPen}) {
    SCOPED_TRACE(act);
    PickerFixture f(u"?'-'?'-'?", at(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(f.text(), u"?-?-?");
    f.type(u"x");
    f.key(vk::kUp);
    EXPECT_TRUE(f.changes.empty());
    f.formatOnChange = u"d'-'M'-'yyyy";  // as a date field then shows its date
    switch (act) {
      case kDigit: f.type(u"4"); break;
      case kLeft: f.key(vk::kLeft); break;
      case kRight: f.key(vk::kRight); break;
      case kPen: f.tap(0, 1); break;
    }
    EXPECT_EQ(f.changed(), std::vector<std::string>{"2024-3-5 7:8:9.0"}) << "the time held, unchanged";
    EXPECT_EQ(f.text(), u"5-3-2024");
    f.formatOnChange = nullptr;
    f.type(u"12");  // the fields are editable now
    EXPECT_EQ(show(f.time()), "2024-3-12 7:8:9.0");
  }
}

TEST(WsysDateTimePicker, AParentGivingAShorterFormatWhileTheUserMovesOnLeavesAValidField) {
  PickerFixture f(u"d'-'M'-'yyyy", at(2024, 3, 5));
  f.type(u"0");       // no day yet, the entry open
  f.key(vk::kRight);  // a half-typed 0 is no day: the day stays, nothing is reported
  EXPECT_EQ(show(f.time()), "2024-3-5 0:0:0.0");
  EXPECT_TRUE(f.changes.empty());
  f.key(vk::kLeft);
  f.type(u"3");
  f.formatOnChange = u"yyyy";
  f.type(u"1");  // 31, full: ends the entry, and the parent's new format has no next field
  f.formatOnChange = nullptr;
  EXPECT_EQ(f.text(), u"2024");
}

TEST(WsysDateTimePicker, OnlyLeftAndRightAreWantedAmongTheArrows) {
  PickerFixture f;
  auto code = [&](UINT msg, int32_t key) {
    MSG asked{f.picker, msg, static_cast<WPARAM>(key), 0, 0, {0, 0}};
    return SendMessage(f.picker, WM_GETDLGCODE, static_cast<WPARAM>(key), reinterpret_cast<LPARAM>(&asked));
  };
  EXPECT_EQ(code(WM_KEYDOWN, vk::kLeft), DLGC_WANTARROWS | DLGC_WANTCHARS);
  EXPECT_EQ(code(WM_KEYDOWN, vk::kRight), DLGC_WANTARROWS | DLGC_WANTCHARS);
  EXPECT_EQ(code(WM_KEYDOWN, vk::kUp), DLGC_WANTCHARS);
  EXPECT_EQ(code(WM_KEYDOWN, vk::kDown), DLGC_WANTCHARS);
  EXPECT_EQ(SendMessage(f.picker, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS);
  const SYSTEMTIME before = f.time();
  f.key(vk::kUp);
  f.key(vk::kDown);
  EXPECT_EQ(show(f.time()), show(before)) << "up and down change nothing";
}

// The screen's top left width x height equals the reviewed shot.
void expectScreenEqualsGolden(const std::string& name, int32_t width, int32_t height) {
  vylo::testing::expectScreenAreaEqualsGolden(VYLO_WSYS_FIXTURES, name, width, height);
}

TEST(WsysDateTimePicker, ShotOfFocusedUnfocusedBoldAndPlaceholderPickersEqualsTheGolden) {
  constexpr int32_t kWidth = 180, kHeight = 100;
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
  auto make = [&](int32_t y, const char16_t* format, SYSTEMTIME time) {
    HWND p = CreateWindow(WC_DATETIMEPICK, u"", kPickerStyle, 4, y, 172, 20, top, nullptr, nullptr, nullptr);
    DateTime_SetFormat(p, format);
    DateTime_SetSystemtime(p, GDT_VALID, &time);
    return p;
  };
  HWND focused = make(4, u"d'-'M'-'yyyy' 'H':'mm':'ss", at(2024, 3, 5, 7, 8, 9));
  HWND unfocused = make(28, u"d'-'M'-'yyyy", at(1970, 1, 1));
  HWND bold = make(52, u"H':'mm':'ss", at(2024, 3, 5, 23, 59, 58));
  make(76, u"?'-'?'-'?", at(2024, 3, 5));
  LOGFONT lf{};
  lf.lfHeight = -12;
  lf.lfWeight = FW_BOLD;
  HFONT font = CreateFontIndirect(&lf);
  SendMessage(bold, WM_SETFONT, static_cast<WPARAM>(reinterpret_cast<uintptr_t>(font)), 1);
  SetFocus(unfocused);
  SendMessage(unfocused, WM_KEYDOWN, vk::kRight, 1);  // a selection that shows only with the focus
  SetFocus(focused);
  SendMessage(focused, WM_KEYDOWN, vk::kRight, 1);  // the month selected
  pump();
  expectScreenEqualsGolden("date_time_picker.png", kWidth, kHeight);
  DestroyWindow(top);
  DeleteObject(font);
}

}  // namespace
}  // namespace vylo::testing
