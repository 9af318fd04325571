// DateFields and Gauges in the headless form window, made from real Java
// objects (fields set directly) through the form natives; the user's keys
// and pen sent to the item windows, the values read back from the upcalls in
// the window's trace and the text the picker shows. This thread plays the VM.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "classes/class_registry.h"
#include "generated/rom_layout.h"
#include "native/form/form_window.h"
#include "native/form/item_manager.h"
#include "native/form/items/native_date_field.h"
#include "native/form/items/native_gauge.h"
#include "native/form/native_form.h"
#include "native/form/pending_statics.h"
#include "tests/unit/form_window_fixture.h"
#include "native/ui/main_window.h"
#include "platform/wsys/controls.h"
#include "platform/wsys/edit_control.h"
#include "platform/wsys/input.h"
#include "platform/wsys/message.h"
#include "vm/heap.h"
#include "layout/object_layout.h"
#include "vm/vm_start.h"

using vylo::ObjectHeader;

extern "C" {
// Checks how dates and gauge values travel from Java objects into native form items and back,
// first with plain tables for the conversion functions, then through a running form window. A
// window test shows a form or an alert, adds items through the create natives, drives them by
// native id, and compares the traced upcalls with strings built by dateUpcall and gaugeUpcall.
// Reading the trace uses its lines up, so leftovers from one step would show in the next. Helpers
// that feed input or commit call idle() before the trace is read, while messages sent straight to
// an item window are checked at once.
void OPL_form_showForm(ObjectHeader*);
void OPL_form_showAlert(ObjectHeader*);
void OPL_form_removeCurrent(ObjectHeader*);
}

namespace {

using namespace vylo::wsys;
using namespace vylo::form;
namespace layout = vylo::romlayout;
using namespace vylo::test_form;
using vylo::platform::millisOfSystemTime;
using vylo::platform::systemTimeOfMillis;
using vylo::platform::SYSTEMTIME;

constexpr int64_t kNewYear2000 = 946684800000LL;           // 2000-01-01 00:00 UTC
constexpr int64_t kAfternoon2000 = kNewYear2000 + 49507000;  // 13:45:07 that day
constexpr int64_t kFirstMillis = -11644473600000LL;          // 1601-01-01 00:00:00.000
constexpr int64_t kLastMillis = 910670515199999LL;           // 30827-12-31 23:59:59.999

// ------------------------------------------------------------ the tables

TEST(DateFieldTime, MillisecondsAreCalendarFieldsWithoutAZone) {
  // The two counts are equal for a date the picker can hold; for one outside its range, back is
  // the nearer limit instead of millis.
  struct Case {
    int64_t millis;
    SYSTEMTIME fields;  // year, month, day of week, day, hour, minute, second, ms
    int64_t back;       // what the fields give back
  };
  // The row for -1 needs rounding towards the past: one millisecond before the epoch is
  // 23:59:59.999 on the day before, not a negative time on 1 January 1970.
  const Case cases[] = {
      {0, {1970, 1, 4, 1, 0, 0, 0, 0}, 0},
      {-1, {1969, 12, 3, 31, 23, 59, 59, 999}, -1},
      {kAfternoon2000, {2000, 1, 6, 1, 13, 45, 7, 0}, kAfternoon2000},
      {951782400000LL, {2000, 2, 2, 29, 0, 0, 0, 0}, 951782400000LL},  // a leap day
      {kFirstMillis, {1601, 1, 1, 1, 0, 0, 0, 0}, kFirstMillis},
      {kLastMillis, {30827, 12, 5, 31, 23, 59, 59, 999}, kLastMillis},
      // Beyond what the picker holds: clamped, no overflow of the count.
      {std::numeric_limits<int64_t>::min(), {1601, 1, 1, 1, 0, 0, 0, 0}, kFirstMillis},
      {kFirstMillis - 1, {1601, 1, 1, 1, 0, 0, 0, 0}, kFirstMillis},
      {std::numeric_limits<int64_t>::max(), {30827, 12, 5, 31, 23, 59, 59, 999}, kLastMillis},
  };
  for (const Case& c : cases) {
    const SYSTEMTIME t = systemTimeOfMillis(c.millis);
    const SYSTEMTIME& w = c.fields;
    // Both sides go into vectors so that a failure prints the whole set of fields, with the input
    // count after it.
    EXPECT_EQ((std::vector<int>{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds}),
              (std::vector<int>{w.wYear, w.wMonth, w.wDay, w.wHour, w.wMinute, w.wSecond, w.wMilliseconds}))
        << c.millis;
    EXPECT_EQ(millisOfSystemTime(t), c.back) << c.millis;
  }
  // The 0 for a date that doesn't exist is also the count of 1970-01-01, so a caller can't tell
  // the two apart by the result alone.
  const SYSTEMTIME february30{2001, 2, 0, 30, 0, 0, 0, 0};
  EXPECT_EQ(millisOfSystemTime(february30), 0) << "fields out of range give 0";
}

// The quoted parts of a format are literal separators; a single d, M or H gives no leading zero,
// which is why later tests expect 1-1-2000 and 0:00:00. A number that is no mode gives a null
// pointer, not an empty format.
TEST(DateFieldTime, FormatsByMode) {
  EXPECT_EQ(std::u16string(dateFormatOfMode(kDateMode)), u"d'-'M'-'yyyy");
  EXPECT_EQ(std::u16string(dateFormatOfMode(kTimeMode)), u"H':'mm':'ss");
  EXPECT_EQ(std::u16string(dateFormatOfMode(kDateTimeMode)), u"d'-'M'-'yyyy' 'H':'mm':'ss");
  EXPECT_EQ(dateFormatOfMode(0), nullptr);
  EXPECT_EQ(dateFormatOfMode(4), nullptr);
}

// The value is max times the pen's distance from the left edge, divided by the bar's width and
// rounded down.
TEST(GaugePen, ValueAtWorksInSixtyFourBits) {
  struct Case {
    int32_t max, x, left, right, value;
  };
  // For max 10 and x 159 on a bar of 160 pixels, 1590 / 160 is 9.9 and gives 9, so the last pixel
  // stays just below the maximum. With left and right both 5 the width is 0, and the result must
  // be 0 without a division.
  const Case cases[] = {
      {10, 0, 0, 160, 0},
      {10, 80, 0, 160, 5},
      {10, 159, 0, 160, 9},
      {100000, 159, 0, 160, 99375},
      {2147483647, 159, 0, 160, 2134061874},  // max x 159 overflows 32 bits
      {2147483647, 5, 5, 5, 0},               // an empty bar
  };
  for (const Case& c : cases) EXPECT_EQ(gaugeValueAt(c.max, c.x, c.left, c.right), c.value) << c.max << " " << c.x;
}

// ------------------------------------------------------- the form window

template <typename T>
T& field(ObjectHeader* object, int offset) {
  // Gives direct access to the bytes at the offset, with no check of type or range. T must have
  // the width of the Java field, as with uint8_t for the gauge's boolean, or the write spills into
  // the neighbouring field.
  return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(object) + offset);
}


// The natives and upcalls carry a Java long as two 32-bit halves. The shift keeps the sign in the
// high half, so -1 becomes -1 and -1.
int32_t highOf(int64_t millis) { return static_cast<int32_t>(millis >> 32); }
// The low half is a plain bit pattern and may be negative for a positive date: the largest long
// splits into 2147483647 and -1.
int32_t lowOf(int64_t millis) { return static_cast<int32_t>(millis); }

class FormDateGaugeTest : public FormWindowFixture {
 protected:
  FormDateGaugeTest() : FormWindowFixture("form-date-gauge") {}
  // The date and gauge upcalls (14 and 15) traced since the last call.
  Lines upcalls() { return freshTraceLines({"upcall 14 ", "upcall 15 "}); }
  // Returns every date or gauge upcall not read before, not just those of this id, so an expected
  // empty result also proves that no other item posted one.
  Lines commit(int32_t id) {
    NativeForm_commitItem(id);
    idle();
    return upcalls();
  }
  // Must match the trace line exactly, high half before low half: id 7 with the epoch gives
  // "upcall 14 date 7 0 0".
  static std::string dateUpcall(int32_t id, int64_t millis) {
    return "upcall 14 date " + std::to_string(id) + " " + std::to_string(highOf(millis)) + " " +
           std::to_string(lowOf(millis));
  }
  static std::string gaugeUpcall(int32_t id, int32_t value) {
    return "upcall 15 gaugeValue " + std::to_string(id) + " " + std::to_string(value);
  }
  // Characters go to whichever window has the focus, so a test first scrolls to the item it wants
  // to type into.
  void type(const std::u16string& chars) {
    for (char16_t c : chars) inputSink()->character(c);
    idle();
  }
  // Sends a press and its release, so one call is one complete tap; a test that needs a held key
  // calls the sink itself.
  void tapKey(int32_t key) {
    inputSink()->key(key, true);
    inputSink()->key(key, false);
    idle();
  }

  // Only allocates the object. What a native is to read from it has to be written by the caller,
  // as the helpers below do.
  static ObjectHeader* make(const char* className) {
    ObjectHeader* o = vylo::Heap::newObjectOrNull(vylo::ClassRegistry::findByName(className, true));
    EXPECT_NE(o, nullptr) << className;
    return o;
  }
  static ObjectHeader* lcdui(const char* simpleName) {
    return make((std::string("javax.microedition.lcdui.") + simpleName).c_str());
  }
  // The list gets a real element array with room for two entries but no entries, so code that
  // walks the commands finds a valid, empty list.
  static ObjectHeader* emptyList() {
    ObjectHeader* l = make("com.vylo.util.ObjectList");
    vylo::ArrayObject* a = vylo::Heap::newArrayOrNull(2, vylo::KnownClass::ObjectArray);
    field<ObjectHeader*>(l, layout::ObjectList::field_elements) = &a->header;
    return l;
  }
  // Sets the command list for every kind of item, so the DateField and Gauge helpers add only
  // their own fields.
  static ObjectHeader* item(const char* simpleName) {
    ObjectHeader* i = lcdui(simpleName);
    field<ObjectHeader*>(i, layout::Item::field_commands) = emptyList();
    return i;
  }
  // Takes away whatever the previous test left current before showing a new Form, so each test
  // starts with a form that has no items.
  void showForm() {
    OPL_form_removeCurrent(nullptr);
    ObjectHeader* form = lcdui("Form");
    field<ObjectHeader*>(form, layout::Displayable::field_commands) = emptyList();
    OPL_form_showForm(form);
    idle();
  }
  // A DateField created with the date's milliseconds, or none; appended.
  int32_t addDateField(int32_t mode, const int64_t* date) {
    ObjectHeader* f = item("DateField");
    field<int32_t>(f, layout::DateField::field_mode) = mode;
    // The date isn't written into the object but handed over through these fixture members, so
    // they must be set before the create call. Without a date the halves are cleared too, and
    // nothing from an earlier field carries over.
    hasDate_ = date != nullptr ? 1 : 0;
    dateHigh_ = date != nullptr ? highOf(*date) : 0;
    dateLow_ = date != nullptr ? lowOf(*date) : 0;
    const int32_t id = NativeForm_createDateField(f);
    EXPECT_NE(id, 0);
    idle();
    return id;
  }
  // For an indefinite gauge, max is kGaugeIndefinite and value is one of the state constants
  // rather than a position.
  static ObjectHeader* gaugeObject(bool interactive, int32_t max, int32_t value) {
    ObjectHeader* g = item("Gauge");
    field<uint8_t>(g, layout::Gauge::field_interactive) = interactive ? 1 : 0;
    field<int32_t>(g, layout::Gauge::field_maxValue) = max;
    field<int32_t>(g, layout::Gauge::field_value) = value;
    return g;
  }
  int32_t addGauge(bool interactive, int32_t max, int32_t value) {
    const int32_t id = NativeForm_createGauge(gaugeObject(interactive, max, value));
    EXPECT_NE(id, 0);
    idle();
    // Drops any upcalls traced while the gauge was being added, so the test's first upcalls()
    // shows only what its own input caused.
    upcalls();
    return id;
  }

  // The id must belong to a live item, since the lookup's result is used without a check.
  static HWND windowOf(int32_t id) { return itemOfNativeId(static_cast<uint32_t>(id))->GetItemWindow(); }
  // Only for ids from addGauge: for another kind of item the cast gives null, and this
  // dereferences it.
  static NativeGauge& gauge(int32_t id) { return *dynamic_cast<NativeGauge*>(itemOfNativeId(static_cast<uint32_t>(id))); }
  // Asks the window for its text as any program would, so it sees what the user sees. The buffer
  // holds 63 characters and a terminator; the longest text expected here, 31-12-30827 23:59:59,
  // has 20.
  static std::u16string shown(int32_t id) {
    char16_t buffer[64] = {};
    SendMessage(windowOf(id), WM_GETTEXT, 64, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(buffer)));
    return buffer;
  }
  // The rectangle is in the form's coordinates, so the positions of two items can be compared
  // directly.
  static RECT rectOf(int32_t id) { return formWindow()._itemManager->RectInForm(windowOf(id)); }
  // Goes straight to the item window, past the input sink and the focus, and returns the window's
  // own answer. This is how a test sets a repeat count or reads the bar's range and position.
  static LRESULT send(int32_t id, UINT msg, WPARAM wParam, LPARAM lParam) {
    return SendMessage(windowOf(id), msg, wParam, lParam);
  }
  // Counts the gauges in the item manager's list, so a gauge retired to the pool no longer counts.
  static int32_t gaugesShown() {
    int32_t n = 0;
    for (NativeItem* i : formWindow()._itemManager->items)
      if (dynamic_cast<NativeGauge*>(i) != nullptr) n++;
    return n;
  }

};

// -------------------------------------------------------------- DateField

TEST_F(FormDateGaugeTest, EachModeShowsItsFormatAndNoDateThePlaceholder) {
  showForm();
  const int32_t date = addDateField(kDateMode, &kAfternoon2000);
  const int32_t time = addDateField(kTimeMode, &kAfternoon2000);
  const int32_t both = addDateField(kDateTimeMode, &kAfternoon2000);
  const int32_t none = addDateField(kDateTimeMode, nullptr);
  EXPECT_EQ(shown(date), u"1-1-2000");
  EXPECT_EQ(shown(time), u"13:45:07");
  EXPECT_EQ(shown(both), u"1-1-2000 13:45:07");
  EXPECT_EQ(shown(none), u"?-?-?");
  // The date-and-time field must give back the whole count, while the field showing the
  // placeholder must stay silent even when told to commit.
  EXPECT_EQ(commit(both), Lines{dateUpcall(both, kAfternoon2000)});
  EXPECT_EQ(commit(none), Lines{});
}

// 0 is 1970-01-01 00:00:00 whatever the zone, and comes back as 0.
TEST_F(FormDateGaugeTest, SetDateZeroShowsTheEpochAndCommitsZero) {
  showForm();
  const int32_t id = addDateField(kDateTimeMode, nullptr);
  // The last argument says whether there is a date at all. It is what separates the epoch, whose
  // halves are both 0, from no date.
  NativeForm_dateFieldSetDate(id, 0, 0, 1);
  EXPECT_EQ(shown(id), u"1-1-1970 0:00:00");
  EXPECT_EQ(commit(id), Lines{dateUpcall(id, 0)});
}

TEST_F(FormDateGaugeTest, DatesBeyondThePickerAreClamped) {
  showForm();
  const int32_t id = addDateField(kDateTimeMode, nullptr);
  const int64_t longMin = std::numeric_limits<int64_t>::min();
  const int64_t longMax = std::numeric_limits<int64_t>::max();
  NativeForm_dateFieldSetDate(id, highOf(longMin), lowOf(longMin), 1);
  EXPECT_EQ(shown(id), u"1-1-1601 0:00:00");
  // The commit returns the clamped limit, not the long that was set, so the Java side learns the
  // date that is really shown.
  EXPECT_EQ(commit(id), Lines{dateUpcall(id, kFirstMillis)});
  NativeForm_dateFieldSetDate(id, highOf(longMax), lowOf(longMax), 1);
  EXPECT_EQ(shown(id), u"31-12-30827 23:59:59");
  // The upcall carries the final 999 milliseconds, which the shown text, ending in seconds, leaves
  // out.
  EXPECT_EQ(commit(id), Lines{dateUpcall(id, kLastMillis)});
}

// Without a date nothing is committed: not when the focus crosses the
// field, not after a new mode or setDate(null) (both still without one);
// the user's first pick gives it the held time.
TEST_F(FormDateGaugeTest, AFieldWithoutADateCommitsNothingUntilTheUserPicks) {
  showForm();
  const int32_t none = addDateField(kDateMode, nullptr);
  // A second field is needed so that DOWN has somewhere to move the focus.
  addDateField(kDateMode, &kNewYear2000);
  NativeForm_scrollToItem(none);
  tapKey(vk::kDown);
  ASSERT_NE(GetFocus(), windowOf(none)) << "the focus passed on";
  EXPECT_EQ(commit(none), Lines{});

  NativeForm_dateFieldSetInputMode(none, kTimeMode, 0, 0, 0);
  EXPECT_EQ(shown(none), u"?-?-?");
  EXPECT_EQ(commit(none), Lines{});
  // Both halves hold 13:45:07 but the flag says no date, so the placeholder stays while the field
  // keeps the time for the first pick below.
  NativeForm_dateFieldSetDate(none, highOf(kAfternoon2000), lowOf(kAfternoon2000), 0);
  EXPECT_EQ(shown(none), u"?-?-?");
  EXPECT_EQ(commit(none), Lines{});

  // Brings the focus back, as the earlier DOWN moved it to the other field.
  NativeForm_scrollToItem(none);
  idle();
  // The 5 doesn't become the hour: this first key only turns the held time into a real date, so
  // the text reads 13:45:07.
  type(u"5");
  EXPECT_EQ(shown(none), u"13:45:07");
  EXPECT_EQ(upcalls(), Lines{}) << "a pick posts nothing by itself";
  EXPECT_EQ(commit(none), Lines{dateUpcall(none, kAfternoon2000)});
}

// The same mode sends the picker no format: the month the user selected
// stays selected (a new format would select the day).
TEST_F(FormDateGaugeTest, SetInputModeWithTheSameModeLeavesThePickerAlone) {
  showForm();
  const int32_t id = addDateField(kDateMode, &kNewYear2000);
  NativeForm_scrollToItem(id);
  // Moves the selection from the day to the month, a state that would be lost if the format were
  // set again.
  tapKey(vk::kRight);
  NativeForm_dateFieldSetInputMode(id, kDateMode, highOf(kNewYear2000), lowOf(kNewYear2000), 1);
  idle();
  // With the month still selected the 3 gives 1-3-2000; had the selection gone back to the day, it
  // would give 3-1-2000.
  type(u"3");
  EXPECT_EQ(shown(id), u"1-3-2000");
  NativeForm_dateFieldSetInputMode(id, kTimeMode, highOf(kAfternoon2000), lowOf(kAfternoon2000), 1);
  EXPECT_EQ(shown(id), u"13:45:07");
}

// ------------------------------------------------------------------ Gauge

// A held RIGHT's repeat count moves several steps in one message: one
// commit, and the value stops at the maximum; LEFT stops at 0.
TEST_F(FormDateGaugeTest, RepeatedArrowsStopAtTheEndsWithOneCommitEach) {
  showForm();
  const int32_t id = addGauge(true, 10, 8);
  ASSERT_EQ(GetFocus(), windowOf(id)) << "the first interactive gauge takes the focus";
  // The last argument carries the repeat count: 8 plus 5 steps would be 13, so the value stops at
  // 10 and is committed once.
  send(id, WM_KEYDOWN, vk::kRight, 5);
  EXPECT_EQ(upcalls(), Lines{gaugeUpcall(id, 10)});
  EXPECT_EQ(send(id, PBM_GETPOS, 0, 0), 10);
  // A key that leaves the value as it was must not commit, or Java would be told of a change that
  // didn't happen.
  send(id, WM_KEYDOWN, vk::kRight, 1);
  EXPECT_EQ(upcalls(), Lines{}) << "at the maximum already";
  send(id, WM_KEYDOWN, vk::kLeft, 20);
  EXPECT_EQ(upcalls(), Lines{gaugeUpcall(id, 0)});
  EXPECT_EQ(gauge(id).value, 0);

  // A key held down on the keypad: each repeat one change, one commit.
  for (int i = 0; i < 3; i++) inputSink()->key(vk::kRight, true);
  // The three presses before this have no release between them, as with a held key, and arrive as
  // separate messages, so the trace has the values 1, 2 and 3.
  inputSink()->key(vk::kRight, false);
  idle();
  EXPECT_EQ(upcalls(), (Lines{gaugeUpcall(id, 1), gaugeUpcall(id, 2), gaugeUpcall(id, 3)}));

  // The answer depends on the key in the message passed along: an interactive gauge claims LEFT as
  // its own arrow key but answers differently for UP.
  MSG left{windowOf(id), WM_KEYDOWN, static_cast<WPARAM>(vk::kLeft), 0, 0, {0, 0}};
  MSG up{windowOf(id), WM_KEYDOWN, static_cast<WPARAM>(vk::kUp), 0, 0, {0, 0}};
  EXPECT_EQ(send(id, WM_GETDLGCODE, 0, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(&left))), DLGC_WANTARROWS);
  EXPECT_EQ(send(id, WM_GETDLGCODE, 0, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(&up))), DLGC_WANTALLKEYS);
}

TEST_F(FormDateGaugeTest, ANonInteractiveGaugeTakesNoKeysAndCommitsNothing) {
  showForm();
  const int32_t id = addGauge(false, 10, 4);
  EXPECT_NE(GetFocus(), windowOf(id));
  send(id, WM_KEYDOWN, vk::kRight, 1);
  send(id, WM_LBUTTONDOWN, 0, MAKELPARAM(100, 5));
  EXPECT_EQ(gauge(id).value, 4);
  // Even an explicit commit posts nothing for a gauge the user can't change.
  EXPECT_EQ(commit(id), Lines{});
  MSG left{windowOf(id), WM_KEYDOWN, static_cast<WPARAM>(vk::kLeft), 0, 0, {0, 0}};
  // The same LEFT that an interactive gauge claims gets the other answer here.
  EXPECT_EQ(send(id, WM_GETDLGCODE, 0, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(&left))), DLGC_WANTALLKEYS);
}

// The whole 32-bit range on the bar, and the pen's product in 64 bits.
TEST_F(FormDateGaugeTest, ThePenSetsLargeValuesOnTheWholeRange) {
  showForm();
  const int32_t max = std::numeric_limits<int32_t>::max();
  const int32_t id = addGauge(true, max, 0);
  RECT client{0, 0, 0, 0};
  GetClientRect(windowOf(id), &client);
  RECT form{0, 0, 0, 0};
  GetClientRect(g_formWnd, &form);
  // Two thirds of the form in whole pixels: a form 240 wide gives a bar of 160.
  EXPECT_EQ(client.width(), form.width() * 2 / 3);
  EXPECT_EQ(client.height(), kGaugeHeight);
  EXPECT_EQ(send(id, PBM_GETRANGE, 0, 0), max) << "not cut to 16 bits";
  // The right edge lies outside the client area, so the last pixel that can be hit is one less.
  const int32_t x = client.right - 1;
  send(id, WM_LBUTTONDOWN, 0, MAKELPARAM(x, 4));
  // Uses the function whose numbers the GaugePen table checks, because the bar's width depends on
  // the form.
  const int32_t expected = gaugeValueAt(max, x, client.left, client.right);
  // A product cut to 32 bits could come out small or negative; near the right end the value must
  // lie in the upper half.
  EXPECT_GT(expected, max / 2);
  EXPECT_EQ(upcalls(), Lines{gaugeUpcall(id, expected)});
  EXPECT_EQ(send(id, PBM_GETPOS, 0, 0), expected);
  send(id, WM_LBUTTONDOWN, 0, MAKELPARAM(x, 4));
  EXPECT_EQ(upcalls(), Lines{}) << "the same place, the same value";
  send(id, WM_LBUTTONDOWN, 0, MAKELPARAM(x, 40));
  EXPECT_EQ(gauge(id).value, expected) << "below the bar";
}

// States by SetValue, frames by timer 1's ticks (sent here) and by each
// INCREMENTAL_UPDATING.
TEST_F(FormDateGaugeTest, IndefiniteStatesAndFrames) {
  showForm();
  const int32_t id = addGauge(false, kGaugeIndefinite, kGaugeContinuousIdle);
  RECT client{0, 0, 0, 0};
  GetClientRect(windowOf(id), &client);
  EXPECT_EQ(client.width(), kIndefiniteGaugeSide);
  EXPECT_EQ(client.height(), kIndefiniteGaugeSide);
  NativeGauge& g = gauge(id);
  // The first update enters the state at frame 0; each further one moves a frame although the
  // value stays the same.
  for (int32_t expectedFrame : {0, 1, 2}) {
    NativeForm_gaugeSetValue(id, kGaugeIncrementalUpdating);
    EXPECT_EQ(g.frame, expectedFrame);
  }
  send(id, WM_TIMER, kGaugeTimer, 0);
  EXPECT_EQ(g.frame, 2) << "ticks move only a running gauge";

  // Entering the running state starts the animation over, from frame 2 back to 0. Setting it again
  // below must not, or repeated calls would hold the animation at its start.
  NativeForm_gaugeSetValue(id, kGaugeContinuousRunning);
  EXPECT_EQ(g.frame, 0);
  send(id, WM_TIMER, kGaugeTimer, 0);
  send(id, WM_TIMER, kGaugeTimer, 0);
  EXPECT_EQ(g.frame, 2);
  NativeForm_gaugeSetValue(id, kGaugeContinuousRunning);
  EXPECT_EQ(g.frame, 2) << "running already: nothing";
  // Six ticks from frame 2 pass 7 and wrap, so there are eight frames, 0 to 7.
  for (int i = 0; i < 6; i++) send(id, WM_TIMER, kGaugeTimer, 0);
  EXPECT_EQ(g.frame, 0) << "from 7 back to 0";
  EXPECT_TRUE(waitUntil([&] { return g.frame != 0; })) << "timer 1 runs by itself";

  NativeForm_gaugeSetValue(id, kGaugeIncrementalIdle);
  EXPECT_EQ(g.value, kGaugeIncrementalIdle);
  EXPECT_EQ(g.frame, 0);
  EXPECT_EQ(g.maxValue, kGaugeIndefinite) << "a value alone never changes the maximum";
}

// INDEFINITE reaches a shown gauge (-1 is no "value only" mark); the form
// is laid out again around its new height, and back.
TEST_F(FormDateGaugeTest, SwitchedToIndefiniteWhileShown) {
  showForm();
  const int32_t id = addGauge(false, 100, 40);
  const int32_t below = addGauge(false, 10, 1);
  // The old bottom and the gap are kept so that the later checks need no fixed pixel positions.
  const int32_t barBottom = rectOf(id).bottom;
  const int32_t gap = rectOf(below).top - barBottom;
  // The layout runs in the window, so idle() must come before the rectangles are read again.
  NativeForm_gaugeSetMaxValue(id, kGaugeIndefinite, 0);
  idle();
  EXPECT_EQ(gauge(id).maxValue, kGaugeIndefinite);
  EXPECT_EQ(rectOf(id).height(), kIndefiniteGaugeSide);
  EXPECT_EQ(rectOf(below).top - rectOf(id).bottom, gap) << "the item below moved down";
  // Sets a state through the value alone; the gauge must remain indefinite, as its maximum wasn't
  // given.
  NativeForm_gaugeSetValue(id, kGaugeContinuousRunning);
  EXPECT_EQ(gauge(id).maxValue, kGaugeIndefinite);
  EXPECT_EQ(gauge(id).value, kGaugeContinuousRunning);

  // The last argument is the new value, which the bar reports as its position at the end; 100000
  // also shows that the range isn't held in 16 bits.
  NativeForm_gaugeSetMaxValue(id, 100000, 0);
  idle();
  EXPECT_EQ(rectOf(id).height(), kGaugeHeight);
  EXPECT_EQ(rectOf(id).bottom, barBottom);
  EXPECT_EQ(rectOf(below).top - rectOf(id).bottom, gap);
  EXPECT_EQ(send(id, PBM_GETRANGE, 0, 0), 100000);
  EXPECT_EQ(send(id, PBM_GETPOS, 0, 0), 0);
}

// An Alert has one indicator: a new one replaces it, none removes it.
TEST_F(FormDateGaugeTest, AnAlertIndicatorIsReplacedAndRemovedWhileShown) {
  OPL_form_removeCurrent(nullptr);
  ObjectHeader* alert = lcdui("Alert");
  field<ObjectHeader*>(alert, layout::Displayable::field_commands) = emptyList();
  OPL_form_showAlert(alert);
  idle();
  // The same helper serves an alert, where the gauge becomes the indicator.
  const int32_t first = addGauge(false, kGaugeIndefinite, kGaugeContinuousRunning);
  EXPECT_EQ(gaugesShown(), 1);
  NativeForm_alertSetIndicator(0, nullptr);  // stands for the new gauge: the window does not read it
  const int32_t second = addGauge(false, 10, 3);
  EXPECT_EQ(gaugesShown(), 1);
  EXPECT_EQ(second, first) << "the retired indicator came back from the pool";
  // The pooled object was indefinite before, so its old maximum must have been overwritten.
  EXPECT_EQ(gauge(second).maxValue, 10);
  // No gauge is created after this call, so this time the indicator is gone for good.
  NativeForm_alertSetIndicator(0, nullptr);
  idle();
  EXPECT_EQ(gaugesShown(), 0);
  const int32_t third = addGauge(false, 5, 5);
  EXPECT_EQ(gaugesShown(), 1) << "shown again after none";
  EXPECT_EQ(gauge(third).value, 5);
}

}  // namespace
