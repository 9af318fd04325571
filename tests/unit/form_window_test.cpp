// The form window on the UI thread, headless: the protocol's messages as the
// window's trace decodes them, the screen handlers, the blit throttle, the
// window's place, its title, the install requests of later starts and the
// stop of a call made before the window exists. This thread plays the VM.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "classes/class_registry.h"
#include "generated/rom_layout.h"
#include "host/host_clock.h"
#include "host/host_loop.h"
#include "native/ams/ams_channel.h"
#include "native/form/form_window.h"
#include "native/form/native_form.h"
#include "native/ui/main_window.h"
#include "platform/wsys/message.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/input.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/shell.h"
#include "tests/unit/ring_records.h"
#include "tests/unit/wsys_test_support.h"
#include "vm/heap.h"
#include "vm/java_string.h"
#include "layout/object_layout.h"
#include "vm/vm_start.h"

namespace {

using namespace vylo::wsys;
using vylo::ObjectHeader;
using vylo::StringObject;
using vylo::form::formWindow;
constexpr UINT kMsgHotKeyForTest = vylo::form::kMsgHotKey;

// A Java String laid out as the kernel's: its chars in a char[] it points into.
class FakeString {
 public:
  // One zeroed buffer holds 16 bytes of array header, the chars and 4 spare bytes: u"ab" takes 16
  // + 4 + 4 = 24. The string's offset is 16, the same distance at which the chars are copied in,
  // and its count is in UTF-16 units, here 2. An empty text still gives a valid object with count
  // 0.
  explicit FakeString(const std::u16string& text) : array_(16 + text.size() * 2 + 4, 0) {
    std::copy(text.begin(), text.end(), reinterpret_cast<char16_t*>(array_.data() + 16));
    s_.value = reinterpret_cast<vylo::ArrayObject*>(array_.data());
    s_.offset = 16;
    s_.count = static_cast<int32_t>(text.size());
  }
  // The object lives inside this FakeString and not on the VM's heap, so the FakeString has to
  // outlive every call that gets the pointer.
  ObjectHeader* obj() { return &s_.header; }

 private:
  // s_ keeps a raw pointer into this buffer, so the buffer must not be resized after the
  // constructor, and a FakeString must be used where it was built and not copied.
  std::vector<uint8_t> array_;
  StringObject s_{};
};

// Writes an address the way the trace prints an object: "@" and the low 32 bits as eight hex
// digits. Both sides have to cut the address alike for the expected lines to match.
std::string hex(const void* p) {
  char text[16];
  std::snprintf(text, sizeof text, "@%08x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)));
  return text;
}

// The condition is tested before the first sleep, so one that already holds costs no wait. A
// timeout is only reported through the result, so the caller has to check it.
bool waitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 3000; i++) {  // at most 30 s: a busy machine's bound
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The host clock on a tick this test moves.
uint32_t fakeTick = 0;
// Atomic because the posted-events observer counts here while the test's own thread polls the
// value.
std::atomic<int32_t> refreshes{0};
uint32_t readFakeTick() { return fakeTick; }
// The system time stands still, so in the throttle test only fakeTick moves time on.
int64_t fixedSystemTime() { return 1700000000000; }

// Holds the window's start and stop and reads its trace. Tests call start() themselves instead of
// getting it from SetUp, because they choose the screen size and one test starts the window twice.
class FormWindowTest : public ::testing::Test {
 protected:
  // The environment is set and the old trace file removed before the UI thread starts. The closing
  // idle() and takeTrace() swallow what start-up wrote, so a test's first read holds only what it
  // caused itself. A failed ASSERT here leaves start() but not the calling test.
  void start(const char* screen) {
    setenv("VYLO_HEADLESS", "1", 1);
    unsetenv("VYLO_INPUT_SCRIPT");
    setenv("VYLO_SCREEN", screen, 1);
    tracePath_ = ::testing::TempDir() + "form-trace-" + std::to_string(getpid()) + ".txt";
    std::remove(tracePath_.c_str());
    setenv("VYLO_FORM_TRACE", tracePath_.c_str(), 1);
    OPL_ui_startUIThread();
    ASSERT_NE(g_formWnd, nullptr);
    idle();
    takeTrace();
  }
  // The UI thread is stopped first, so that nothing writes the trace while its variable and file
  // are removed. After PlaceAndSizesFollowTheScreen this is a second shutdown in a row, so
  // OPL_ui_shutdown has to accept that.
  void TearDown() override {
    OPL_ui_shutdown();
    unsetenv("VYLO_FORM_TRACE");
    unsetenv("VYLO_SCREEN");
    vylo::testing::restoreUsualScreen();  // the next test's screen is the usual one
    std::remove(tracePath_.c_str());
  }
  // Needed after anything that is posted rather than sent: the trace and the recorded messages are
  // complete only once the queues have drained.
  void idle() { ASSERT_TRUE(waitUntil([] { return wsysQueuesIdle(); })); }
  // The lines written since the last call.
  std::vector<std::string> takeTrace() {
    std::vector<std::string> lines;
    std::ifstream in(tracePath_);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    // The file is read whole each time and the first seen_ lines are skipped. The min covers a
    // second start() in one test, which begins a new, shorter file: with seen_ at 10 and 4 lines
    // in the file the result is empty, and seen_ then drops to 4.
    std::vector<std::string> fresh(lines.begin() + static_cast<long>(std::min(seen_, lines.size())), lines.end());
    seen_ = lines.size();
    return fresh;
  }
  // Takes the whole fresh trace and drops the lines of other kinds for good, so a step can be
  // checked with upcalls() or takeTrace() but not with both.
  std::vector<std::string> upcalls() {
    std::vector<std::string> out;
    for (const std::string& line : takeTrace())
      if (line.rfind("upcall ", 0) == 0) out.push_back(line);
    return out;
  }
  std::string tracePath_;
  size_t seen_ = 0;
};

using Lines = std::vector<std::string>;

// Each function's message with its words as the handler got them, and what
// the function returns (for ids that name no item: nothing changes).
TEST_F(FormWindowTest, EachFunctionSendsItsMessageAndBlock) {
  start("240x320");
  FakeString text(u"ab");
  FakeString image(u"");  // any object: the handlers of these messages do not read it
  // The trace puts a string's text in quotes, while an object that is not read as a string appears
  // as its address.
  const std::string t = "\"ab\"";
  const std::string o = hex(image.obj());
  ObjectHeader* s = text.obj();
  ObjectHeader* x = image.obj();
  struct Row {
    std::function<int32_t()> call;
    std::string line;
    int32_t result;
  };
  // Words in braces are the block the message points to, and its first word often picks the
  // operation: textFieldSetMaxSize(9, 8) gives {3, 8}. Calls sharing a layout fill the slots they
  // don't use: gaugeSetValue has -2147483648 where gaugeSetMaxValue has its maximum, and
  // dateFieldSetDate has 0 where the input mode goes. The caret getters return -1, the value
  // already in their block. Item id 9 is never created, so the item calls find nothing to change.
  const std::vector<Row> rows = {
      {[&] { return NativeForm_setTicker(s); }, "msg 0x8074 setTicker w=0 l=" + t, 1},
      {[&] { return NativeForm_setItemLabel(9, nullptr); }, "msg 0x8080 setItemLabel w=9 l=null", 0},
      {[&] { return NativeForm_addItemCommand(9, x); }, "msg 0x8071 addItemCommand w=9 l=" + o, 1},
      {[&] { return NativeForm_removeItemCommand(9, nullptr); }, "msg 0x8072 removeItemCommand w=9 l=null", 1},
      {[&] { return NativeForm_setItemDefaultCommand(9, x); }, "msg 0x8073 setItemDefaultCommand w=9 l=" + o, 0},
      {[&] { return NativeForm_createList(nullptr); }, "msg 0x806E create w=1 l=null", 0},
      {[&] { return NativeForm_createTextBox(nullptr); }, "msg 0x806E create w=2 l=null", 0},
      {[&] { return NativeForm_createAlert(nullptr); }, "msg 0x806E create w=3 l=null", 0},
      {[&] { return NativeForm_createStringItem(nullptr); }, "msg 0x806E create w=7 l=null", 0},
      {[&] { return NativeForm_createTextField(nullptr); }, "msg 0x806E create w=8 l=null", 0},
      {[&] { return NativeForm_createChoiceGroup(nullptr); }, "msg 0x806E create w=9 l=null", 0},
      {[&] { return NativeForm_createDateField(nullptr); }, "msg 0x806E create w=10 l=null", 0},
      {[&] { return NativeForm_createImageItem(nullptr); }, "msg 0x806E create w=11 l=null", 0},
      {[&] { return NativeForm_createGauge(nullptr); }, "msg 0x806E create w=12 l=null", 0},
      {[&] { return NativeForm_createCustomItem(nullptr); }, "msg 0x806E create w=13 l=null", 0},
      {[&] { return NativeForm_createSpacer(nullptr); }, "msg 0x806E create w=14 l=null", 0},
      {[&] { return NativeForm_listSetSelectCommand(x); }, "msg 0x8068 list w=0 {0, " + o + "}", 1},
      {[&] { return NativeForm_listSetSelected(3, 1); }, "msg 0x8068 list w=0 {1, 3, 1}", 1},
      {[&] { return NativeForm_listSetContents(s, nullptr, 2, 1); }, "msg 0x8068 list w=0 {2, " + t + ", null, 2, 1}", 1},
      {[&] { return NativeForm_alertSetString(0, s); }, "msg 0x8069 alert w=2 l=" + t, 0},
      {[&] { return NativeForm_alertSetImage(0, x); }, "msg 0x8069 alert w=3 l=" + o, 0},
      {[&] { return NativeForm_alertSetIndicator(0, x); }, "msg 0x8069 alert w=4 l=" + o, 0},
      {[&] { return NativeForm_alertDismiss(0, 6); }, "msg 0x8069 alert w=5 l=6", 0},
      {[&] { return NativeForm_textBoxSetText(5, 1, 2, s); }, "msg 0x806A textBox w=5 {0, 1, 2, " + t + "}", 1},
      {[&] { return NativeForm_textBoxSetConstraints(5, 0x10000); }, "msg 0x806A textBox w=5 {1, 65536}", 1},
      {[&] { return NativeForm_textBoxSetInputMode(5, 3); }, "msg 0x806A textBox w=5 {2, 3}", 1},
      {[&] { return NativeForm_textBoxSetMaxSize(5, 40); }, "msg 0x806A textBox w=5 {3, 40}", 1},
      {[&] { return NativeForm_textBoxGetCaretPosition(5); }, "msg 0x806A textBox w=5 {4, -1}", -1},
      {[&] { return NativeForm_insertItem(4, 9, 0, 1); }, "msg 0x806F insertItem w=4 {9, 0, 1}", 0},
      {[&] { return NativeForm_scrollToItem(9); }, "msg 0x8070 scrollToItem w=9 l=0", 0},
      {[&] { return NativeForm_stringItemSetText(9, s); }, "msg 0x8075 stringItemSetText w=9 l=" + t, 1},
      {[&] { return NativeForm_imageItemSetImage(9, nullptr); }, "msg 0x8076 imageItemSetImage w=9 l=null", 1},
      {[&] { return NativeForm_dateFieldSetInputMode(9, 3, 1, 2, 1); }, "msg 0x8077 dateField w=9 {0, 3, 1, 2, 1}", 1},
      {[&] { return NativeForm_dateFieldSetDate(9, 1, -2, 0); }, "msg 0x8077 dateField w=9 {1, 0, 1, -2, 0}", 1},
      {[&] { return NativeForm_textFieldSetText(9, 0, 0, nullptr); }, "msg 0x8078 textField w=9 {0, 0, 0, null}", 1},
      {[&] { return NativeForm_textFieldSetConstraints(9, 2); }, "msg 0x8078 textField w=9 {1, 2}", 1},
      {[&] { return NativeForm_textFieldSetInputMode(9, 1); }, "msg 0x8078 textField w=9 {2, 1}", 1},
      {[&] { return NativeForm_textFieldSetMaxSize(9, 8); }, "msg 0x8078 textField w=9 {3, 8}", 1},
      {[&] { return NativeForm_textFieldGetCaretPosition(9); }, "msg 0x8078 textField w=9 {4, -1}", -1},
      {[&] { return NativeForm_gaugeSetMaxValue(9, 10, 4); }, "msg 0x8079 gauge w=9 {10, 4}", 1},
      {[&] { return NativeForm_gaugeSetValue(9, 4); }, "msg 0x8079 gauge w=9 {-2147483648, 4}", 1},
      {[&] { return NativeForm_customItemPaint(9, x); }, "msg 0x807A customItem w=9 {0, " + o + ", 0, 0, 0, 0}", 0},
      {[&] { return NativeForm_customItemPaintRegion(9, x, 1, 2, 3, 4); },
       "msg 0x807A customItem w=9 {1, " + o + ", 1, 2, 3, 4}", 0},
      {[&] { return NativeForm_customItemTraverseResult(9, 1, 6, 2, 3, 40, -50); },
       "msg 0x807A customItem w=9 {2, 1, 6, 2, 3, 40, -50}", 0},
      {[&] { return NativeForm_customItemInvalidate(9, x); }, "msg 0x807A customItem w=9 {3, " + o + "}", 0},
      {[&] { return NativeForm_customItemGetWidth(9); }, "msg 0x807A customItem w=9 {4}", 0},
      {[&] { return NativeForm_customItemGetHeight(9); }, "msg 0x807A customItem w=9 {5}", 0},
      {[&] { return NativeForm_choiceGroupSetSelected(9, 2, 0); }, "msg 0x807B choiceGroup w=9 {1, 2, 0}", 1},
      {[&] { return NativeForm_choiceGroupSetContents(9, s, x, 0, 1); },
       "msg 0x807B choiceGroup w=9 {2, " + t + ", " + o + ", 0, 1}", 1},
      {[&] { return NativeForm_commitItem(9); }, "msg 0x807C commitItem w=9 l=0", 0},
      {[&] { return NativeForm_spacerSetMinimumSize(9, 12, 13); }, "msg 0x807F spacerSetMinimumSize w=9 {12, 13}", 0},
      {[&] { return NativeForm_setCurrent(3, 1); }, "msg 0x8067 setCurrent w=3 l=1", 1},
      {[&] { return NativeForm_clearScreen(); }, "msg 0x806D clearScreen w=0 l=0", 1},
      {[&] { return NativeForm_removeAllCommands(); }, "msg 0x806C removeCommand w=1 l=null", 1},
      {[&] { return NativeForm_setFullScreen(0, 0); }, "msg 0x807D setFullScreen w=0 l=0", 1},
  };
  // The trace is read right after each call without idle(), so the message must be handled before
  // the call returns. Comparing with a one-line list also fails a call that causes an extra
  // message or upcall. The rows share one window, and those acting on the whole screen come last.
  for (const Row& r : rows) {
    EXPECT_EQ(r.call(), r.result) << r.line;
    EXPECT_EQ(takeTrace(), Lines{r.line});
  }
}

// The id and the kind end up in different places: the kind in the form window, the id in the
// command manager. Using 7 and 5 makes swapped arguments show.
TEST_F(FormWindowTest, SetCurrentNamesTheShownScreen) {
  start("240x320");
  EXPECT_EQ(NativeForm_setCurrent(7, 5), 1);
  EXPECT_EQ(formWindow().currentKind, 5);
  ASSERT_NE(vylo::form::g_commandManager, nullptr);
  EXPECT_EQ(vylo::form::g_commandManager->currentScreenId, 7);
}

// A repaint of the window asks a canvas (kinds 5 and 6) to paint itself; other screens paint nothing in Java.
TEST_F(FormWindowTest, PaintPostsOnlyOnACanvas) {
  start("240x320");
  // Kind 3 comes after the canvases, so a canvas state left over from kind 6 would show as an
  // unwanted paint. Ids are 40 + kind, which makes the line for kind 5 "upcall 18 paint 45".
  for (int32_t kind : {1, 5, 6, 3}) {
    NativeForm_setCurrent(40 + kind, kind);
    idle();
    // Discards what setCurrent itself caused, so that only the paint from InvalidateRect below is
    // counted.
    takeTrace();
    InvalidateRect(g_formWnd, nullptr, 0);
    idle();
    const Lines want = kind == 5 || kind == 6 ? Lines{"upcall 18 paint " + std::to_string(40 + kind)} : Lines{};
    EXPECT_EQ(upcalls(), want) << "kind " << kind;
  }
}

// Full screen both ways, with and without a screen id; the mode already in force posts nothing.
TEST_F(FormWindowTest, FullScreenMovesTheWindowAndTellsTheCanvas) {
  start("240x320");
  RECT work = workArea();
  // 26 is the height of the soft-key bar on a 240x320 screen, the same figure
  // PlaceAndSizesFollowTheScreen uses.
  const int32_t normalHeight = work.height() - 26;
  struct Row {
    int32_t id, on;
    Lines posted;
    int32_t top, height;
  };
  // The order matters, since each row starts from the mode the row before left. Rows with id 0
  // still move the window but post nothing, having no screen to tell. The last row names screen 8
  // but asks for the mode already in force, so it is silent too. When there are upcalls,
  // sizeChanged comes before paint.
  const std::vector<Row> rows = {
      {7, 1, {"upcall 24 sizeChanged 7 240 320", "upcall 18 paint 7"}, 0, 320},
      {7, 1, {}, 0, 320},
      {7, 0, {"upcall 24 sizeChanged 7 240 " + std::to_string(normalHeight), "upcall 18 paint 7"}, work.top,
       normalHeight},
      {0, 1, {}, 0, 320},
      {0, 0, {}, work.top, normalHeight},
      {8, 0, {}, work.top, normalHeight},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(NativeForm_setFullScreen(r.id, r.on), 1);
    EXPECT_EQ(upcalls(), r.posted) << "id " << r.id << " on " << r.on;
    RECT rect;
    GetWindowRect(g_formWnd, &rect);
    EXPECT_EQ(rect.top, r.top);
    EXPECT_EQ(rect.height(), r.height);
    EXPECT_EQ(rect.width(), 240);
  }
}

// The first blit at tick 5000000 is sent. The second, at 5000039, falls within the 40 ms and is
// held back, so the trace has one flushRegion line and the held blit shows up only as the deferred
// refresh.
TEST_F(FormWindowTest, TwoBlitsWithinFortyMillisecondsSendOneAndArmTheUpdate) {
  start("240x320");
  // This is a local that the clock is given by pointer, so the real sources have to be put back
  // before the test returns.
  const vylo::host::HostClock::Sources sources = {readFakeTick, fixedSystemTime};
  fakeTick = 5000000;
  vylo::host::useClockSourcesForTests(&sources);
  refreshes = 0;
  // Installed before the first blit so that no refresh can be missed, and removed once the awaited
  // one has been counted.
  vylo::host::observePostedEvents([](int32_t code) {
    if (code == 0x59) refreshes++;
  });
  EXPECT_EQ(NativeForm_flushRegion(nullptr, 1, 2, 3, 4), 0);
  fakeTick += 39;
  EXPECT_EQ(NativeForm_flushRegion(nullptr, 0, 0, 240, 268), 0);
  EXPECT_EQ(takeTrace(), Lines{"msg 0x807E flushRegion w=0 {null, 1, 2, 3, 4}"});
  // The deferred update refreshes the whole canvas once (system event 0x59).
  EXPECT_TRUE(waitUntil([] { return refreshes.load() == 1; }));
  vylo::host::observePostedEvents(nullptr);
  // The tick is now 5000040, exactly 40 after the first blit: the throttle holds back at 39 and
  // lets through at 40.
  fakeTick += 1;
  NativeForm_flushRegion(nullptr, 0, 0, 5, 5);
  EXPECT_EQ(takeTrace(), Lines{"msg 0x807E flushRegion w=0 {null, 0, 0, 5, 5}"}) << "40 ms on, it is sent";
  vylo::host::useClockSourcesForTests(nullptr);
}

// The help key's message goes on to the main window with its words unchanged.
std::vector<std::array<uint32_t, 3>> mainWindowGot;
// The main window's own procedure, to which recordingMainProc passes each message. It has to be
// stored before the recorder is installed, or the first message would have nowhere to go.
WNDPROC mainWindowProc = nullptr;
// Notes the message and then lets the real procedure answer it, so the main window behaves as
// usual while it is watched. The lParam is kept as 32 unsigned bits: -5 is recorded as 4294967291.
LRESULT recordingMainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  mainWindowGot.push_back({msg, wParam, static_cast<uint32_t>(lParam)});
  return CallWindowProc(mainWindowProc, hwnd, msg, wParam, lParam);
}

TEST_F(FormWindowTest, HelpGoesToTheMainWindowUnchanged) {
  start("240x320");
  HWND main = vylo::ui::uiWindowState().mainWindow;
  mainWindowGot.clear();
  mainWindowProc = reinterpret_cast<WNDPROC>(GetWindowLong(main, GWL_WNDPROC));
  SetWindowLong(main, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(&recordingMainProc)));
  ::testing::internal::CaptureStderr();
  // SendMessage returns only after the message has been handled, so the recording can be read
  // without idle(). The 1 is the answer that comes back to the sender.
  EXPECT_EQ(SendMessage(g_formWnd, vylo::form::kMsgHelp, 0x1234, -5), 1);
  ::testing::internal::GetCapturedStderr();
  // Put back before the ASSERT below, which would otherwise leave the test on failure with the
  // recorder still installed.
  SetWindowLong(main, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(mainWindowProc)));
  ASSERT_EQ(mainWindowGot.size(), 1u);
  EXPECT_EQ(mainWindowGot[0], (std::array<uint32_t, 3>{vylo::form::kMsgHelp, 0x1234, static_cast<uint32_t>(-5)}));
}

// Keys and activation the form window hands to the main window: the call
// and end keys wherever they land (the filter), the soft keys' hot keys as
// key messages of their own, and the activation passed on.
TEST_F(FormWindowTest, MainWindowGetsFilteredKeysHotKeysAndActivation) {
  start("240x320");
  HWND main = vylo::ui::uiWindowState().mainWindow;
  HWND topBar = shellTopBar();
  ASSERT_NE(topBar, nullptr);
  mainWindowProc = reinterpret_cast<WNDPROC>(GetWindowLong(main, GWL_WNDPROC));
  SetWindowLong(main, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(&recordingMainProc)));
  // For WM_ACTIVATE the lParam names the other window involved. The top bar plays the popup dialog
  // here, as any window handle other than the form's will do.
  const LPARAM topBarParam = static_cast<LPARAM>(reinterpret_cast<uintptr_t>(topBar));
  using Seen = std::vector<std::array<uint32_t, 3>>;
  struct Row {
    std::function<void()> act;
    Seen got;
  };
  // A hot key's lParam has the key in its high word and the modifiers in its low word:
  // MAKELPARAM(MOD_KEYUP, vk::kF1) reaches the main window as WM_KEYUP 0x70 with lParam 0, and
  // Escape is not passed on. The last three rows depend on their order: the same deactivation
  // towards the top bar is withheld while it is the open dialog and goes through after the return
  // has cleared that record.
  const std::vector<Row> rows = {
      {[&] { PostMessage(topBar, WM_KEYDOWN, vk::kF3, 1); }, {{WM_KEYDOWN, 0x72, 1}}},
      {[&] { PostMessage(topBar, WM_KEYUP, vk::kF4, 2); }, {{WM_KEYUP, 0x73, 2}}},
      {[&] { PostMessage(g_formWnd, kMsgHotKeyForTest, 0, MAKELPARAM(0, vk::kF1)); }, {{WM_KEYDOWN, 0x70, 0}}},
      {[&] { PostMessage(g_formWnd, kMsgHotKeyForTest, 0, MAKELPARAM(MOD_KEYUP, vk::kF1)); }, {{WM_KEYUP, 0x70, 0}}},
      {[&] { PostMessage(g_formWnd, kMsgHotKeyForTest, 0, MAKELPARAM(0, vk::kEscape)); }, {}},
      {[&] { SendMessage(g_formWnd, WM_ACTIVATE, WA_INACTIVE, 0); }, {{WM_ACTIVATE, 0, 0}}},
      {[&] { SendMessage(g_formWnd, WM_ACTIVATE, WA_ACTIVE, 0); }, {{WM_ACTIVATE, 1, 0}}},
      // Going to the open popup choice dialog and back is kept from the main
      // window; coming back ends the dialog's record.
      {[&] {
         formWindow().openPopupDialog = topBar;
         SendMessage(g_formWnd, WM_ACTIVATE, WA_INACTIVE, topBarParam);
       },
       {}},
      {[&] { SendMessage(g_formWnd, WM_ACTIVATE, WA_ACTIVE, topBarParam); }, {}},
      {[&] { SendMessage(g_formWnd, WM_ACTIVATE, WA_INACTIVE, topBarParam); },
       {{WM_ACTIVATE, 0, static_cast<uint32_t>(topBarParam)}}},
  };
  for (size_t i = 0; i < rows.size(); i++) {
    mainWindowGot.clear();
    rows[i].act();
    idle();
    Seen got;
    // The recorder sees all the main window's traffic, so only keys and activation are compared.
    for (const auto& m : mainWindowGot)
      if (m[0] == WM_KEYDOWN || m[0] == WM_KEYUP || m[0] == WM_ACTIVATE) got.push_back(m);
    EXPECT_EQ(got, rows[i].got) << "row " << i;
  }
  SetWindowLong(main, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(mainWindowProc)));
}

// The window fills the work area less the soft-key bar; the size getters follow the screen.
TEST_F(FormWindowTest, PlaceAndSizesFollowTheScreen) {
  struct Row {
    const char* screen;
    int32_t width, height, bar;
  };
  // The bar doubles with the screen, from 26 to 52. The normal canvas height is the screen less
  // two bars, 320 - 52 = 268 and 640 - 104 = 536, while the full-screen canvas, asked for with 1,
  // has the whole height.
  for (const Row& r : {Row{"240x320", 240, 320, 26}, Row{"480x640", 480, 640, 52}}) {
    start(r.screen);
    RECT work = workArea();
    RECT rect;
    GetWindowRect(g_formWnd, &rect);
    EXPECT_EQ(rect, (RECT{work.left, work.top, work.right, work.bottom - r.bar})) << r.screen;
    EXPECT_TRUE(IsWindowVisible(g_formWnd));
    EXPECT_EQ(NativeForm_getScreenWidth(), r.width);
    EXPECT_EQ(NativeForm_getScreenHeight(), r.height);
    EXPECT_EQ(NativeForm_getCanvasWidth(0), r.width);
    EXPECT_EQ(NativeForm_getCanvasHeight(0), r.height - 2 * r.bar);
    EXPECT_EQ(NativeForm_getCanvasHeight(1), r.height);
    // From here the getters must report the new size: on the first row the width becomes 320 and
    // the full-screen canvas height 240.
    NativeForm_setScreenSize(r.height, r.width);  // turned a quarter
    EXPECT_EQ(NativeForm_getScreenWidth(), r.height);
    EXPECT_EQ(NativeForm_getCanvasHeight(1), r.width);
    // Each row needs a window of its own, since start() reads the screen size anew. The handle
    // must be null afterwards, as other code takes it as the sign that the window exists.
    OPL_ui_shutdown();
    EXPECT_EQ(g_formWnd, nullptr);
  }
}

TEST_F(FormWindowTest, TitleIsTheScreensOrJava) {
  start("240x320");
  // Long enough to show that the window keeps the whole title while the trace prints only the
  // first 64 characters and then the full length in brackets.
  const std::u16string longTitle(100000, u'T');
  FakeString title(longTitle);
  NativeForm_setTitle(title.obj());
  EXPECT_EQ(windowText(g_formWnd), longTitle);
  EXPECT_EQ(takeTrace(), Lines{"msg 0x000C setTitle w=0 l=\"" + std::string(64, 'T') + "\"...(100000)"});
  NativeForm_setTitle(nullptr);
  EXPECT_EQ(windowText(g_formWnd), u"Java");
}

// A later start's install URL: read by its byte count, "wsp://" read as
// "http://", other marks ignored, posted on the manager's channel (and
// answered taken); its activation raises the window.
TEST_F(FormWindowTest, LaterStartsRequestsReachTheFormWindow) {
  start("240x320");
  // The channel has to be open before the first request, because that is where the install event
  // is posted and where the test reads it back.
  ASSERT_EQ(OPL_ams_openChannel(), 1);
  auto* channel = static_cast<NativeEventRing*>(OPL_ams_getChannel());
  const char bytes[] = "http://h/a.jad#trailing";
  struct Row {
    uint32_t mark;
    const char* data;
    uint32_t length;
    Lines traced;
    std::string posted;
  };
  const std::vector<Row> rows = {
      {0x8002, bytes, 14, {"copydata install http://h/a.jad"}, R"(111 2 "http://h/a.jad" "")"},
      {0x8002, "wsp://h/b.jar", 13, {"copydata install http://h/b.jar"}, R"(111 2 "" "http://h/b.jar")"},
      {0x8001, "http://h/c.jad", 14, {}, ""},
  };
  for (const Row& r : rows) {
    // The block is on this thread's stack, which works because SendMessage does not return before
    // the handler has finished reading it.
    vylo::form::CopyData data{r.mark, r.length, r.data};
    EXPECT_EQ(SendMessage(g_formWnd, vylo::form::kMsgCopyData, 0, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(&data))),
              r.posted.empty() ? 0 : 1);  // the answer a later start gets
    EXPECT_EQ(takeTrace(), r.traced);
    EXPECT_EQ(vylo::test::takeRecordText(channel), r.posted);
  }
  // The same request made through the call a later start uses. The next call, with mark 0 and no
  // data, installs nothing and only brings the window forward, traced as "raise".
  EXPECT_EQ(OPL_ui_forwardRequest(0x8002, bytes, 14), 1);
  EXPECT_EQ(OPL_ui_forwardRequest(0, "", 0), 1);
  EXPECT_EQ(takeTrace(), (Lines{"copydata install http://h/a.jad", "raise"}));
  EXPECT_EQ(vylo::test::takeRecordText(channel), R"(111 2 "http://h/a.jad" "")");
  OPL_ams_releaseChannel();
}

// Screen commands: made from Java Commands, handed to the command manager
// only when the relayout flag is set.
class FormWindowCommandsTest : public FormWindowTest {
 protected:
  // The VM must run before newCommand can allocate. The window is not started here, as each test
  // still calls start() itself.
  void SetUp() override { ASSERT_EQ(vylo::VM::start(0, nullptr), 0); }
  // The reverse of the start: the window goes first, while the VM that owns the Command objects is
  // still up.
  void TearDown() override {
    FormWindowTest::TearDown();
    vylo::VM::shutdown();
  }
  // Fills a Command by writing its fields at their ROM layout offsets, without running a Java
  // constructor. The id sits in an Integer stored in the data field, and that is the number the
  // window's command records carry and ids() returns.
  static ObjectHeader* newCommand(const char* label, int32_t id) {
    namespace command = vylo::romlayout::Command;
    ObjectHeader* c = vylo::Heap::newObjectOrNull(vylo::ClassRegistry::findByName("javax.microedition.lcdui.Command", true));
    ObjectHeader* peer = vylo::Heap::newObjectOrNull(vylo::ClassRegistry::findByName("java.lang.Integer", true));
    field<int32_t>(peer, vylo::romlayout::Integer::field_value) = id;
    field<ObjectHeader*>(c, command::field_label) = &vylo::JavaString::fromAsciiOrNull(label)->header;
    field<int32_t>(c, command::field_commandType) = 1;
    field<int32_t>(c, command::field_priority) = 1;
    field<ObjectHeader*>(c, command::field_data) = peer;
    return c;
  }
  // The offset counts bytes from the start of the object, and nothing checks T, so it has to match
  // the Java field's type.
  template <typename T>
  static T& field(ObjectHeader* object, int offset) {
    return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(object) + offset);
  }
  static std::vector<int32_t> ids(const vylo::form::CommandList& list) {
    std::vector<int32_t> out;
    for (const vylo::form::CommandRecord& r : list) out.push_back(r.id);
    return out;
  }
};

using Ids = std::vector<int32_t>;

TEST_F(FormWindowCommandsTest, RelayoutFlagDecidesWhatTheManagerShows) {
  start("240x320");
  ObjectHeader* a = newCommand("A", 113);
  ObjectHeader* b = newCommand("B", 114);
  ObjectHeader* c = newCommand("C", 115);
  struct Row {
    std::function<int32_t()> call;
    Ids screen, shown;
  };
  // The screen's own list changes on every call, the manager's only on a flagged one. So 113,
  // added without the flag, first shows together with 114, and 114 stays shown after its unflagged
  // removal. Removing it again with the flag finds nothing to remove but still brings the manager
  // up to date. A null command without the flag empties the screen's list only, whereas
  // removeAllCommands empties both.
  const std::vector<Row> rows = {
      {[&] { return NativeForm_addCommand(a, 0); }, {113}, {}},
      {[&] { return NativeForm_addCommand(b, 1); }, {113, 114}, {113, 114}},
      {[&] { return NativeForm_addCommand(c, 1); }, {113, 114, 115}, {113, 114, 115}},
      {[&] { return NativeForm_removeCommand(b, 0); }, {113, 115}, {113, 114, 115}},
      {[&] { return NativeForm_removeCommand(b, 1); }, {113, 115}, {113, 115}},
      {[&] { return NativeForm_removeCommand(nullptr, 0); }, {}, {113, 115}},
      {[&] { return NativeForm_addCommand(a, 1); }, {113}, {113}},
      {[&] { return NativeForm_removeAllCommands(); }, {}, {}},
  };
  for (size_t i = 0; i < rows.size(); i++) {
    EXPECT_EQ(rows[i].call(), 1);
    EXPECT_EQ(ids(formWindow().screenCommands), rows[i].screen) << "row " << i;
    std::vector<int32_t> shown = ids(vylo::form::g_commandManager->merged());
    // The manager keeps an order of its own, so only the set of ids is compared. The screen's list
    // above is compared in the order the commands were added.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, rows[i].shown) << "row " << i;
  }
}

// Clearing empties the commands and the shown screen's fields and repaints the window.
TEST_F(FormWindowCommandsTest, ClearScreenEmptiesTheScreen) {
  start("240x320");
  // Kind 5 is a canvas, so the repaint that clearing causes becomes visible as a paint upcall.
  NativeForm_setCurrent(9, 5);
  NativeForm_addCommand(newCommand("A", 113), 1);
  // Sets the scroll bar style by hand, so that clearing has something to take away.
  SetWindowLong(g_formWnd, GWL_STYLE, GetWindowLong(g_formWnd, GWL_STYLE) | vylo::form::kStyleVScroll);
  idle();
  takeTrace();
  EXPECT_EQ(NativeForm_clearScreen(), 1);
  EXPECT_TRUE(formWindow().screenCommands.empty());
  EXPECT_TRUE(vylo::form::g_commandManager->merged().empty());
  EXPECT_EQ(vylo::form::g_commandManager->currentScreenId, 0);
  EXPECT_EQ(GetWindowLong(g_formWnd, GWL_STYLE) & vylo::form::kStyleVScroll, 0);
  idle();
  // The shown kind stays until the next setCurrent: the repaint asks "screen 0".
  EXPECT_EQ(upcalls(), Lines{"upcall 18 paint 0"});
}

// Before the window exists every call stops the process with the assertion.
TEST(FormWindowDeathTest, CallsBeforeTheWindowStopWithTheAssertion) {
  struct Row {
    std::function<void()> call;
    int line;
  };
  // The numbers are part of the assertion's text, so they are matched literally and have to agree
  // with what each native passes.
  const std::vector<Row> rows = {
      {[] { NativeForm_setCurrent(1, 5); }, 1259},
      {[] { NativeForm_setTitle(nullptr); }, 844},
      {[] { NativeForm_flushRegion(nullptr, 0, 0, 1, 1); }, 1290},
      {[] { NativeForm_textFieldGetCaretPosition(1); }, 1085},
  };
  for (const Row& r : rows) {
    // The statement runs in a child process, so clearing g_formWnd there does not touch this one.
    // The child must exit with 250, and the anchored pattern allows nothing on stderr besides the
    // assertion, including its carriage returns.
    EXPECT_EXIT(
        {
          g_formWnd = nullptr;
          r.call();
        },
        ::testing::ExitedWithCode(250),
        "^\r\n\\*\\*\\* ASSERTION FAILED in native/form/nativeFormDlg\\.cpp\\(" + std::to_string(r.line) +
            "\\):\r\ng_formWnd\r\n$");
  }
}

}  // namespace
