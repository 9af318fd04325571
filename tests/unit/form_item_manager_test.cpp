// The item manager through the form window's API on the headless UI thread:
// real StringItem and Spacer objects of the class library (fields set
// directly) created, laid out, labelled, scrolled, traversed, pooled and
// replaced, with the window rectangles and the scroll bar read back. This
// thread plays the VM; keys and scroll requests are sent to the windows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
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
#include "native/form/form_window.h"
#include "native/form/item_manager.h"
#include "native/form/items/native_string_item.h"
#include "native/form/native_form.h"
#include "native/ui/main_window.h"
#include "platform/wsys/controls.h"
#include "platform/wsys/input_dispatch.h"
#include "platform/wsys/message.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/scroll_bar.h"
#include "vm/heap.h"
#include "vm/java_string.h"
#include "layout/object_layout.h"
#include "vm/vm_start.h"

namespace {

using namespace vylo::wsys;
using vylo::ObjectHeader;
using vylo::form::formWindow;
using vylo::form::ItemManager;
using vylo::form::NativeItem;
namespace layout = vylo::romlayout;
using Lines = std::vector<std::string>;

constexpr WPARAM kVkUp = 38;
constexpr WPARAM kVkDown = 40;

template <typename T>
T& field(ObjectHeader* object, int offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(object) + offset);
}

bool waitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 500; i++) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

struct Bar {
  int32_t min, max, page, pos;
  bool shown;
};

class FormItemManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(vylo::VM::start(0, nullptr), 0);
    setenv("VYLO_HEADLESS", "1", 1);
    unsetenv("VYLO_INPUT_SCRIPT");
    setenv("VYLO_SCREEN", "240x320", 1);
    tracePath_ = ::testing::TempDir() + "form-items-trace-" + std::to_string(getpid()) + ".txt";
    std::remove(tracePath_.c_str());
    setenv("VYLO_FORM_TRACE", tracePath_.c_str(), 1);
    OPL_ui_startUIThread();
    ASSERT_NE(g_formWnd, nullptr);
    NativeForm_setCurrent(1, 4);
    idle();
  }
  void TearDown() override {
    OPL_ui_shutdown();
    unsetenv("VYLO_FORM_TRACE");
    unsetenv("VYLO_SCREEN");
    std::remove(tracePath_.c_str());
    vylo::VM::shutdown();
  }
  void idle() { ASSERT_TRUE(waitUntil([] { return wsysQueuesIdle(); })); }
  Lines upcalls() {
    Lines lines;
    std::ifstream in(tracePath_);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    Lines fresh;
    for (size_t i = seen_; i < lines.size(); i++)
      if (lines[i].rfind("upcall ", 0) == 0) fresh.push_back(lines[i]);
    seen_ = lines.size();
    return fresh;
  }

  static ObjectHeader* make(const char* simpleName) {
    ObjectHeader* o = vylo::Heap::newObjectOrNull(
        vylo::ClassRegistry::findByName((std::string("javax.microedition.lcdui.") + simpleName).c_str(), true));
    EXPECT_NE(o, nullptr) << simpleName;
    return o;
  }
  static ObjectHeader* string(const std::string& text) { return &vylo::JavaString::fromAsciiOrNull(text.c_str())->header; }
  static int32_t stringItem(const std::string& text, const char* label = nullptr, int32_t itemLayout = 0) {
    ObjectHeader* i = make("StringItem");
    field<ObjectHeader*>(i, layout::StringItem::field_text) = string(text);
    field<int32_t>(i, layout::Item::field_layout) = itemLayout;
    if (label != nullptr) field<ObjectHeader*>(i, layout::Item::field_label) = string(label);
    return NativeForm_createStringItem(i);
  }
  // A StringItem of that appearance with one command or none.
  static int32_t appearing(int32_t appearance, bool withCommand) {
    ObjectHeader* i = make("StringItem");
    field<ObjectHeader*>(i, layout::StringItem::field_text) = string("x");
    field<int32_t>(i, layout::StringItem::field_appearanceMode) = appearance;
    ObjectHeader* commands = vylo::Heap::newObjectOrNull(vylo::ClassRegistry::findByName("com.vylo.util.ObjectList", true));
    vylo::ArrayObject* elements = vylo::Heap::newArrayOrNull(2, vylo::KnownClass::ObjectArray);
    vylo::arrayData<ObjectHeader*>(elements)[0] = withCommand ? make("Command") : nullptr;
    field<int32_t>(commands, layout::ObjectList::field_count) = withCommand ? 1 : 0;
    field<ObjectHeader*>(commands, layout::ObjectList::field_elements) = &elements->header;
    field<ObjectHeader*>(i, layout::Item::field_commands) = commands;
    return NativeForm_createStringItem(i);
  }
  static int32_t spacer(int32_t width, int32_t height, int32_t itemLayout = 0) {
    ObjectHeader* s = make("Spacer");
    field<int32_t>(s, layout::Spacer::field_minWidth) = width;
    field<int32_t>(s, layout::Spacer::field_minHeight) = height;
    field<int32_t>(s, layout::Item::field_layout) = itemLayout;
    return NativeForm_createSpacer(s);
  }

  static ItemManager& manager() { return *formWindow()._itemManager; }
  static NativeItem* item(int32_t id) { return vylo::form::itemOfNativeId(static_cast<uint32_t>(id)); }
  static HWND window(int32_t id) { return item(id)->GetItemWindow(); }
  static RECT rect(int32_t id) { return manager().RectInForm(window(id)); }
  static RECT labelRect(int32_t id) {
    return manager().RectInForm(vylo::form::labelAsItem(manager().LabelOf(item(id)))->GetItemWindow());
  }
  static RECT client() {
    RECT r;
    GetClientRect(g_formWnd, &r);
    return r;
  }
  static Bar bar() {
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    GetScrollInfo(g_formWnd, SB_VERT, &info);
    const bool shown = (static_cast<DWORD>(GetWindowLong(g_formWnd, GWL_STYLE)) & WS_VSCROLL) != 0;
    return Bar{info.nMin, info.nMax, static_cast<int32_t>(info.nPage), info.nPos, shown};
  }
  static void key(int32_t id, WPARAM vk) { SendMessage(window(id), WM_KEYDOWN, vk, 0); }
  static void scroll(UINT request) { SendMessage(g_formWnd, WM_VSCROLL, request, 0); }

  std::string tracePath_;
  size_t seen_ = 0;
};

// A label 5 below the previous item and 3 in, its item 6 below it; the
// ticker at the client's top without margins; alignment in itemWidth; an
// item of layout 0x200000 fills the rest of the client area.
TEST_F(FormItemManagerTest, ItemsAndLabelsAreStackedWithTheirMargins) {
  ObjectHeader* ticker = string("news");
  const int32_t a = stringItem("first");
  const int32_t b = stringItem("second", "Label");
  const int32_t right = spacer(20, 10, 2);
  const int32_t centre = spacer(21, 10, 3);
  const int32_t fill = spacer(5, 5, 0x200000);
  NativeForm_setTicker(ticker);
  const int32_t w = manager().itemWidth;
  EXPECT_EQ(w, 240 - 13 - 6);
  HWND strip = manager().items.front()->GetItemWindow();
  const RECT t = manager().RectInForm(strip);
  EXPECT_EQ(t.left, 0);
  EXPECT_EQ(t.top, 0);
  EXPECT_EQ(t.height(), 19);
  EXPECT_EQ(rect(a).top, t.bottom + 5);
  EXPECT_EQ(rect(a).left, 3);
  EXPECT_EQ(labelRect(b).top, rect(a).bottom + 5);
  EXPECT_EQ(labelRect(b).left, 3);
  EXPECT_EQ(rect(b).top, labelRect(b).bottom + 6);
  EXPECT_EQ(rect(right).left, 3 + w - 20);
  EXPECT_EQ(rect(right).top, rect(b).bottom + 5);
  EXPECT_EQ(rect(centre).left, 3 + (w - 21) / 2);
  EXPECT_EQ(rect(fill).top, rect(centre).bottom);
  EXPECT_EQ(rect(fill).left, 0);
  EXPECT_EQ(rect(fill).width(), client().width());
  EXPECT_EQ(rect(fill).bottom, client().bottom);
  // Tab order follows display order, labels and the ticker left out.
  EXPECT_EQ(GetNextDlgTabItem(g_formWnd, nullptr, 0), window(a));
  EXPECT_EQ(GetNextDlgTabItem(g_formWnd, window(a), 0), window(b));
}

// Content exactly as tall as the client area shows no bar; one pixel taller
// shows it with the range [top - 5, bottom + 5] and the client height as page.
TEST_F(FormItemManagerTest, TheScrollBarShowsOnlyWhenTheContentIsTaller) {
  const int32_t height = client().height();
  const int32_t s = spacer(10, height);
  EXPECT_FALSE(bar().shown);
  NativeForm_spacerSetMinimumSize(s, 10, height + 1);
  const Bar b = bar();
  EXPECT_TRUE(b.shown);
  EXPECT_EQ(b.min, 0);
  EXPECT_EQ(b.max, 5 + height + 1 + 5);
  EXPECT_EQ(b.page, height);
  EXPECT_EQ(b.pos, 0);
  NativeForm_spacerSetMinimumSize(s, 10, height);
  EXPECT_FALSE(bar().shown);
}

// LINEDOWN moves by a twentieth of the range (5 at least), PAGEDOWN by a
// tenth; the bar's clamps hold at the ends; the children move with it.
TEST_F(FormItemManagerTest, ScrollRequestsMoveByTheirShareOfTheRange) {
  const int32_t page = client().height();
  struct Row {
    int32_t range;
    UINT request;
    int32_t moved;
  } rows[] = {{60, SB_LINEDOWN, 5}, {400, SB_LINEDOWN, 20}, {400, SB_PAGEDOWN, 40}, {60, SB_PAGEDOWN, 6}};
  for (const Row& r : rows) {
    NativeForm_clearScreen();
    const int32_t s = spacer(10, r.range + page - 10);  // range = height + 10 - page
    ASSERT_EQ(bar().max - bar().page - bar().min, r.range);
    scroll(r.request);
    EXPECT_EQ(bar().pos, r.moved) << r.range << " " << r.request;
    EXPECT_EQ(rect(s).top, 5 - r.moved);
    scroll(SB_PAGEUP);
    EXPECT_EQ(bar().pos, 0);
    EXPECT_EQ(rect(s).top, 5);
  }
}

// The thumb dragged to the bottom of a form taller than 32767 pixels lands
// at the bottom (the bar's 32-bit track position), not at the top.
TEST_F(FormItemManagerTest, TheThumbReachesTheBottomOfAVeryTallForm) {
  const int32_t s = spacer(10, 100000);
  RECT frame;
  GetWindowRect(g_formWnd, &frame);
  const int32_t x = frame.right - 6;
  const int32_t thumbY = frame.top + GetSystemMetrics(SM_CYVSCROLL) + 3;
  std::thread frontEnd([&] {
    inputSink()->pen(PenAction::kDown, x, thumbY);
    inputSink()->pen(PenAction::kMove, x, thumbY + 100);
    inputSink()->pen(PenAction::kMove, x, frame.bottom + 50);
    inputSink()->pen(PenAction::kUp, x, frame.bottom + 50);
  });
  frontEnd.join();
  idle();
  const Bar b = bar();
  EXPECT_EQ(b.pos, b.max - b.page + 1);
  EXPECT_GT(b.pos, 32767);
  EXPECT_EQ(rect(s).top, 5 - b.pos);
}

// DOWN from the form enters the first item (a key queued for the form goes
// to the item that has the focus when it is handled); on an item taller than the
// client area it scrolls a third at a time before the focus moves on; after
// the last item it does nothing. UP comes back the same way.
TEST_F(FormItemManagerTest, UpAndDownTraverseByThirds) {
  std::string tall;
  for (int i = 0; i < 40; i++) tall += "line\n";
  const int32_t a = stringItem("a");
  const int32_t b = stringItem(tall);
  const int32_t c = stringItem("c");
  const RECT area = client();
  const int32_t third = area.height() / 3;
  ASSERT_GT(rect(b).height(), area.height());
  const int32_t bTop = rect(b).top;
  SetFocus(g_formWnd);
  // Both queued for the form: the first enters a, the second is a's.
  PostMessage(g_formWnd, WM_KEYDOWN, kVkDown, 0);
  PostMessage(g_formWnd, WM_KEYDOWN, kVkDown, 0);
  idle();
  EXPECT_EQ(GetFocus(), window(b));
  EXPECT_EQ(bar().pos, std::min(third, bTop - area.top));
  int presses = 0;
  while (GetFocus() == window(b) && presses < 20) {
    const int32_t before = bar().pos;
    const bool bottomHidden = rect(b).bottom > area.bottom;
    key(b, kVkDown);
    if (bottomHidden) {
      EXPECT_EQ(GetFocus(), window(b));
      EXPECT_EQ(bar().pos, std::min(before + third, bar().max - bar().page + 1));
    }
    presses++;
  }
  EXPECT_EQ(GetFocus(), window(c));
  EXPECT_GE(presses, 3);
  const int32_t end = bar().pos;
  key(c, kVkDown);
  EXPECT_EQ(GetFocus(), window(c));
  EXPECT_EQ(bar().pos, end);
  key(c, kVkUp);
  EXPECT_EQ(GetFocus(), window(b));
  for (presses = 0; GetFocus() != window(a) && presses < 20; presses++) key(b, kVkUp);
  EXPECT_EQ(GetFocus(), window(a));
  EXPECT_EQ(rect(a).top, 5);
}

// After a relayout of a scrolled form the range's minimum is below 0: an
// upward scroll past it stops at the minimum, with the first item in view.
TEST_F(FormItemManagerTest, ScrollingUpAfterARelayoutReachesTheTop) {
  const int32_t a = stringItem("a");
  const int32_t s = spacer(10, 1000);
  NativeForm_scrollToItem(a);
  scroll(SB_LINEDOWN);
  const int32_t scrolled = bar().pos;
  ASSERT_GT(scrolled, 5);
  NativeForm_spacerSetMinimumSize(s, 10, 1000);  // relayout from the spacer: position 0 again
  EXPECT_EQ(bar().pos, 0);
  EXPECT_EQ(bar().min, 5 - scrolled - 5);
  key(a, kVkUp);  // its top is above the client: scroll up by a third, past the minimum
  EXPECT_EQ(bar().pos, bar().min);
  EXPECT_EQ(rect(a).top, 5);
  EXPECT_EQ(GetFocus(), window(a));
}

// The track position is where the thumb is in the range's own terms: taken
// and let go in place after a relayout of a scrolled form (minimum below 0),
// the form stays where it is; dragged up past the bar, it reaches the minimum.
TEST_F(FormItemManagerTest, TheThumbKeepsItsPlaceWhenTheMinimumIsBelowZero) {
  stringItem("a");
  const int32_t s = spacer(10, 1000);
  scroll(SB_PAGEDOWN);
  scroll(SB_PAGEDOWN);
  NativeForm_spacerSetMinimumSize(s, 10, 1000);  // position 0, minimum below 0
  ASSERT_LT(bar().min, -5);
  const int32_t top = rect(s).top;
  RECT frame;
  GetWindowRect(g_formWnd, &frame);
  const int32_t x = frame.right - 6;
  const int32_t barHeight = frame.bottom - frame.top - 2 * GetSystemMetrics(SM_CYVSCROLL);
  const Bar before = bar();
  const int32_t thumbY = frame.top + GetSystemMetrics(SM_CYVSCROLL) +
                         barHeight * (before.pos - before.min) / (before.max - before.min + 1) + 2;
  std::thread inPlace([&] {
    inputSink()->pen(PenAction::kDown, x, thumbY);
    inputSink()->pen(PenAction::kUp, x, thumbY);
  });
  inPlace.join();
  idle();
  EXPECT_EQ(bar().pos, 0);
  EXPECT_EQ(rect(s).top, top);
  std::thread up([&] {
    inputSink()->pen(PenAction::kDown, x, thumbY);
    inputSink()->pen(PenAction::kMove, x, frame.top - 50);
    inputSink()->pen(PenAction::kUp, x, frame.top - 50);
  });
  up.join();
  idle();
  EXPECT_EQ(bar().pos, bar().min);
  EXPECT_EQ(rect(s).top, top - bar().min);
}

// Twenty StringItems removed one by one: fifteen go to the pool, the rest
// are destroyed; new ones take the pooled windows back, last in first out,
// under their old ids.
TEST_F(FormItemManagerTest, RemovedStringItemsArePooledUpToFifteen) {
  std::vector<int32_t> ids;
  std::vector<HWND> windows;
  for (int i = 0; i < 20; i++) {
    ids.push_back(stringItem("item " + std::to_string(i)));
    windows.push_back(window(ids.back()));
  }
  for (int i = 0; i < 20; i++) NativeForm_insertItem(1, 0, 0, 1);
  EXPECT_TRUE(manager().items.empty());
  const auto& pool = manager().pools[static_cast<size_t>(vylo::form::ItemPool::StringItem)];
  EXPECT_EQ(pool.size(), 15u);
  for (int i = 0; i < 20; i++) {
    EXPECT_EQ(IsWindow(windows[i]) != 0, i < 15) << i;
    if (i < 15) {
      EXPECT_FALSE(IsWindowVisible(windows[i])) << i;
    }
  }
  const int32_t again = stringItem("again", "With a label");
  EXPECT_EQ(again, ids[14]);
  EXPECT_EQ(window(again), windows[14]);
  EXPECT_TRUE(IsWindowVisible(windows[14]));
  EXPECT_EQ(item(again)->label, u"With a label");
  EXPECT_EQ(pool.size(), 14u);
  NativeForm_clearScreen();
  EXPECT_TRUE(pool.empty());
  EXPECT_FALSE(IsWindow(windows[0]));
}

// A creation that failed leaves the Java list one longer than the native
// one: indexes and counts beyond the items are clamped, and a new item is
// taken from where it is.
TEST_F(FormItemManagerTest, ReplaceItemsClampsToTheItemsThereAre) {
  const int32_t a = stringItem("a");
  const int32_t b = stringItem("b");
  NativeForm_insertItem(1, 0, 2, 0);  // the failed creation's insertion: nothing to insert
  NativeForm_insertItem(1, 0, 3, 1);  // the Java side removes its third item
  NativeForm_insertItem(1, 0, 1, 5);
  ASSERT_EQ(manager().items.size(), 1u);
  EXPECT_EQ(manager().items[0], item(a));
  EXPECT_FALSE(IsWindowVisible(window(b)));  // pooled
  const int32_t c = stringItem("c");
  NativeForm_insertItem(1, c, 0, 0);
  ASSERT_EQ(manager().items.size(), 2u);
  EXPECT_EQ(manager().items[0], item(c));
  EXPECT_EQ(manager().items[1], item(a));
  const int32_t d = stringItem("d");
  NativeForm_insertItem(1, d, 9, 0);
  EXPECT_EQ(manager().items.back(), item(d));
  EXPECT_EQ(rect(a).top, rect(c).bottom + 5);
}

// Enter commits the item and then runs its default command as a menu
// choice would; without one it only commits. The focus posts upcall 4.
TEST_F(FormItemManagerTest, EnterRunsTheDefaultCommand) {
  const int32_t a = stringItem("a");
  upcalls();
  NativeForm_scrollToItem(a);
  EXPECT_EQ(upcalls(), Lines{"upcall 4 itemFocus 1 " + std::to_string(a)});
  SendMessage(window(a), WM_CHAR, 13, 0);
  EXPECT_EQ(upcalls(), Lines{});
  ObjectHeader* command = make("Command");
  ObjectHeader* id = vylo::Heap::newObjectOrNull(vylo::ClassRegistry::findByName("java.lang.Integer", true));
  field<int32_t>(id, layout::Integer::field_value) = 117;
  field<ObjectHeader*>(command, layout::Command::field_label) = string("Go");
  field<int32_t>(command, layout::Command::field_commandType) = 8;
  field<ObjectHeader*>(command, layout::Command::field_data) = id;
  NativeForm_addItemCommand(a, command);
  NativeForm_setItemDefaultCommand(a, command);
  EXPECT_EQ(item(a)->defaultCommand, 117);
  SendMessage(window(a), WM_CHAR, 13, 0);
  EXPECT_EQ(upcalls(), Lines{"upcall 2 itemCommand " + std::to_string(a) + " 117"});
  NativeForm_removeItemCommand(a, command);
  EXPECT_EQ(item(a)->defaultCommand, 0);
  EXPECT_TRUE(item(a)->commands.empty());
}

// An Alert: an empty image item of 0 x 0 centred above its centred text;
// a text that no longer fits answers 1 (the scroll bar shows); dismissal
// removes both.
TEST_F(FormItemManagerTest, AnAlertIsACentredImageOverItsText) {
  ObjectHeader* alert = make("Alert");
  field<ObjectHeader*>(alert, layout::Alert::field_text) = string("Hello");
  EXPECT_EQ(NativeForm_createAlert(alert), 1);
  ASSERT_EQ(manager().items.size(), 2u);
  const RECT image = manager().RectInForm(manager().items[0]->GetItemWindow());
  const RECT text = manager().RectInForm(manager().items[1]->GetItemWindow());
  const int32_t w = manager().itemWidth;
  EXPECT_EQ(image.width(), 0);
  EXPECT_EQ(image.left, 3 + w / 2);
  EXPECT_EQ(text.top, image.bottom + 5);
  EXPECT_EQ(text.left, 3 + (w - text.width()) / 2);
  std::string longText;
  for (int i = 0; i < 60; i++) longText += "line\n";
  EXPECT_EQ(NativeForm_alertSetString(0, string(longText)), 1);
  EXPECT_TRUE(bar().shown);
  EXPECT_EQ(NativeForm_alertSetString(0, string("Bye")), 0);
  NativeForm_alertDismiss(0, 0);
  EXPECT_TRUE(manager().items.empty());
}

// The ticker goes in front of the items and leaves with its strip.
TEST_F(FormItemManagerTest, TheTickerComesAndGoesInFront) {
  const int32_t a = stringItem("a");
  EXPECT_EQ(rect(a).top, 5);
  EXPECT_EQ(NativeForm_setTicker(string("one\ntwo")), 1);
  ASSERT_EQ(manager().items.size(), 2u);
  EXPECT_EQ(rect(a).top, 19 + 5);
  NativeForm_setTicker(string("three"));
  EXPECT_EQ(manager().items.size(), 2u);
  HWND strip = manager().items.front()->GetItemWindow();
  NativeForm_setTicker(nullptr);
  EXPECT_FALSE(IsWindow(strip));
  EXPECT_EQ(formWindow().ticker, nullptr);
  ASSERT_EQ(manager().items.size(), 1u);
  EXPECT_EQ(rect(a).top, 5);
}

// PLAIN shows as HYPERLINK on an item with commands, HYPERLINK and BUTTON
// as PLAIN on one without; a BUTTON's text is 6 narrower than the items.
TEST_F(FormItemManagerTest, TheAppearanceFollowsTheCommands) {
  struct Row {
    int32_t requested;
    bool withCommand;
    int32_t shown;
  } rows[] = {{0, false, 0}, {0, true, 1}, {1, false, 0}, {1, true, 1}, {2, false, 0}, {2, true, 2}};
  for (const Row& r : rows) {
    auto* shown = dynamic_cast<vylo::form::NativeStringItem*>(item(appearing(r.requested, r.withCommand)));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->appearance, r.shown) << r.requested << " " << r.withCommand;
    EXPECT_EQ(shown->maxTextWidth, manager().itemWidth - (r.shown == 2 ? 6 : 0));
  }
}

struct ProbeTraits {
  static constexpr const char16_t* className = u"FormProbeItem";
  static constexpr const char16_t* superclassName = u"STATIC";
  static constexpr DWORD style = 0x50010000;
  static constexpr DWORD exStyle = 0;
};

// An item that counts the commits of its value.
class Probe : public vylo::form::CommonItemImpl<Probe, ProbeTraits> {
 public:
  BOOL CommitValue() override {
    ++commits;
    return 1;
  }
  int commits = 0;
};

// The focused item's value is committed before a menu command is handled
// and when the form window is deactivated.
TEST_F(FormItemManagerTest, TheFocusedItemCommitsBeforeCommandsAndOnDeactivation) {
  auto* probe = new Probe();
  ASSERT_NE(probe->Create(g_formWnd, RECT{0, 1000, 1, 1001}), nullptr);
  manager().AppendItem(probe);
  SendMessage(g_formWnd, WM_COMMAND, 102, 0);
  EXPECT_EQ(probe->commits, 0);  // nothing has the focus
  SetFocus(probe->GetItemWindow());
  SendMessage(g_formWnd, WM_COMMAND, 102, 0);
  EXPECT_EQ(probe->commits, 1);
  SendMessage(g_formWnd, WM_COMMAND, static_cast<WPARAM>(MAKELPARAM(102, 1)), 0);  // a control's notification
  EXPECT_EQ(probe->commits, 1);
  SendMessage(g_formWnd, WM_ACTIVATE, 0, 0);  // WA_INACTIVE
  EXPECT_EQ(probe->commits, 2);
  NativeForm_insertItem(1, 0, 0, 1);  // destroyed for good: it deletes itself
}

}  // namespace
