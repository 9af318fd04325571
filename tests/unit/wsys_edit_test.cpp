// The EDIT control: edits by the user and by messages (CR LF counting as one
// character), the selection word, caret moves by keys and by the pen,
// scrolling that keeps the caret in sight, word wrap, the Back hot key, and
// shots of a scrolled field, a wrapped box and a masked box.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "platform/wsys/controls.h"
#include "platform/wsys/edit_control.h"
#include "platform/wsys/framebuffer.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_text.h"
#include "platform/wsys/input.h"
#include "platform/wsys/input_dispatch.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/png_writer.h"
#include "platform/wsys/scroll_bar.h"
#include "platform/wsys/shell.h"
#include "tests/unit/wsys_png_reader.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::testing {
namespace {

// WS_BORDER takes one pixel from each side of the client area, and ES_AUTOHSCROLL lets the text
// grow wider than the field.
constexpr DWORD kField = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// Has no border of its own, so tests that measure against one add WS_BORDER. ES_WANTRETURN is what
// lets a typed \r start a new line.
constexpr DWORD kBox = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;

// A top-level window holding one edit control; the parent logs the notifications.
struct EditFixture {
  // The HMENU argument carries the child's id, 7, which comes back in the low word of each
  // WM_COMMAND the parent logs. The default rectangle is 120 x 20 inside the parent's client area.
  explicit EditFixture(DWORD style, Rect r = Rect{4, 4, 124, 24}, LPCWSTR text = u"") {
    top = makeWindow(&parent, Rect{0, 0, 240, 200});
    edit = CreateWindow(WC_EDIT, text, style, r.left, r.top, r.width(), r.height(), top,
                        reinterpret_cast<HMENU>(static_cast<uintptr_t>(7)), nullptr, nullptr);
  }
  // Destroying the top window takes the edit control with it. The key-up then clears the recorded
  // Shift state, which belongs to no window and would otherwise carry over into the next test.
  ~EditFixture() {
    DestroyWindow(top);
    noteKeyMessage(MSG{nullptr, WM_KEYUP, static_cast<WPARAM>(vk::kShift), 0, 0, {0, 0}});
  }
  // The buffer holds 255 characters and the closing 0. WM_GETTEXT returns the count without that
  // 0, so the string is built from the count and not by searching for the end.
  std::u16string text() const {
    char16_t buffer[256];
    const LRESULT n = SendMessage(edit, WM_GETTEXT, 256, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(buffer)));
    return std::u16string(buffer, static_cast<size_t>(n));
  }
  // Sends WM_CHAR straight to the control, past the queue and the focus, so each character has
  // been handled when the call returns. \b and \r go the same way as letters.
  void type(const std::u16string& chars) const {
    for (char16_t c : chars) SendMessage(edit, WM_CHAR, c, 1);
  }
  void key(int32_t vk) const { SendMessage(edit, WM_KEYDOWN, static_cast<WPARAM>(vk), 1); }
  // Only records the state of Shift; the control gets no message for it. A following key() is what
  // makes the control act on that state.
  void shift(bool down) const {
    noteKeyMessage(MSG{nullptr, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk::kShift), 0, 0, {0, 0}});
  }
  // The order of start and end matters: the caret lands at end, so select(4, 2) selects the same
  // characters as select(2, 4) but leaves the caret at 2.
  void select(int32_t start, int32_t end) const { SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(start), end); }
  // Takes the low word of the selection, which is its start. That is the caret's place only while
  // nothing is selected; with a selection, use selection() instead.
  int32_t caret() const { return LOWORD(static_cast<uint32_t>(SendMessage(edit, EM_GETSEL, 0, 0))); }
  // The end is in the high word and the start in the low word. A bare caret at n therefore reads n
  // * 0x10001, for example 0x30003 at 3.
  uint32_t selection() const { return static_cast<uint32_t>(SendMessage(edit, EM_GETSEL, 0, 0)); }
  void setText(LPCWSTR text) const {
    SendMessage(edit, WM_SETTEXT, 0, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(text)));
  }

  // The log is declared before the behaviour that points to it, so it is built first and destroyed
  // last.
  MessageLog log;
  Behaviour parent{&log, nullptr};
  HWND top = nullptr;
  HWND edit = nullptr;
};

// Covers both ways to the text, the messages and the window text functions, and checks that they
// stay in step after an edit.
TEST(WsysEdit, IsASystemClassAndKeepsItsTextForWindowTextAndSetWindowText) {
  WNDCLASS base;
  ASSERT_TRUE(GetClassInfo(nullptr, WC_EDIT, &base));
  EditFixture f(kField, Rect{4, 4, 124, 24}, u"start");
  ASSERT_NE(f.edit, nullptr);
  EXPECT_EQ(f.text(), u"start");
  EXPECT_EQ(SendMessage(f.edit, WM_GETTEXTLENGTH, 0, 0), 5);
  SetWindowText(f.edit, u"other");
  EXPECT_EQ(f.text(), u"other");
  EXPECT_EQ(f.selection(), 0u) << "the caret at the start";
  // Setting the text put the caret at 0, so the new character goes in front of "other" and not
  // after it.
  f.type(u"!");
  EXPECT_EQ(windowText(f.edit), u"!other") << "the window text follows the edits";
  char16_t small[4];
  // A size of 4 counts the closing 0, so three characters of "!other" fit and 3 is returned.
  EXPECT_EQ(SendMessage(f.edit, WM_GETTEXT, 4, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(small))), 3);
  EXPECT_EQ(std::u16string(small), u"!ot") << "cut to the buffer, with its 0";
}

// Every case gets a fresh control, so neither a limit nor a style from one row can affect the
// next. A break is removed or added whole, yet takes two positions: Enter at 1 in "ab" gives
// "a\r\nb" with the caret at 1 + 2 = 3.
TEST(WsysEdit, EditsFromATableOfCases) {
  constexpr DWORD kMulti = ES_MULTILINE | ES_AUTOVSCROLL;
  struct Case {
    const char* name;
    DWORD extraStyle;
    const char16_t* start;
    // The start may be larger than the end, as in the row that selects from 4 back to 1 and
    // expects "ho" with the caret at 1.
    int32_t selStart, selEnd;      // the selection before the steps
    uint32_t limit;                // 0: the default
    const char16_t* typed;         // characters; \b is Backspace, \x7f stands for the Delete key
    const char16_t* expected;
    int32_t caret;
  } cases[] = {
      {"typing", 0, u"", 0, 0, 0, u"abc", u"abc", 3},
      {"typing in the middle", 0, u"ad", 1, 1, 0, u"bc", u"abcd", 3},
      {"backspace", 0, u"abc", 2, 2, 0, u"\b", u"ac", 1},
      {"backspace at 0", 0, u"abc", 0, 0, 0, u"\b", u"abc", 0},
      {"delete", 0, u"abc", 1, 1, 0, u"\x7f", u"ac", 1},
      {"delete at the end", 0, u"abc", 3, 3, 0, u"\x7f", u"abc", 3},
      {"backspace over CR LF", kMulti, u"a\r\nb", 3, 3, 0, u"\b", u"ab", 1},
      {"delete over CR LF", kMulti, u"a\r\nb", 1, 1, 0, u"\x7f", u"ab", 1},
      {"enter with WANTRETURN", kMulti | ES_WANTRETURN, u"ab", 1, 1, 0, u"\r", u"a\r\nb", 3},
      {"enter single-line", 0, u"ab", 1, 1, 0, u"\r", u"ab", 1},
      {"a character replaces the selection", 0, u"hello", 1, 4, 0, u"X", u"hXo", 2},
      {"backspace removes the selection", 0, u"hello", 4, 1, 0, u"\b", u"ho", 1},
      {"delete removes the selection", 0, u"hello", 0, 2, 0, u"\x7f", u"llo", 0},
      {"refused at the limit", 0, u"abc", 3, 3, 3, u"d", u"abc", 3},
      {"over a selection at the limit", 0, u"abc", 1, 2, 3, u"X", u"aXc", 2},
      {"CR LF needs room for two", kMulti | ES_WANTRETURN, u"abc", 3, 3, 4, u"\r", u"abc", 3},
      {"number takes digits only", ES_NUMBER, u"", 0, 0, 0, u"1a-2.3", u"123", 3},
      {"read-only", ES_READONLY, u"abc", 3, 3, 0, u"d\b\x7f", u"abc", 3},
      {"control characters type nothing", 0, u"", 0, 0, 0, u"\t\x1b" u"a", u"a", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditFixture f(kField | c.extraStyle);
    f.setText(c.start);
    f.select(c.selStart, c.selEnd);
    // 0 must be skipped and not sent, because EM_LIMITTEXT with 0 sets the largest limit instead
    // of keeping the default. The limit comes after the text, so a row can begin with a control
    // that is already full.
    if (c.limit != 0) SendMessage(f.edit, EM_LIMITTEXT, c.limit, 0);
    for (const char16_t* p = c.typed; *p != 0; ++p) {
      if (*p == 0x7f) {
        f.key(VK_DELETE);
        SendMessage(f.edit, WM_KEYUP, VK_DELETE, static_cast<LPARAM>(0xC0000001u));  // swallowed
      } else {
        f.type(std::u16string(1, *p));
      }
    }
    EXPECT_EQ(f.text(), c.expected);
    // Comparing the whole word checks two things at once: where the caret is, and that the start
    // and end are equal.
    EXPECT_EQ(f.selection(), static_cast<uint32_t>(c.caret) * 0x10001u) << "the caret, nothing selected";
  }
}

// Leaves out the auto-scroll styles, so the size of the control bounds the text: the width for the
// field, the number of whole lines for the box.
TEST(WsysEdit, WithoutAutoScrollTypingStopsWhereTheControlIsFull) {
  // 40 pixels wide, less the border's 2, gives a client width of 38. The margins of 2 on each side
  // leave 38 - 4 = 34 for text, the figure used below.
  EditFixture field(WS_CHILD | WS_VISIBLE | WS_BORDER, Rect{4, 4, 44, 24});
  field.type(u"0123456789012345678901234567890123456789");
  const auto shown = static_cast<size_t>(SendMessage(field.edit, WM_GETTEXTLENGTH, 0, 0));
  EXPECT_GT(shown, 0u);
  EXPECT_LT(shown, 40u);
  HDC dc = GetDC(nullptr);
  SIZE all, more;
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  GetTextExtentPoint32(dc, field.text().c_str(), static_cast<int32_t>(shown), &all);
  // Measures one digit more than the field took, to show that typing stopped at the last digit
  // that fits and not earlier.
  GetTextExtentPoint32(dc, u"0123456789012345678901234567890123456789", static_cast<int32_t>(shown) + 1, &more);
  ReleaseDC(nullptr, dc);
  // Strictly less, not equal: the text must leave a pixel for the caret after the last digit.
  EXPECT_LT(all.cx, 38 - 4) << "what it took fits";
  EXPECT_GE(more.cx, 38 - 4) << "one more would not";
  EditFixture box(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, Rect{4, 30, 124, 80});
  box.type(u"1\r2\r3\r4\r5\r6\r7\r8");
  // The box is 50 pixels high and has no border, so 49 remain for lines. Integer division drops a
  // line that would show only in part.
  const int32_t shownLines = (50 - 1) / tm.tmHeight;  // the text starts a pixel down
  ASSERT_GE(shownLines, 2);
  EXPECT_EQ(SendMessage(box.edit, EM_GETLINECOUNT, 0, 0), shownLines) << "no more lines than it shows";
}

// Both results of EM_GETSEL are checked, the packed word and the two values written through the
// pointers, for selections given in order, reversed, with -1 and past the end.
TEST(WsysEdit, SelectionWordPacksStartLowAndEndHighAndFillsThePointers) {
  EditFixture f(kField, Rect{4, 4, 124, 24}, u"0123456789");
  struct Case {
    int32_t start, end;
    // In ten characters, an end of -1 means the end of the text, so 3,-1 gives 3 to 10. A start of
    // -1 drops the selection and leaves the caret where it was. 20,30 is cut to 10,10.
    DWORD expectStart, expectEnd;
  } cases[] = {{2, 5, 2, 5}, {5, 2, 2, 5}, {3, -1, 3, 10}, {-1, 0, 2, 2}, {20, 30, 10, 10}};
  for (const Case& c : cases) {
    if (c.start == -1) f.select(4, 2);  // the caret at 2, where dropping the selection leaves it
    f.select(c.start, c.end);
    // 99 is none of the expected values, so a pointer that was not written through shows up as a
    // failure.
    DWORD start = 99, end = 99;
    const auto word = static_cast<uint32_t>(SendMessage(f.edit, EM_GETSEL, reinterpret_cast<uintptr_t>(&start),
                                                        static_cast<LPARAM>(reinterpret_cast<uintptr_t>(&end))));
    EXPECT_EQ(word, c.expectEnd << 16 | c.expectStart) << c.start << "," << c.end;
    EXPECT_EQ(start, c.expectStart);
    EXPECT_EQ(end, c.expectEnd);
  }
  // The last row left the caret at 10, so the word must still be right when both pointers are
  // null.
  EXPECT_EQ(SendMessage(f.edit, EM_GETSEL, 0, 0), MAKELPARAM(10, 10)) << "no pointers given";
}

// The steps build on one another: the limit of 8 shapes the replacement, and lifting it later
// makes room for the ninth character typed at the end.
TEST(WsysEdit, ReplaceSelLimitPasswordAndReadOnlyMessages) {
  EditFixture f(kField | ES_PASSWORD, Rect{4, 4, 124, 24}, u"secret");
  EXPECT_EQ(SendMessage(f.edit, EM_GETLIMITTEXT, 0, 0), 30000);
  EXPECT_EQ(SendMessage(f.edit, EM_GETPASSWORDCHAR, 0, 0), u'*');
  SendMessage(f.edit, EM_SETPASSWORDCHAR, 0, 0);
  EXPECT_EQ(SendMessage(f.edit, EM_GETPASSWORDCHAR, 0, 0), 0);
  EXPECT_EQ(GetWindowLong(f.edit, GWL_STYLE) & ES_PASSWORD, 0u) << "0 shows the text";
  SendMessage(f.edit, EM_LIMITTEXT, 8, 0);
  EXPECT_EQ(SendMessage(f.edit, EM_GETLIMITTEXT, 0, 0), 8);
  // Selects "cr" in "secret". Four characters stay, so a limit of 8 leaves room for four of the
  // six inserted: "ABCD", with the caret at 2 + 4 = 6.
  f.select(2, 4);
  // Drops what was logged while the control was set up, so that the count of two below belongs to
  // the replacement alone.
  f.log.clear();
  SendMessage(f.edit, EM_REPLACESEL, 1, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(u"ABCDEF")));
  EXPECT_EQ(f.text(), u"seABCDet") << "cut to the limit";
  EXPECT_EQ(f.caret(), 6);
  auto notes = f.log.of(f.top, {WM_COMMAND});
  ASSERT_EQ(notes.size(), 2u);
  // The order is part of the check: EN_UPDATE comes before EN_CHANGE. The low word is the
  // control's id and the high word the notification.
  EXPECT_EQ(notes[0].wParam, static_cast<WPARAM>(MAKELPARAM(7, EN_UPDATE)));
  EXPECT_EQ(notes[1].wParam, static_cast<WPARAM>(MAKELPARAM(7, EN_CHANGE)));
  EXPECT_EQ(notes[1].lParam, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(f.edit)));
  SendMessage(f.edit, EM_LIMITTEXT, 0, 0);
  EXPECT_EQ(static_cast<uint32_t>(SendMessage(f.edit, EM_GETLIMITTEXT, 0, 0)), kEditLargestSingleLineLimit);
  SendMessage(f.edit, EM_SETREADONLY, 1, 0);
  EXPECT_NE(GetWindowLong(f.edit, GWL_STYLE) & ES_READONLY, 0u);
  f.type(u"x");
  EXPECT_EQ(f.text(), u"seABCDet");
  SendMessage(f.edit, EM_SETREADONLY, 0, 0);
  // The refused character did not move the caret, so this one goes in at 6, between "seABCD" and
  // "et".
  f.type(u"x");
  EXPECT_EQ(f.text(), u"seABCDxet");
}

// The low word of lParam holds the modifiers and the high word the key. MOD_KEYUP marks the
// release, which must not count as a second press.
TEST(WsysEdit, BackHotKeyDeletesLeftOfTheCaretOrTheSelection) {
  EditFixture f(kField, Rect{4, 4, 124, 24}, u"abcd");
  f.select(3, 3);
  SendMessage(f.edit, WM_HOTKEY, 0, MAKELPARAM(0, vk::kEscape));
  EXPECT_EQ(f.text(), u"abd");
  SendMessage(f.edit, WM_HOTKEY, 0, MAKELPARAM(MOD_KEYUP, vk::kEscape));
  EXPECT_EQ(f.text(), u"abd") << "the release deletes nothing";
  f.select(0, 2);
  SendMessage(f.edit, WM_HOTKEY, 0, MAKELPARAM(0, vk::kEscape));
  EXPECT_EQ(f.text(), u"d");
  SendMessage(f.edit, WM_HOTKEY, 0, MAKELPARAM(0, vk::kF1));
  EXPECT_EQ(f.text(), u"d") << "other hot keys are not the control's";
}

// Without Shift, an arrow on a selection drops it at that side instead of moving on from the
// caret: with 0 to 2 selected, Left gives 0 and not 1. With 0 to 5 selected, Right gives 5.
TEST(WsysEdit, CaretKeysInASingleLineField) {
  EditFixture f(kField, Rect{4, 4, 124, 24}, u"hello");
  f.select(2, 2);
  struct Step {
    int32_t key;
    bool shift;
    uint32_t selection;  // end << 16 | start
  } steps[] = {
      {vk::kRight, false, 3 * 0x10001u}, {vk::kLeft, false, 2 * 0x10001u}, {VK_END, false, 5 * 0x10001u},
      {VK_HOME, false, 0},               {vk::kRight, true, 1u << 16},     {vk::kRight, true, 2u << 16},
      {vk::kLeft, false, 0},             {VK_END, true, 5u << 16},          {vk::kRight, false, 5 * 0x10001u},
      {vk::kLeft, false, 4 * 0x10001u},
  };
  for (const Step& s : steps) {
    f.shift(s.shift);
    f.key(s.key);
    EXPECT_EQ(f.selection(), s.selection) << "key " << s.key << (s.shift ? " with Shift" : "");
  }
  f.shift(false);
  // A result other than 1 tells the sender that the key was not used, so a single-line field
  // leaves Up to others.
  EXPECT_NE(SendMessage(f.edit, WM_KEYDOWN, vk::kUp, 1), 1);
  EXPECT_EQ(f.caret(), 4) << "UP is not the field's";
  EXPECT_EQ(SendMessage(f.edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);
}

// The lines start at 0, 6 and 12, since each break takes two positions. Down from 3 gives 6 + 3 =
// 9; the last line has only two characters, so the next Down stops at its end, 14. Up then gives 6
// + 2 = 8: the column is the one the caret now has, not the earlier 3. Left from 6 crosses the
// whole break to 4.
TEST(WsysEdit, CaretKeysInAMultiLineBoxStepOverLineBreaksAndKeepTheColumn) {
  EditFixture f(kBox | WS_BORDER, Rect{4, 4, 124, 80}, u"abcd\r\nabcd\r\nab");
  f.select(3, 3);
  struct Step {
    int32_t key;
    int32_t caret;
  } steps[] = {{vk::kDown, 9}, {vk::kDown, 14}, {vk::kDown, 14}, {vk::kUp, 8}, {vk::kRight, 9},
               {vk::kLeft, 8}, {VK_HOME, 6},    {vk::kLeft, 4},  {vk::kRight, 6}, {VK_END, 10}};
  for (const Step& s : steps) {
    f.key(s.key);
    EXPECT_EQ(f.caret(), s.caret) << "key " << s.key;
  }
  EXPECT_EQ(SendMessage(f.edit, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_NE(SendMessage(f.edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);
}

TEST(WsysEdit, WordWrapBreaksAtSpacesAndInsideLongWordsAndTheBoxScrollsToTheCaret) {
  // The word is measured together with its space, so the box can be sized in whole words whatever
  // the font's widths are.
  SIZE word;
  {
    HDC dc = GetDC(nullptr);
    GetTextExtentPoint32(dc, u"wwww ", 5, &word);
    ReleaseDC(nullptr, dc);
  }
  // Room for two words: the margins (2 + 2), the border (1 + 1) and a pixel for the caret beside them.
  EditFixture f(kBox | WS_BORDER, Rect{4, 4, 4 + 2 * word.cx + 7, 64});
  f.setText(u"wwww wwww wwww wwww wwww");
  // Five words at two to a line make lines of 2, 2 and 1.
  EXPECT_EQ(SendMessage(f.edit, EM_GETLINECOUNT, 0, 0), 3);
  f.setText(u"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww");
  EXPECT_GE(SendMessage(f.edit, EM_GETLINECOUNT, 0, 0), 3) << "a long word is broken";
  f.setText(u"");
  // An empty text still counts as one line.
  EXPECT_EQ(SendMessage(f.edit, EM_GETLINECOUNT, 0, 0), 1);
  // Nine digits and eight breaks of two characters make 9 + 16 = 25, the caret position expected
  // below.
  f.type(u"1\r2\r3\r4\r5\r6\r7\r8\r9");
  EXPECT_EQ(SendMessage(f.edit, EM_GETLINECOUNT, 0, 0), 9);
  // The caret's line is the last one shown: the pen on the last shown line finds it.
  RECT client;
  GetClientRect(f.edit, &client);
  // x = 30 lies right of the single digit on the line, so the press lands at the line's end. Each
  // press is followed by a release, or the next one would begin inside a drag.
  SendMessage(f.edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, client.bottom - 8));
  SendMessage(f.edit, WM_LBUTTONUP, 0, MAKELPARAM(30, client.bottom - 8));
  EXPECT_EQ(f.caret(), 25) << "the end of line 9, scrolled into view";
  SendMessage(f.edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 2));
  SendMessage(f.edit, WM_LBUTTONUP, 0, MAKELPARAM(1, 2));
  EXPECT_LT(f.caret(), 25);
  EXPECT_GT(f.caret(), 0) << "the first line shown is not the text's first";
  EXPECT_EQ(GetFocus(), f.edit) << "the pen gives the focus";
}

// The bar works in lines: nine lines give a range of 0 to 8, and with page lines in view the last
// position is 9 - page.
TEST(WsysEdit, AScrollBarFollowsTheLinesAndScrollsTheBox) {
  EditFixture f(kBox | WS_BORDER | WS_VSCROLL, Rect{4, 4, 124, 64});
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  EXPECT_EQ(GetWindowLong(f.edit, GWL_STYLE) & WS_VSCROLL, 0u) << "hidden while everything shows";
  f.type(u"1\r2\r3\r4\r5\r6\r7\r8\r9");
  ASSERT_NE(GetWindowLong(f.edit, GWL_STYLE) & WS_VSCROLL, 0u);
  ASSERT_TRUE(GetScrollInfo(f.edit, SB_VERT, &info));
  EXPECT_EQ(info.nMax, 8);
  const auto page = static_cast<int32_t>(info.nPage);
  // Keeps 1 + page from passing the last position, 9 - page, so the page-down row needs no
  // clamping. With a page of 4 the steps give 0, 1, 5, 5, 4, 0.
  ASSERT_LE(page, 4);
  EXPECT_EQ(info.nPos, 9 - page) << "the caret's line is the last shown";
  struct Step {
    UINT request;
    int32_t pos;
  } steps[] = {{SB_TOP, 0},         {SB_LINEDOWN, 1}, {SB_PAGEDOWN, 1 + page},
               {SB_BOTTOM, 9 - page}, {SB_LINEUP, 8 - page}, {SB_PAGEUP, std::max(0, 8 - 2 * page)}};
  for (const Step& s : steps) {
    SendMessage(f.edit, WM_VSCROLL, s.request, 0);
    EXPECT_EQ(GetScrollPos(f.edit, SB_VERT), s.pos) << "request " << s.request;
  }
  f.type(u"0");
  EXPECT_EQ(GetScrollPos(f.edit, SB_VERT), 9 - page) << "typing brings the caret back into sight";
}

// The press sets the fixed end of the selection and takes the capture, moves carry the other end,
// and the release gives the capture back.
TEST(WsysEdit, PenPlacesTheCaretAndDragSelects) {
  EditFixture f(kField, Rect{4, 4, 124, 24}, u"abcdef");
  HDC dc = GetDC(f.edit);
  SIZE three;
  GetTextExtentPoint32(dc, u"abc", 3, &three);
  ReleaseDC(f.edit, dc);
  const int32_t x = 2 + three.cx;  // the text starts 2 pixels in
  // One pixel right of the edge between "c" and "d" is still nearest to that edge, so the caret
  // goes to 3.
  SendMessage(f.edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x + 1, 8));
  EXPECT_EQ(f.caret(), 3);
  EXPECT_EQ(GetCapture(), f.edit);
  SendMessage(f.edit, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(0, 8));
  SendMessage(f.edit, WM_LBUTTONUP, 0, MAKELPARAM(0, 8));
  EXPECT_EQ(f.selection(), 3u << 16) << "from 0 to 3";
  EXPECT_EQ(GetCapture(), nullptr);
  // 200 is outside the field, which is possible because the message is sent directly; the position
  // is held to the end of the text.
  SendMessage(f.edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 8));
  SendMessage(f.edit, WM_LBUTTONUP, 0, MAKELPARAM(200, 8));
  EXPECT_EQ(f.selection(), 6 * 0x10001u) << "past the text: its end";
}

// Runs the whole path: a second thread feeds the sink as the front end would, and this thread then
// takes the queued input in pump(). The text goes "hi1", "hi", "hi!", then Left and Delete take
// the "!" away, the pen puts the caret at 0, and ">" goes in front.
TEST(WsysEdit, KeysScriptCharactersAndPenFromTheFrontEndReachTheField) {
  installWindowInput();
  EditFixture f(kField, Rect{4, 4, 124, 24});
  SetFocus(f.edit);
  POINT origin{0, 0};
  // The sink takes the pen in screen coordinates, so the client origin has to be added.
  ClientToScreen(f.edit, &origin);
  auto press = [](InputSink& sink, int32_t key) {
    sink.key(key, true);
    sink.key(key, false);
  };
  std::thread frontEnd([&] {
    InputSink& sink = *inputSink();
    press(sink, 'H');
    press(sink, 'I');
    press(sink, vk::k0 + 1);
    press(sink, vk::kBack);  // takes the 1 back
    sink.character(u'!');
    press(sink, vk::kLeft);
    press(sink, VK_DELETE);  // one character for one press
    sink.pen(PenAction::kDown, origin.x + 1, origin.y + 5);
    sink.pen(PenAction::kUp, origin.x + 1, origin.y + 5);
    sink.character(u'>');
  });
  // Joining first means that all the input has been handed over before pumping starts, and the
  // result does not depend on timing.
  frontEnd.join();
  pump();
  EXPECT_EQ(f.text(), u">hi");
  EXPECT_EQ(f.caret(), 1);
}

// The pixel colour of the screen at (x, y).
COLORREF screenPixel(int32_t x, int32_t y) {
  Framebuffer& fb = Framebuffer::screen();
  // The lock is taken for each pixel, since the framebuffer is shared; callers must not hold it
  // already.
  std::lock_guard<std::mutex> held(fb.lock());
  return rgbFrom565(fb.pixels()[y * fb.width() + x]);
}

TEST(WsysEdit, FieldScrollsSidewaysToKeepTheCaretInSight) {
  // A blinking caret could be in its hidden half when the pixels are read, so it is kept steady.
  setEditCaretBlinks(false);
  EditFixture f(kField, Rect{4, 4, 64, 24});
  SetFocus(f.edit);
  f.type(u"0123456789abcdefghij");
  pump();
  // The caret: the one column in the text colour from the top of the text's cell to its bottom.
  TEXTMETRIC tm;
  {
    HDC dc = GetDC(nullptr);
    GetTextMetrics(dc, &tm);
    ReleaseDC(nullptr, dc);
  }
  // Finds the caret by its look: the first client column that is black over the full height of the
  // text's cell. Gives -1 if there is none, so a missing caret fails the checks instead of
  // matching a position.
  auto caretColumn = [&] {
    RECT client;
    GetClientRect(f.edit, &client);
    POINT o{0, 0};
    ClientToScreen(f.edit, &o);
    const int32_t top = (client.bottom - tm.tmHeight) / 2;
    for (int32_t x = 0; x < client.right; ++x) {
      bool full = true;
      for (int32_t y = top; y < top + tm.tmHeight && full; ++y) full = screenPixel(o.x + x, o.y + y) == 0;
      if (full) return x;
    }
    return -1;
  };
  const int32_t end = caretColumn();
  EXPECT_GT(end, 2);
  EXPECT_LT(end, 58);
  f.key(VK_HOME);
  pump();
  EXPECT_EQ(caretColumn(), 2) << "back at the start, the text is not scrolled";
  f.key(VK_END);
  pump();
  RECT client;
  GetClientRect(f.edit, &client);
  const int32_t textWidth = client.right - 4;  // inside the 2-pixel margins
  // With a client width of 58 the text has 54 pixels, so the caret is expected at 2 + 54 - 18 =
  // 38.
  EXPECT_EQ(caretColumn(), 2 + textWidth - textWidth / 3) << "a jump to the end leaves a third of the field beyond the caret";
}

// The timer message is sent by hand, so each half of the blink is reached without waiting for real
// time.
TEST(WsysEdit, BlinkingCaretTurnsOffAndOnWithItsTimer) {
  setEditCaretBlinks(true);
  EditFixture f(kField, Rect{4, 4, 64, 24});
  SetFocus(f.edit);
  pump();
  POINT o{0, 0};
  ClientToScreen(f.edit, &o);
  // In an empty field the caret stands at the left margin, 2 pixels in; 9 pixels down is within
  // its height.
  const int32_t x = o.x + 2, y = o.y + 9;
  EXPECT_EQ(screenPixel(x, y), 0u) << "shown";
  SendMessage(f.edit, WM_TIMER, 0xED17, 0);
  pump();
  EXPECT_NE(screenPixel(x, y), 0u) << "hidden";
  SendMessage(f.edit, WM_TIMER, 0xED17, 0);
  pump();
  EXPECT_EQ(screenPixel(x, y), 0u);
  SetFocus(nullptr);
  pump();
  EXPECT_NE(screenPixel(x, y), 0u) << "no caret without the focus";
  // The setting outlives the fixture, so it is switched off again for tests that read pixels.
  setEditCaretBlinks(false);
}

// A file that cannot be opened gives an empty vector, which is left for the decoder to report.
std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(WsysEdit, ShotOfAScrolledFieldAWrappedBoxAndAMaskedBoxEqualsTheGolden) {
  setEditCaretBlinks(false);
  constexpr int32_t kWidth = 150, kHeight = 130;
  // The parent paints its whole client area in one colour, so that the pixels between the controls
  // are fixed too. Other messages are passed on with nullopt.
  Behaviour white{nullptr, [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                    if (msg != WM_PAINT) return std::nullopt;
                    PAINTSTRUCT ps;
                    HDC dc = BeginPaint(hwnd, &ps);
                    RECT r;
                    GetClientRect(hwnd, &r);
                    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
                    EndPaint(hwnd, &ps);
                    return 0;
                  }};
  HWND top = makeWindow(&white, Rect{0, 0, kWidth, kHeight});
  auto make = [&](DWORD style, Rect r, LPCWSTR text) {
    return CreateWindow(WC_EDIT, text, style, r.left, r.top, r.width(), r.height(), top, nullptr, nullptr, nullptr);
  };
  HWND field = make(kField, Rect{4, 4, 100, 24}, u"");
  HWND box = make(kBox | WS_BORDER | WS_VSCROLL, Rect{4, 30, 146, 96},
                  u"A multi-line box wraps its words at spaces.\r\nA new line\r\nand more lines\r\nto scroll.");
  HWND masked = make(kField | ES_PASSWORD, Rect{4, 102, 100, 122}, u"secret");
  SetFocus(field);
  for (char16_t c : std::u16string(u"a field scrolled to its end")) SendMessage(field, WM_CHAR, c, 1);
  for (int i = 0; i < 2; ++i) SendMessage(field, WM_KEYDOWN, vk::kLeft, 1);  // the caret before "nd"
  // Selects "multi" while the focus stays in the field, so the shot also fixes how a selection
  // looks in a box without the focus.
  SendMessage(box, EM_SETSEL, 2, 7);
  (void)masked;
  pump();
  std::vector<uint8_t> png;
  {
    Framebuffer& fb = Framebuffer::screen();
    std::lock_guard<std::mutex> held(fb.lock());
    ASSERT_GE(fb.width(), kWidth);
    // Cuts the top left 150 x 130 out of the screen. The framebuffer's own width is passed as the
    // row stride, because its rows may be longer than the shot's.
    png = encodePNG565(fb.pixels(), kWidth, kHeight, fb.width());
  }
  // Written before the comparison, so that a run that fails still leaves its picture to look at.
  if (const char* keep = std::getenv("VYLO_SHOT_DIR")) {
    std::ofstream(std::string(keep) + "/edit.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  // Both pictures are decoded and compared as pixels, so a different compression of the same image
  // does not fail the test.
  const wsys::testing::DecodedPNG got = wsys::testing::decodePNG(png);
  const wsys::testing::DecodedPNG golden = wsys::testing::decodePNG(fileBytes(VYLO_WSYS_FIXTURES "/edit.png"));
  ASSERT_EQ(golden.error, "");
  ASSERT_EQ(got.width, golden.width);
  ASSERT_EQ(got.height, golden.height);
  // Three bytes make a pixel. At a width of 150, byte 903 is pixel 301, reported as x=1, y=2.
  // Stopping at the first difference keeps the output short.
  for (size_t i = 0; i < got.rgb.size(); i += 3) {
    const size_t pixel = i / 3;
    ASSERT_TRUE(std::equal(&got.rgb[i], &got.rgb[i] + 3, &golden.rgb[i]))
        << "first difference at x=" << pixel % got.width << " y=" << pixel / got.width;
  }
  DestroyWindow(top);
}

}  // namespace
}  // namespace vylo::testing
