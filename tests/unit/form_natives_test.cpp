// The form natives against the headless form window: real Java objects from
// the class library (fields set directly, no constructor run) handed to the
// natives, and the protocol messages and upcalls they cause read back from
// the window's trace. This thread plays the VM.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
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
#include "native/form/native_form.h"
#include "native/ui/main_window.h"
#include "platform/wsys/message.h"
#include "vm/heap.h"
#include "vm/java_string.h"
#include "layout/object_layout.h"
#include "tests/unit/java_objects.h"
#include "vm/vm_start.h"

using vylo::ObjectHeader;

extern "C" {
// The natives are declared by hand with C linkage, so each signature here has to match its
// definition: the linker checks the name alone. The first argument is mostly the object acted on.
// scrollToItem and commitItem take the item second, and the tests pass null in front of it.
void OPL_form_showGameCanvas(ObjectHeader*);
void OPL_form_showCanvas(ObjectHeader*);
void OPL_form_showAlert(ObjectHeader*);
void OPL_form_showList(ObjectHeader*);
void OPL_form_showTextBox(ObjectHeader*);
void OPL_form_showForm(ObjectHeader*);
int32_t OPL_form_getCurrentId();
void OPL_form_commandsChanged(ObjectHeader*);
void OPL_form_removeCurrent(ObjectHeader*);
int32_t OPL_form_nextId(ObjectHeader*);
void OPL_form_createStringItem(ObjectHeader*);
void OPL_form_createSpacer(ObjectHeader*);
void OPL_form_createCustomItem(ObjectHeader*);
int32_t OPL_form_finishItemCreation(ObjectHeader*);
void OPL_form_insertItem(ObjectHeader*, ObjectHeader*, int32_t, int32_t);
void OPL_form_scrollToItem(ObjectHeader*, ObjectHeader*);
void OPL_form_commitItem(ObjectHeader*, ObjectHeader*, ObjectHeader*);
void OPL_form_setFullScreenMode(ObjectHeader*, int32_t);
int32_t OPL_form_alertSetString(ObjectHeader*, ObjectHeader*);
void OPL_form_alertSetIndicator(ObjectHeader*, ObjectHeader*, ObjectHeader*);
void OPL_form_alertDismiss(ObjectHeader*, int32_t);
void OPL_form_listSetSelectedFlags(ObjectHeader*, ObjectHeader*);
void OPL_form_textBoxSetText(ObjectHeader*, int32_t, int32_t, ObjectHeader*);
void OPL_form_textBoxSetConstraints(ObjectHeader*, int32_t);
void OPL_form_textBoxSetInputMode(ObjectHeader*, ObjectHeader*);
void OPL_form_textBoxSetMaxSize(ObjectHeader*, int32_t);
int32_t OPL_form_textBoxGetCaretPosition(ObjectHeader*);
void OPL_form_addItemCommand(ObjectHeader*, ObjectHeader*);
void OPL_form_removeItemCommand(ObjectHeader*, ObjectHeader*);
void OPL_form_setItemDefaultCommand(ObjectHeader*, ObjectHeader*);
void OPL_form_setItemLabel(ObjectHeader*, ObjectHeader*);
void OPL_form_choiceGroupSetContents(ObjectHeader*, ObjectHeader*, ObjectHeader*, int32_t, int32_t);
void OPL_form_choiceGroupSetSelectedFlags(ObjectHeader*, ObjectHeader*);
void OPL_form_choiceGroupSetSelectedIndex(ObjectHeader*, int32_t, int32_t);
void OPL_form_dateFieldSetInputMode(ObjectHeader*, int32_t, int32_t, int32_t, int32_t);
void OPL_form_dateFieldSetDate(ObjectHeader*, int32_t, int32_t, int32_t);
void OPL_form_gaugeSetMaxValue(ObjectHeader*, int32_t, int32_t);
void OPL_form_gaugeSetValue(ObjectHeader*, int32_t);
void OPL_form_imageItemSetImage(ObjectHeader*, ObjectHeader*);
void OPL_form_stringItemSetText(ObjectHeader*, ObjectHeader*);
void OPL_form_textFieldSetText(ObjectHeader*, int32_t, int32_t, ObjectHeader*);
void OPL_form_textFieldSetConstraints(ObjectHeader*, int32_t);
void OPL_form_textFieldSetInputMode(ObjectHeader*, ObjectHeader*);
void OPL_form_textFieldSetMaxSize(ObjectHeader*, int32_t);
int32_t OPL_form_textFieldGetCaretPosition(ObjectHeader*);
void OPL_form_spacerSetMinimumSize(ObjectHeader*, int32_t, int32_t);
int32_t OPL_form_customItemGetWidth(ObjectHeader*);
int32_t OPL_form_customItemGetHeight(ObjectHeader*);
void OPL_form_customItemPaint(ObjectHeader*, ObjectHeader*);
void OPL_form_customItemPaintRegion(ObjectHeader*, ObjectHeader*, int32_t, int32_t, int32_t, int32_t);
void OPL_form_customItemTraverseResult(ObjectHeader*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
void OPL_form_customItemInvalidate(ObjectHeader*);
}

namespace {

using namespace vylo::wsys;
namespace layout = vylo::romlayout;
using namespace vylo::test_objects;
using Lines = std::vector<std::string>;

// Gives an object the way the trace names it: "@" and the low 32 bits of its address as eight hex
// digits, ten bytes with the terminator. An expected line built from it matches only while the
// object stays at that address.
std::string hex(const void* p) {
  char text[16];
  std::snprintf(text, sizeof text, "@%08x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)));
  return text;
}

// Polls up to 500 times with 10 ms between, so it gives up after about five seconds. The condition
// is tested before the first sleep, and a condition that already holds costs no delay.
bool waitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 500; i++) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// What the main window gets while a test runs; passed on unchanged.
std::vector<std::array<uint32_t, 3>> mainWindowGot;
// The procedure the main window had before SetUp replaced it. recordingMainProc forwards to it and
// TearDown puts it back.
WNDPROC mainWindowProc = nullptr;
// Stands in for the main window's procedure while a test runs. It notes message, wParam and
// lParam, then lets the saved procedure decide the result, so the window behaves as before.
// mainWindowProc must be set before this is installed.
LRESULT recordingMainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  mainWindowGot.push_back({msg, wParam, static_cast<uint32_t>(lParam)});
  return CallWindowProc(mainWindowProc, hwnd, msg, wParam, lParam);
}

// Each test gets its own VM, UI thread and trace file. A test builds objects, calls natives and
// compares takeTrace() with the exact lines expected; wakeUps() covers what reached the main
// window instead. Both hand out only what is new since their last call, so a call whose result is
// dropped serves to discard lines.
class FormNativesTest : public ::testing::Test {
 protected:
  // The order matters: the VM runs before the UI, the environment is set before the UI thread
  // starts, and the recording procedure goes in once the main window exists.
  void SetUp() override {
    ASSERT_EQ(vylo::VM::start(0, nullptr), 0);
    setenv("VYLO_HEADLESS", "1", 1);
    unsetenv("VYLO_INPUT_SCRIPT");
    setenv("VYLO_SCREEN", "240x320", 1);
    // The process id keeps test processes running side by side from writing to one trace. A file
    // left under the same name is removed, so that line counting begins with this run.
    tracePath_ = ::testing::TempDir() + "form-natives-trace-" + std::to_string(getpid()) + ".txt";
    std::remove(tracePath_.c_str());
    setenv("VYLO_FORM_TRACE", tracePath_.c_str(), 1);
    OPL_ui_startUIThread();
    // Checked without waiting, so the form window has to exist by the time the start call returns.
    ASSERT_NE(g_formWnd, nullptr);
    main_ = vylo::ui::uiWindowState().mainWindow;
    // The old procedure is read before the new one is set, otherwise the recorder would forward to
    // itself without end. Both addresses pass through a LONG, which holds them whole only when
    // they fit in 32 bits.
    mainWindowProc = reinterpret_cast<WNDPROC>(GetWindowLong(main_, GWL_WNDPROC));
    SetWindowLong(main_, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(&recordingMainProc)));
    // Starting up causes messages of its own. Once the queues are idle, the trace so far and the
    // recorded messages are dropped, and the test sees just what its own calls cause.
    ASSERT_TRUE(waitUntil([] { return wsysQueuesIdle(); }));
    takeTrace();
    mainWindowGot.clear();
  }
  void TearDown() override {
    // Undoes SetUp roughly backwards: the window gets its own procedure back while it still
    // exists, then the UI stops, and the VM goes last.
    SetWindowLong(main_, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(mainWindowProc)));
    OPL_ui_shutdown();
    unsetenv("VYLO_FORM_TRACE");
    unsetenv("VYLO_SCREEN");
    std::remove(tracePath_.c_str());
    vylo::VM::shutdown();
  }
  // The lines written since the last call.
  Lines takeTrace() {
    // Reads the whole file again and returns the lines past the first seen_. With seen_ at 5 and 8
    // lines in the file, the last 3 come back and seen_ becomes 8. The tests call this right after
    // a native without waiting, so they rely on its lines being in the file when it returns.
    Lines lines;
    std::ifstream in(tracePath_);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    // The min keeps the start within the vector if the file holds fewer lines than before or
    // cannot be opened; the result is then empty.
    Lines fresh(lines.begin() + static_cast<long>(std::min(seen_, lines.size())), lines.end());
    seen_ = lines.size();
    return fresh;
  }
  // The VK_RETURN key presses that woke the VM since the last call.
  int32_t wakeUps() {
    // Counts a message only if it is WM_KEYDOWN with wParam 0x0D and lParam 0. Everything recorded
    // is then cleared, including messages that did not count, so a second call in a row gives 0
    // unless something new arrived.
    int32_t n = 0;
    for (const auto& m : mainWindowGot) n += m[0] == WM_KEYDOWN && m[1] == 0x0D && m[2] == 0 ? 1 : 0;
    mainWindowGot.clear();
    return n;
  }

  // Makes a Java boolean array with one byte per element, copied in order. An empty vector gives
  // an array of length 0, not null.
  static ObjectHeader* flags(const std::vector<uint8_t>& values) {
    vylo::ArrayObject* a =
        vylo::Heap::newArrayOrNull(static_cast<int32_t>(values.size()), vylo::KnownClass::BooleanArray);
    for (size_t i = 0; i < values.size(); i++) vylo::arrayData<uint8_t>(a)[i] = values[i];
    return &a->header;
  }
  // A screen of that class with its title, ticker and commands.
  static ObjectHeader* screen(const char* className, const char* title, const char* tickerText,
                              const std::vector<ObjectHeader*>& commands) {
    // No constructor runs, so whatever a native reads from the screen has to be stored here. A
    // null title is stored as null and a null ticker text leaves the ticker field alone, but the
    // commands field gets a list even when there are none. The peer data is not set.
    ObjectHeader* d = make(className);
    field<ObjectHeader*>(d, layout::Displayable::field_title) = title == nullptr ? nullptr : string(title);
    if (tickerText != nullptr) {
      ObjectHeader* ticker = lcdui("Ticker");
      field<ObjectHeader*>(ticker, layout::Ticker::field_text) = string(tickerText);
      field<ObjectHeader*>(d, layout::Displayable::field_ticker) = ticker;
    }
    field<ObjectHeader*>(d, layout::Displayable::field_commands) = objectList(commands);
    return d;
  }
  // A negative id clears the peer data. 0 is stored as an Integer like other ids, which matters
  // because a screen with id 0 still counts as having a peer.
  static void setScreenPeer(ObjectHeader* d, int32_t id) {
    field<ObjectHeader*>(d, layout::Displayable::field_data) = id < 0 ? nullptr : integer(id);
  }
  // The same rule as setScreenPeer, for the separate peer field that items have.
  static void setItemPeer(ObjectHeader* item, int32_t id) {
    field<ObjectHeader*>(item, layout::Item::field_data) = id < 0 ? nullptr : integer(id);
  }
  // Builds an item without peer data. The default command is a field of its own and is not added
  // to the list, so a caller wanting it in both passes it twice.
  static ObjectHeader* item(const char* simpleName, const std::vector<ObjectHeader*>& commands = {},
                            ObjectHeader* defaultCommand = nullptr) {
    ObjectHeader* i = lcdui(simpleName);
    field<ObjectHeader*>(i, layout::Item::field_commands) = objectList(commands);
    field<ObjectHeader*>(i, layout::Item::field_defaultCommand) = defaultCommand;
    return i;
  }

  std::string tracePath_;
  // How many lines of the trace file takeTrace() has already handed out.
  size_t seen_ = 0;
  HWND main_ = nullptr;
};

// Title, ticker, the commands with one relayout at the last, the content,
// then the screen; a Canvas also states its full-screen mode. The counter
// names Canvas, GameCanvas, Alert and Form screens; a List or TextBox is
// named by its native part.
TEST_F(FormNativesTest, EveryKindIsShownInOneOrder) {
  // kind is the number expected in the setCurrent message, and in the create message where there
  // is one. counted says whether the screen's id comes from the running counter.
  struct Row {
    const char* className;
    std::function<void(ObjectHeader*)> show;
    int32_t kind;
    bool counted;
  };
  const std::vector<Row> rows = {
      {"javax.microedition.lcdui.Canvas", OPL_form_showCanvas, 5, true},
      {"javax.microedition.lcdui.game.GameCanvas", OPL_form_showGameCanvas, 6, true},
      {"javax.microedition.lcdui.Alert", OPL_form_showAlert, 3, true},
      {"javax.microedition.lcdui.List", OPL_form_showList, 1, false},
      {"javax.microedition.lcdui.TextBox", OPL_form_showTextBox, 2, false},
      {"javax.microedition.lcdui.Form", OPL_form_showForm, 4, true},
  };
  // The last id taken from the counter, -1 before the first. It is kept across List and TextBox,
  // so those two must not use up a number: if Canvas gets n, then GameCanvas has n + 1, Alert n +
  // 2 and Form, after the two uncounted screens, n + 3.
  int32_t lastCounted = -1;
  for (const Row& r : rows) {
    ObjectHeader* a = command("A", 113);
    ObjectHeader* b = command("B", 114);
    ObjectHeader* c = command("C", 115);
    ObjectHeader* d = screen(r.className, "Tt", "news", {a, b, c});
    r.show(d);
    const int32_t id = OPL_form_getCurrentId();
    if (!r.counted) {
      EXPECT_NE(id, 0) << r.className;
    } else {
      if (lastCounted != -1) {
        EXPECT_EQ(id, lastCounted + 1) << r.className;
      }
      lastCounted = id;
    }
    // Of the three addCommand messages only the last has w=1, which asks for the relayout. The
    // first two carry 0, so the bar is laid out once and not three times.
    Lines want = {"msg 0x000C setTitle w=0 l=\"Tt\"", "msg 0x8074 setTicker w=0 l=\"news\"",
                  "msg 0x806B addCommand w=0 l=" + hex(a), "msg 0x806B addCommand w=0 l=" + hex(b),
                  "msg 0x806B addCommand w=1 l=" + hex(c)};
    // Kinds 1 to 3, List, TextBox and Alert, have a create message between their commands and
    // setCurrent. Form and the two canvases have none.
    if (r.kind <= 3) want.push_back("msg 0x806E create w=" + std::to_string(r.kind) + " l=" + hex(d));
    want.push_back("msg 0x8067 setCurrent w=" + std::to_string(id) + " l=" + std::to_string(r.kind));
    // Kinds 5 and 6 are the canvases; their mode follows setCurrent, as it names the screen by the
    // same id.
    if (r.kind >= 5) want.push_back("msg 0x807D setFullScreen w=" + std::to_string(id) + " l=0");
    EXPECT_EQ(takeTrace(), want) << r.className;
  }
}

// Leaving the screen leaves full screen without upcalls and clears the
// window; the next screen's commands count from 113 again.
TEST_F(FormNativesTest, RemovingTheScreenClearsItAndRestartsCommandIds) {
  // Draws one id first, so the counter has moved before the screen is removed. Without it, the 113
  // below would prove no restart. Drawing an id writes nothing to the trace, as the two expected
  // lines show.
  OPL_form_nextId(nullptr);
  OPL_form_removeCurrent(nullptr);
  EXPECT_EQ(takeTrace(), (Lines{"msg 0x807D setFullScreen w=0 l=0", "msg 0x806D clearScreen w=0 l=0"}));
  EXPECT_EQ(OPL_form_nextId(nullptr), 113);
  EXPECT_EQ(OPL_form_nextId(nullptr), 114);
  OPL_form_removeCurrent(nullptr);
  // Drops the lines of the second removal, which the check above has already covered once.
  takeTrace();
  EXPECT_EQ(OPL_form_nextId(nullptr), 113);
}

// No title shows "Java", no ticker sends 0, no commands none.
TEST_F(FormNativesTest, ABareScreenSendsNoCommands) {
  OPL_form_showForm(screen("javax.microedition.lcdui.Form", nullptr, nullptr, {}));
  const Lines got = takeTrace();
  // Exactly three lines means neither an addCommand nor a create message. The size is asserted
  // because the lines below are indexed.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], "msg 0x000C setTitle w=0 l=\"Java\"");
  EXPECT_EQ(got[1], "msg 0x8074 setTicker w=0 l=null");
  // rfind with position 0 tests for a prefix. The rest of the line holds an id from the counter,
  // which this test does not know.
  EXPECT_EQ(got[2].rfind("msg 0x8067 setCurrent w=", 0), 0u);
}

// An item's commands in list order, then its default command; a Spacer has none.
TEST_F(FormNativesTest, ItemsAreCreatedWithTheirCommands) {
  // b is both in the list and the default, so it is expected twice: once as an item command, once
  // as the default.
  ObjectHeader* a = command("A", 113);
  ObjectHeader* b = command("B", 114);
  ObjectHeader* s = item("StringItem", {a, b}, b);
  OPL_form_createStringItem(s);
  const int32_t id = OPL_form_finishItemCreation(s);
  EXPECT_NE(id, 0);
  // The id is made unsigned before printing, to match a wParam: a negative id such as -1 would
  // read 4294967295.
  const std::string w = " w=" + std::to_string(static_cast<uint32_t>(id)) + " ";
  EXPECT_EQ(takeTrace(), (Lines{"msg 0x806E create w=7 l=" + hex(s), "msg 0x8071 addItemCommand" + w + "l=" + hex(a),
                                "msg 0x8071 addItemCommand" + w + "l=" + hex(b),
                                "msg 0x8073 setItemDefaultCommand" + w + "l=" + hex(b)}));
  // The Spacer is given a command on purpose. Its create message must stand alone, without even
  // the null default command that a CustomItem sends.
  ObjectHeader* spacer = item("Spacer", {a});
  OPL_form_createSpacer(spacer);
  OPL_form_finishItemCreation(spacer);
  EXPECT_EQ(takeTrace(), Lines{"msg 0x806E create w=14 l=" + hex(spacer)});
  // Neither of these items may wake the VM; compare the CustomItem below.
  EXPECT_EQ(wakeUps(), 0);
}

// A new CustomItem is told its size, that it is shown, and to paint, then
// the VM is woken; an invalidated one gets its size and a paint again.
TEST_F(FormNativesTest, CustomItemsPostTheirSizesAndWakeTheVm) {
  ObjectHeader* c = item("CustomItem");
  OPL_form_createCustomItem(c);
  const int32_t id = OPL_form_finishItemCreation(c);
  ASSERT_NE(id, 0);
  // Taken before the sizes are asked for below, because those two calls can leave lines of their
  // own in the trace. The takeTrace() after them throws such lines away.
  const Lines created = takeTrace();
  const std::string w = " w=" + std::to_string(id) + " ";
  const std::string sizes = std::to_string(id) + " " + std::to_string(NativeForm_customItemGetWidth(id)) + " " +
                            std::to_string(NativeForm_customItemGetHeight(id));
  takeTrace();
  // {4} and {5} are the width and height queries, the same messages customItemGetWidth and
  // customItemGetHeight send. They come before upcall 31, which reports the answers together with
  // the id.
  EXPECT_EQ(created, (Lines{"msg 0x806E create w=13 l=" + hex(c), "msg 0x8073 setItemDefaultCommand" + w + "l=null",
                                "msg 0x807A customItem" + w + "{4}", "msg 0x807A customItem" + w + "{5}",
                                "upcall 31 customItemSize " + sizes, "upcall 30 customItemShow " + std::to_string(id),
                                "upcall 25 customItemPaint " + sizes}));
  // Three upcalls were queued but one key press is enough: the wake-up is per batch, not per
  // upcall.
  EXPECT_EQ(wakeUps(), 1);
  OPL_form_finishItemCreation(c);  // nothing pending any more
  EXPECT_EQ(takeTrace(), Lines{});

  // The peer is set by hand to 7 instead of the id from creation. Both sizes are then expected as
  // 0, and the size and paint upcalls still go out. Upcall 30 is missing because the item is not
  // newly shown.
  setItemPeer(c, 7);
  OPL_form_customItemInvalidate(c);
  EXPECT_EQ(takeTrace(), (Lines{"msg 0x807A customItem w=7 {3, " + hex(c) + "}", "msg 0x807A customItem w=7 {4}",
                                "msg 0x807A customItem w=7 {5}", "upcall 31 customItemSize 7 0 0",
                                "upcall 25 customItemPaint 7 0 0"}));
  EXPECT_EQ(wakeUps(), 1);
  // Without a peer the invalidation ends early: no message, no upcall and no wake-up.
  setItemPeer(c, -1);
  OPL_form_customItemInvalidate(c);
  EXPECT_EQ(takeTrace(), Lines{});
  EXPECT_EQ(wakeUps(), 0);
}

// Each native that names its object by the id in its peer data: with peer
// data one message with that id, without it nothing at all and 0.
TEST_F(FormNativesTest, NullPeerDataSendsNothing) {
  // One string and one Command fill the object arguments of the rows. The trace prints a string as
  // its quoted text and another object as its address, so the Command can also stand where a
  // native takes a different class.
  ObjectHeader* text = string("ab");
  ObjectHeader* other = lcdui("Command");
  const std::string t = "\"ab\"";
  const std::string o = hex(other);
  // The call gives back the native's result, or 0 where it has none. The caret rows reduce theirs
  // to 0 or 1. In the Alert rows w is the operation and not the id, so 9 does not appear there.
  struct Row {
    const char* kind;  // an Item kind, or a screen class
    std::function<int32_t(ObjectHeader*)> call;
    std::string line;  // with the id 9
  };
  // Where a line has braces, the first number is often the operation: for a TextBox 0 is text, 1
  // constraints, 2 input mode, 3 maximum size and 4 caret. A row must cause exactly one line,
  // which is why setSelectedFlags gets a single flag; its {1, 0, 1} reads operation, index, flag.
  // A null object in such a structure shows as 0 or null depending on the message.
  const std::vector<Row> rows = {
      {"Form", [&](ObjectHeader* f) { OPL_form_insertItem(f, nullptr, 2, 1); return 0; },
       "msg 0x806F insertItem w=9 {0, 2, 1}"},
      {"Canvas", [](ObjectHeader* d) { OPL_form_setFullScreenMode(d, 0); return 0; },
       "msg 0x807D setFullScreen w=9 l=0"},
      {"Alert", [&](ObjectHeader* d) { OPL_form_alertSetIndicator(d, nullptr, other); return 0; },
       "msg 0x8069 alert w=4 l=" + o},
      {"Alert", [](ObjectHeader* d) { OPL_form_alertDismiss(d, 1); return 0; }, "msg 0x8069 alert w=5 l=1"},
      {"TextBox", [&](ObjectHeader* d) { OPL_form_textBoxSetText(d, 1, 2, text); return 0; },
       "msg 0x806A textBox w=9 {0, 1, 2, " + t + "}"},
      {"TextBox", [](ObjectHeader* d) { OPL_form_textBoxSetConstraints(d, 3); return 0; },
       "msg 0x806A textBox w=9 {1, 3}"},
      {"TextBox", [](ObjectHeader* d) { OPL_form_textBoxSetInputMode(d, nullptr); return 0; },
       "msg 0x806A textBox w=9 {2, 0}"},
      {"TextBox", [](ObjectHeader* d) { OPL_form_textBoxSetMaxSize(d, 40); return 0; },
       "msg 0x806A textBox w=9 {3, 40}"},
      {"TextBox", [](ObjectHeader* d) { return OPL_form_textBoxGetCaretPosition(d) == 0 ? 0 : 1; },
       "msg 0x806A textBox w=9 {4, -1}"},
      {"StringItem", [&](ObjectHeader* i) { OPL_form_scrollToItem(nullptr, i); return 0; },
       "msg 0x8070 scrollToItem w=9 l=0"},
      {"StringItem", [&](ObjectHeader* i) { OPL_form_commitItem(nullptr, i, nullptr); return 0; },
       "msg 0x807C commitItem w=9 l=0"},
      {"StringItem", [&](ObjectHeader* i) { OPL_form_addItemCommand(i, other); return 0; },
       "msg 0x8071 addItemCommand w=9 l=" + o},
      {"StringItem", [&](ObjectHeader* i) { OPL_form_removeItemCommand(i, other); return 0; },
       "msg 0x8072 removeItemCommand w=9 l=" + o},
      {"StringItem", [&](ObjectHeader* i) { OPL_form_setItemDefaultCommand(i, nullptr); return 0; },
       "msg 0x8073 setItemDefaultCommand w=9 l=null"},
      {"StringItem", [&](ObjectHeader* i) { OPL_form_setItemLabel(i, text); return 0; },
       "msg 0x8080 setItemLabel w=9 l=" + t},
      {"StringItem", [&](ObjectHeader* i) { OPL_form_stringItemSetText(i, text); return 0; },
       "msg 0x8075 stringItemSetText w=9 l=" + t},
      {"ChoiceGroup", [&](ObjectHeader* i) { OPL_form_choiceGroupSetContents(i, text, nullptr, 0, 1); return 0; },
       "msg 0x807B choiceGroup w=9 {2, " + t + ", null, 0, 1}"},
      {"ChoiceGroup", [&](ObjectHeader* i) { OPL_form_choiceGroupSetSelectedFlags(i, flags({1})); return 0; },
       "msg 0x807B choiceGroup w=9 {1, 0, 1}"},
      {"ChoiceGroup", [](ObjectHeader* i) { OPL_form_choiceGroupSetSelectedIndex(i, 2, 0); return 0; },
       "msg 0x807B choiceGroup w=9 {1, 2, 0}"},
      {"DateField", [](ObjectHeader* i) { OPL_form_dateFieldSetInputMode(i, 2, 220, 1791994880, 1); return 0; },
       "msg 0x8077 dateField w=9 {0, 2, 220, 1791994880, 1}"},
      {"DateField", [](ObjectHeader* i) { OPL_form_dateFieldSetDate(i, 0, 0, 0); return 0; },
       "msg 0x8077 dateField w=9 {1, 0, 0, 0, 0}"},
      {"Gauge", [](ObjectHeader* i) { OPL_form_gaugeSetMaxValue(i, 10, 10); return 0; },
       "msg 0x8079 gauge w=9 {10, 10}"},
      {"Gauge", [](ObjectHeader* i) { OPL_form_gaugeSetValue(i, 4); return 0; }, "msg 0x8079 gauge w=9 {-2147483648, 4}"},
      {"ImageItem", [&](ObjectHeader* i) { OPL_form_imageItemSetImage(i, nullptr); return 0; },
       "msg 0x8076 imageItemSetImage w=9 l=null"},
      {"TextField", [&](ObjectHeader* i) { OPL_form_textFieldSetText(i, 0, 0, nullptr); return 0; },
       "msg 0x8078 textField w=9 {0, 0, 0, null}"},
      {"TextField", [](ObjectHeader* i) { OPL_form_textFieldSetConstraints(i, 2); return 0; },
       "msg 0x8078 textField w=9 {1, 2}"},
      {"TextField", [](ObjectHeader* i) { OPL_form_textFieldSetInputMode(i, nullptr); return 0; },
       "msg 0x8078 textField w=9 {2, 0}"},
      {"TextField", [](ObjectHeader* i) { OPL_form_textFieldSetMaxSize(i, 8); return 0; },
       "msg 0x8078 textField w=9 {3, 8}"},
      {"TextField", [](ObjectHeader* i) { return OPL_form_textFieldGetCaretPosition(i) == 0 ? 0 : 1; },
       "msg 0x8078 textField w=9 {4, -1}"},
      {"Spacer", [](ObjectHeader* i) { OPL_form_spacerSetMinimumSize(i, 12, 13); return 0; },
       "msg 0x807F spacerSetMinimumSize w=9 {12, 13}"},
      {"CustomItem", [](ObjectHeader* i) { return OPL_form_customItemGetWidth(i); }, "msg 0x807A customItem w=9 {4}"},
      {"CustomItem", [](ObjectHeader* i) { return OPL_form_customItemGetHeight(i); },
       "msg 0x807A customItem w=9 {5}"},
      {"CustomItem", [&](ObjectHeader* i) { OPL_form_customItemPaint(i, other); return 0; },
       "msg 0x807A customItem w=9 {0, " + o + ", 0, 0, 0, 0}"},
      {"CustomItem", [&](ObjectHeader* i) { OPL_form_customItemPaintRegion(i, other, 1, 2, 3, 4); return 0; },
       "msg 0x807A customItem w=9 {1, " + o + ", 1, 2, 3, 4}"},
      {"CustomItem", [](ObjectHeader* i) { OPL_form_customItemTraverseResult(i, 0, 5, 1, 2, 3, 4); return 0; },
       "msg 0x807A customItem w=9 {2, 0, 5, 1, 2, 3, 4}"},
  };
  // Decides how the object is built and which peer field is filled, Displayable's or Item's. A row
  // for another screen class needs its name here too, or it would be treated as an item.
  const std::vector<std::string> screens = {"Form", "Canvas", "Alert", "TextBox"};
  for (const Row& r : rows) {
    const bool isScreen = std::find(screens.begin(), screens.end(), r.kind) != screens.end();
    // A new object for each row, so no peer data is left from the row before.
    ObjectHeader* object = isScreen ? lcdui(r.kind) : item(r.kind);
    EXPECT_EQ(r.call(object), 0) << r.line;
    EXPECT_EQ(takeTrace(), Lines{}) << "without peer data: " << r.line;
    if (isScreen) {
      setScreenPeer(object, 9);
    } else {
      setItemPeer(object, 9);
    }
    // The result is not checked this time; only the message matters, since id 9 was never handed
    // out by a creation here.
    r.call(object);
    EXPECT_EQ(takeTrace(), Lines{r.line});
  }
  // A null item sends nothing either.
  OPL_form_scrollToItem(nullptr, nullptr);
  // Here the item itself is null, not just its peer data, so the natives have to test the item
  // before reading its field.
  OPL_form_commitItem(nullptr, nullptr, nullptr);
  EXPECT_EQ(takeTrace(), Lines{});
}

// Flags go one message each, so an empty array sends none; an Alert's
// indicator change is sent when the indicator goes as well.
TEST_F(FormNativesTest, EmptyFlagsSendNothingAndARemovedIndicatorIsSent) {
  ObjectHeader* l = lcdui("List");
  // Id 0 is a real id: the messages below are sent with w=0. Only null peer data stops them.
  setScreenPeer(l, 0);
  OPL_form_listSetSelectedFlags(l, flags({}));
  EXPECT_EQ(takeTrace(), Lines{});
  // Each flag becomes operation 1, its index and its value: {1, 0} gives {1, 0, 1} for row 0 and
  // {1, 1, 0} for row 1.
  OPL_form_listSetSelectedFlags(l, flags({1, 0}));
  EXPECT_EQ(takeTrace(), (Lines{"msg 0x8068 list w=0 {1, 0, 1}", "msg 0x8068 list w=0 {1, 1, 0}"}));
  ObjectHeader* a = lcdui("Alert");
  setScreenPeer(a, 4);
  ObjectHeader* gauge = item("Gauge");
  // The message carries the third argument, here null; the gauge in second place does not appear
  // in it. The w=4 is the indicator operation, as in the table above where the peer was 9, and
  // only happens to equal this Alert's id.
  OPL_form_alertSetIndicator(a, gauge, nullptr);
  EXPECT_EQ(takeTrace(), Lines{"msg 0x8069 alert w=4 l=null"});
  EXPECT_EQ(OPL_form_alertSetString(a, nullptr), 0);
  EXPECT_EQ(takeTrace(), Lines{"msg 0x8069 alert w=2 l=null"});
}

// A screen's commands rebuilt: all removed and resent with one relayout, or
// emptied at once when it has none left.
TEST_F(FormNativesTest, ChangedCommandsAreResentWhole) {
  ObjectHeader* a = command("A", 113);
  ObjectHeader* b = command("B", 114);
  ObjectHeader* f = screen("javax.microedition.lcdui.Form", "F", nullptr, {a, b});
  OPL_form_commandsChanged(f);
  // The Form has commands but no peer data yet, so nothing is sent.
  EXPECT_EQ(takeTrace(), Lines{});
  setScreenPeer(f, 3);
  OPL_form_commandsChanged(f);
  // The relayout flag travels in w of the last message only. With commands to follow,
  // removeCommand has 0 and the final addCommand has 1.
  EXPECT_EQ(takeTrace(), (Lines{"msg 0x806C removeCommand w=0 l=null", "msg 0x806B addCommand w=0 l=" + hex(a),
                                "msg 0x806B addCommand w=1 l=" + hex(b)}));
  field<ObjectHeader*>(f, layout::Displayable::field_commands) = objectList({});
  OPL_form_commandsChanged(f);
  // With nothing to add, removeCommand is itself the last message and so carries the 1; otherwise
  // the old bar would get no relayout.
  EXPECT_EQ(takeTrace(), Lines{"msg 0x806C removeCommand w=1 l=null"});
}

}  // namespace
