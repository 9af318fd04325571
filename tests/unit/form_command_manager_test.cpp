// The command manager over the shell's real menu bars: command lists in,
// the bars' buttons and menus read back through the shell, upcalls read
// back from the ring and the wake-up seen by a stand-in main window.
#include "native/form/command_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/host_device.h"
#include "native/form/command_record.h"
#include "native/form/form_upcalls.h"
#include "native/form/native_form.h"
#include "native/form/softkey_placement.h"
#include "native/ui/main_window.h"
#include "platform/wsys/input.h"
#include "platform/wsys/input_dispatch.h"
#include "platform/wsys/shell.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::form {

// The bars are the manager's own; tests look at them from outside.
struct CommandManagerProbe {
  static wsys::HWND menuBar(const CommandManager& m) { return m.menuBar_; }
  static wsys::HWND twoKeyBar(const CommandManager& m) { return m.twoKeyBar_; }
  static wsys::HWND hiddenBar(const CommandManager& m) { return m.hiddenBar_; }
};

namespace {

using namespace vylo::testing;

// Command types as the records carry them. Type 6 has no name here and is written as a number in
// the full-screen test.
constexpr int32_t SCREEN = 1, BACK = 2, CANCEL = 3, OK = 4, HELP = 5, EXIT = 7, ITEM = 8;
// This and kTarget come back in the upcalls, so they differ from the command ids to show up a
// swapped field.
constexpr int32_t kScreenId = 3;
constexpr int32_t kTarget = 5;

// The long label stays empty. Cases that depend on it, such as the select command, build their
// CommandRecord directly.
CommandRecord cmd(const char16_t* label, int32_t type, int32_t priority, int32_t id) {
  return CommandRecord{label, u"", type, priority, id};
}

std::string narrow(const std::u16string& s) {
  std::string out;
  // Anything outside ASCII becomes '?', so two different labels of such characters can compare
  // equal.
  for (char16_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

// A menu as text: "Label#id", "[Label#id]" when greyed, "*" before a
// checked item, "-" a separator, "Label>{...}" a submenu.
std::string describe(HMENU menu) {
  std::string out;
  // A count of zero or less skips the loop, so an empty menu reads as "".
  const int32_t n = GetMenuItemCount(menu);
  for (int32_t i = 0; i < n; i++) {
    if (!out.empty()) out += " | ";
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    // The popup test has to come first. A submenu's state carries its item count shifted left by
    // 8, so one with eight entries has 8 << 8 = 0x800 set, which is the bit of MF_SEPARATOR.
    if ((state & MF_POPUP) == 0 && (state & MF_SEPARATOR) != 0) {  // a submenu's state holds its item count
      out += "-";
      continue;
    }
    std::string item = narrow(menuItemText(menu, i));
    if (state & MF_POPUP) {
      item += ">{" + describe(GetSubMenu(menu, i)) + "}";
    } else {
      item += "#" + std::to_string(static_cast<int32_t>(GetMenuItemID(menu, i)));
    }
    // The star is added before the brackets, so an item both checked and greyed would read
    // "[*Label#id]".
    if (state & MF_CHECKED) item = "*" + item;
    out += (state & MF_GRAYED) ? "[" + item + "]" : item;
  }
  return out;
}

std::string buttonText(HWND bar, int32_t button) {
  // Zeroed, so a button whose text is not filled in reads as an empty string.
  char16_t text[64] = {};
  TBBUTTONINFO info;
  info.dwMask = TBIF_TEXT;
  info.pszText = text;
  info.cchText = 64;
  SendMessage(bar, TB_GETBUTTONINFO, static_cast<WPARAM>(button), reinterpret_cast<LPARAM>(&info));
  return narrow(text);
}

bool buttonEnabled(HWND bar, int32_t button) {
  TBBUTTONINFO info;
  info.dwMask = TBIF_STATE;
  SendMessage(bar, TB_GETBUTTONINFO, static_cast<WPARAM>(button), reinterpret_cast<LPARAM>(&info));
  // Both bits are looked at: a button in the indeterminate state counts as disabled even when its
  // enabled bit is set.
  return (info.fsState & TBSTATE_ENABLED) != 0 && (info.fsState & TBSTATE_INDETERMINATE) == 0;
}

// For sub-code 1, a is the screen id and b the command id. For sub-code 2, a is the address of the
// focused item and b the command id.
struct Upcall {
  int32_t target, subCode, a, b;
  bool operator==(const Upcall& o) const {
    return target == o.target && subCode == o.subCode && a == o.a && b == o.b;
  }
};
// Lets a failed comparison print the four numbers of each upcall.
std::ostream& operator<<(std::ostream& out, const Upcall& u) {
  return out << "{" << u.target << ", " << u.subCode << ", " << u.a << ", " << u.b << "}";
}

// Every upcall of sub-code 1 or 2 in the ring, taken out of it.
std::vector<Upcall> takeUpcalls() {
  std::vector<Upcall> out;
  NativeEventRing* ring = upcallRing();
  if (ring == nullptr) return out;
  for (;;) {
    // Each pass builds a new reader on the ring and takes one record. The reads below must keep
    // their order, since every next() moves on by one word: item count, two words that are
    // dropped, the target, then the items.
    RingReader reader(ring);
    if (!reader.hasRecord()) break;
    const int32_t items = reader.next();
    reader.next();  // word a
    reader.next();  // channel
    Upcall u{reader.next(), 0, 0, 0};
    int32_t values[3] = {};
    for (int32_t item = 0; item < items; item++) {
      const int32_t tag = reader.next();
      // The tag tells how many words follow it: -1 gives none, -2 one, -5 four, and a positive 6
      // gives three. A wrong count here would make the next tag be read from the middle of an
      // item.
      const int32_t n = tag == -2 ? 1 : tag < 0 ? -1 - tag : tag / 2;
      for (int32_t i = 0; i < n; i++) {
        const int32_t word = reader.next();
        // Only the first word of each of the first three items is kept, but longer items and later
        // ones are still read through. An item that is absent leaves its value at 0.
        if (item < 3 && i == 0) values[item] = word;
      }
    }
    // Done once the whole record has been read, and before the next pass builds its reader.
    reader.commit();
    u.subCode = values[0];
    u.a = values[1];
    u.b = values[2];
    out.push_back(u);
  }
  return out;
}

// Declared early because the context popup test uses it ahead of the manager layout section, where
// its table is.
void managerTable(int32_t size, int32_t count1, int32_t count2);

class FormCommandManager : public ::testing::Test {
 protected:
  void SetUp() override {
    // The soft key table and the toggle flag outlive a test, so both are reset here and again in
    // TearDown.
    resetSoftkeyTableForTests();
    wince_setToggleFlag(0);
    // The form window passes the low word of WM_COMMAND on to the manager, as a tap on a bar's
    // button or a menu choice arrives that way. The window exists before the manager does and
    // longer than it, hence the check for null. Other messages get no result from here.
    formBehaviour_.handle = [this](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (msg != WM_COMMAND || !manager_) return std::nullopt;
      manager_->OnCommand(LOWORD(wParam));
      return 0;
    };
    form_ = makeWindow(&formBehaviour_, Rect{0, 26, 240, 294});
    main_ = makeWindow(&mainBehaviour_, Rect{0, 0, 240, 320}, nullptr, 0);
    savedMain_ = ui::uiWindowState().mainWindow.exchange(main_);
    OPL_form_openUpcallChannel();
    OPL_form_setUpcallTarget(nullptr, kTarget);
    manager_ = std::make_unique<CommandManager>(form_);
    // This id is expected as the a value of every sub-code 1 upcall.
    manager_->currentScreenId = kScreenId;
    ASSERT_EQ(g_commandManager, manager_.get());
  }
  void TearDown() override {
    // The manager goes first, while the form window it was made for still exists. The check below
    // shows that its destructor also takes it out of g_commandManager.
    manager_.reset();
    EXPECT_EQ(g_commandManager, nullptr);
    OPL_form_clearUpcallTarget(nullptr);
    OPL_form_closeUpcallChannel();
    // Put back before main_ is destroyed, so the shared state never holds the handle of a dead
    // window.
    ui::uiWindowState().mainWindow = savedMain_;
    DestroyWindow(form_);
    DestroyWindow(main_);
    resetSoftkeyTableForTests();
    wince_setToggleFlag(0);
    endThisThreadsShell();
  }

  HWND menuBar() const { return CommandManagerProbe::menuBar(*manager_); }
  HWND twoKeyBar() const { return CommandManagerProbe::twoKeyBar(*manager_); }
  HWND hiddenBar() const { return CommandManagerProbe::hiddenBar(*manager_); }
  HMENU menuPopup() const {
    // Asks the menu bar itself, shown or not. That is how the full-screen test can read the menu
    // while bar 130 is the visible one.
    return reinterpret_cast<HMENU>(SendMessage(menuBar(), SHCMBM_GETSUBMENU, 0, SOFTKEY_RIGHT));
  }
  // The shown bar's number (128, 129, 130) and both key texts, or "none".
  std::string bars() const {
    std::string out;
    const std::pair<HWND, const char*> all[] = {{menuBar(), "128"}, {twoKeyBar(), "129"}, {hiddenBar(), "130"}};
    for (auto [bar, name] : all) {
      // Hidden bars are left out and several visible ones would be joined by " + ", so each
      // expected text also checks that a single bar is shown. A bar with two empty keys reads "129
      // / ", with two spaces after the number.
      if (!IsWindowVisible(bar)) continue;
      if (!out.empty()) out += " + ";
      out += std::string(name) + " " + buttonText(bar, SOFTKEY_LEFT) + " / " + buttonText(bar, SOFTKEY_RIGHT);
    }
    return out.empty() ? "none" : out;
  }
  int32_t wakeUps() {
    int32_t n = 0;
    // A wake-up is a WM_KEYDOWN of Return with lParam 0. The log is then emptied, so each call
    // counts only what came since the last one.
    for (const Seen& s : mainLog_.of(main_, {WM_KEYDOWN})) n += s.wParam == 0x0D && s.lParam == 0 ? 1 : 0;
    mainLog_.clear();
    return n;
  }

  // The logs are declared ahead of the behaviours that hold pointers to them, and so outlive them.
  MessageLog mainLog_;
  MessageLog formLog_;
  Behaviour formBehaviour_{&formLog_, nullptr};
  Behaviour mainBehaviour_{&mainLog_, nullptr};
  HWND form_ = nullptr;
  HWND main_ = nullptr;
  HWND savedMain_ = nullptr;
  std::unique_ptr<CommandManager> manager_;
};

// The published ids are those of merged() in order, with the commands on the keys included.
struct LayoutCase {
  const char* name;
  CommandList screen;
  CommandList item;
  std::string bars;
  std::string menu;
  std::vector<int32_t> published;
};

// Up to two visible commands sit on the keys of bar 129. From three on, bar 128 shows the first on
// the left key and the rest go into the menu, as with Ok, Screen and Back, published as 113, 115,
// 114. A command is hidden only if its long label matches as well as its short one.
TEST_F(FormCommandManager, CommandsGoToTheSoftKeysAndTheMenu) {
  const std::u16string select = selectCommandLabel();
  const LayoutCase cases[] = {
      {"no commands", {}, {}, "129  / ", "", {}},
      {"one", {cmd(u"Next", SCREEN, 1, 113)}, {}, "129 Next / ", "", {113}},
      {"BACK then OK: OK on the left", {cmd(u"Back", BACK, 1, 113), cmd(u"Ok", OK, 1, 114)}, {}, "129 Ok / Back", "",
       {114, 113}},
      {"three in rank order",
       {cmd(u"Ok", OK, 2, 113), cmd(u"Back", BACK, 1, 114), cmd(u"Screen", SCREEN, 1, 115)},
       {},
       "128 Ok / Menu",
       "Screen#115 | Back#114",
       {113, 115, 114}},
      {"screen and item commands merged",
       {cmd(u"Exit", EXIT, 1, 113)},
       {cmd(u"Open", ITEM, 1, 200), cmd(u"Help", HELP, 1, 201)},
       "128 Open / Menu",
       "Help#201 | Exit#113",
       {200, 201, 113}},
      {"the select command is hidden",
       {CommandRecord{select, select, SCREEN, 0, 113}, cmd(u"Delete", ITEM, 1, 114)},
       {},
       "129 Delete / ",
       "",
       {114}},
      {"a look-alike with another long label is shown",
       {CommandRecord{select, u"Pick", SCREEN, 0, 115}, cmd(u"Delete", ITEM, 1, 116)},
       {},
       "129 Select / Delete",
       "",
       {115, 116}},
  };
  for (const LayoutCase& c : cases) {
    // All cases share one manager, so the item commands of the case before are still merged in
    // until the next call replaces them. Checks are therefore made only after both calls.
    manager_->SetScreenCommands(c.screen);
    manager_->SetItemCommands(nullptr, c.item);
    EXPECT_EQ(bars(), c.bars) << c.name;
    EXPECT_EQ(describe(menuPopup()), c.menu) << c.name;
    std::vector<int32_t> published;
    for (const CommandRecord& r : manager_->merged()) published.push_back(r.id);
    EXPECT_EQ(published, c.published) << c.name;
  }
}

TEST_F(FormCommandManager, FullScreenPutsEveryCommandInTheMenuAndTheBarComesBack) {
  manager_->SetScreenCommands({cmd(u"Ok", OK, 1, 113), cmd(u"Back", BACK, 1, 114), cmd(u"Stop", 6, 1, 115)});
  // In full screen no key shows a command, so Ok moves from the left key into the menu, as its
  // first entry.
  manager_->SetFullScreen(true);
  EXPECT_EQ(bars(), "130  / ");
  RECT hidden;
  GetWindowRect(hiddenBar(), &hidden);
  EXPECT_EQ(hidden, (RECT{0, 0, 0, 0})) << "shown, but empty: never seen";
  EXPECT_EQ(describe(menuPopup()), "Ok#113 | Back#114 | Stop#115");
  EXPECT_EQ(buttonText(menuBar(), SOFTKEY_RIGHT), "Menu");
  EXPECT_EQ(buttonText(menuBar(), SOFTKEY_LEFT), "");
  manager_->SetFullScreen(false);
  EXPECT_EQ(bars(), "128 Ok / Menu");
  EXPECT_EQ(describe(menuPopup()), "Back#114 | Stop#115");

  // With a single command it is bar 129 that comes back, so leaving full screen does not simply
  // show the menu bar.
  manager_->SetScreenCommands({cmd(u"Ok", OK, 1, 116)});
  manager_->SetFullScreen(true);
  EXPECT_EQ(bars(), "130  / ");
  manager_->SetFullScreen(false);
  EXPECT_EQ(bars(), "129 Ok / ");
}

TEST_F(FormCommandManager, TheSameIdsInTheSameOrderCauseNoRelayout) {
  const CommandList three = {cmd(u"Ok", OK, 1, 113), cmd(u"Back", BACK, 1, 114), cmd(u"Help", HELP, 1, 115)};
  manager_->SetScreenCommands(three);
  // The marker is put into the live menu behind the manager's back. It survives as long as the
  // menu is not built again.
  AppendMenu(menuPopup(), MF_STRING, 999, u"Marker");  // gone with the next relayout
  CommandList relabelled = three;
  relabelled[0].label = u"Other";
  manager_->SetScreenCommands(relabelled);
  EXPECT_EQ(describe(menuPopup()), "Back#114 | Help#115 | Marker#999");
  // The shown order is the same as before, Ok first, but the marker is gone: the ids are compared
  // in the order given, not in the order of rank.
  manager_->SetScreenCommands({three[1], three[0], three[2]});
  EXPECT_EQ(describe(menuPopup()), "Back#114 | Help#115");
  AppendMenu(menuPopup(), MF_STRING, 999, u"Marker");
  // An empty item list after an empty one changes nothing, so the marker stays.
  manager_->SetItemCommands(nullptr, {});
  EXPECT_EQ(describe(menuPopup()), "Back#114 | Help#115 | Marker#999");
}

// chosen is either a soft key's id or a command's own id, the two kinds of number OnCommand takes.
// Wake-ups are counted apart from the upcalls, because one can come without the other.
struct CommandCase {
  const char* name;
  CommandList screen;
  CommandList item;
  int32_t chosen;
  std::vector<Upcall> upcalls;
  int32_t wakeUps;
};

TEST_F(FormCommandManager, AChoiceBecomesAnUpcallAndWakesTheVm) {
  // There is no item at this address. It must only be passed through as a number, and is expected
  // back as 0x4000 in the upcalls of sub-code 2.
  NativeItem* focused = reinterpret_cast<NativeItem*>(uintptr_t{0x4000});
  const CommandList two = {cmd(u"Ok", OK, 1, 113), cmd(u"Back", BACK, 1, 114)};
  const CommandList three = {cmd(u"Ok", OK, 1, 113), cmd(u"Back", BACK, 1, 114), cmd(u"Help", HELP, 1, 115)};
  const CommandCase cases[] = {
      {"left key", two, {}, SOFTKEY_LEFT, {{kTarget, 1, kScreenId, 113}}, 1},
      {"right key with two", two, {}, SOFTKEY_RIGHT, {{kTarget, 1, kScreenId, 114}}, 1},
      {"right key with three opens the menu", three, {}, SOFTKEY_RIGHT, {}, 0},
      {"right key with one", {cmd(u"Ok", OK, 1, 113)}, {}, SOFTKEY_RIGHT, {}, 0},
      {"left key with none", {}, {}, SOFTKEY_LEFT, {}, 0},
      {"a menu choice", three, {}, 115, {{kTarget, 1, kScreenId, 115}}, 1},
      {"an item command", two, {cmd(u"Open", ITEM, 1, 300)}, 300, {{kTarget, 2, 0x4000, 300}}, 1},
      {"an item's command on the left key", {}, {cmd(u"Open", ITEM, 1, 300)}, SOFTKEY_LEFT, {{kTarget, 2, 0x4000, 300}}, 1},
      {"an unknown id", two, {}, 999, {{kTarget, 2, 0x4000, 999}}, 1},
  };
  for (const CommandCase& c : cases) {
    manager_->SetScreenCommands(c.screen);
    manager_->SetItemCommands(focused, c.item);
    // Both are emptied after the commands are set, so that what is compared next comes from
    // OnCommand alone.
    takeUpcalls();
    wakeUps();
    manager_->OnCommand(c.chosen);
    EXPECT_EQ(takeUpcalls(), c.upcalls) << c.name;
    EXPECT_EQ(wakeUps(), c.wakeUps) << c.name;
  }
  // Without a focused item an unknown id posts nothing, but still wakes.
  manager_->SetItemCommands(nullptr, {});
  // The cases above posted id 999 as sub-code 2 with the focused item. With no item there is
  // nothing to name in a, so only the wake-up is left.
  manager_->OnCommand(999);
  EXPECT_TRUE(takeUpcalls().empty());
  EXPECT_EQ(wakeUps(), 1);
}

TEST_F(FormCommandManager, NothingIsPostedWhileTheTargetIsOff) {
  manager_->SetScreenCommands({cmd(u"Ok", OK, 1, 113)});
  // The command is still on the left key, so the choice itself is valid. Only the upcall is
  // dropped, and the VM is woken all the same.
  OPL_form_clearUpcallTarget(nullptr);
  manager_->OnCommand(SOFTKEY_LEFT);
  EXPECT_TRUE(takeUpcalls().empty());
  EXPECT_EQ(wakeUps(), 1);
}

// Keys pressed and released as a front end reports them.
void press(std::initializer_list<int32_t> keys) {
  // Each key is let go before the next goes down, so no two are held together.
  for (int32_t key : keys) {
    inputSink()->key(key, true);
    inputSink()->key(key, false);
  }
}

// Runs fn from the form window's queue: inside a modal menu loop, once the
// popup is up.
void later(HWND window, std::function<void()> fn) {
  // The function is copied to the heap and its address travels in the message; nothing here frees
  // it. What it captures by reference must still be alive when the message is handled, not just
  // when it is posted.
  PostMessage(window, kRunPostedMessage, 0,
              static_cast<LPARAM>(reinterpret_cast<uintptr_t>(new std::function<void()>(std::move(fn)))));
}

TEST_F(FormCommandManager, SoftKeysAndTheBarsButtonsReachTheManager) {
  installWindowInput();
  // The low word of each lParam is 0 for a press and MOD_KEYUP for a release, and the high word is
  // the key. Reading empties the form's log.
  auto hotKeys = [&] {
    std::vector<LPARAM> out;
    for (const Seen& m : formLog_.of(form_, {WM_HOTKEY})) out.push_back(m.lParam);
    formLog_.clear();
    return out;
  };

  // The plain bar leaves the soft keys and Back to the form window...
  manager_->SetScreenCommands({cmd(u"Ok", OK, 1, 113), cmd(u"Back", BACK, 1, 114)});
  press({vk::kF1, vk::kF2, vk::kEscape});
  pump();
  EXPECT_EQ(hotKeys(), (std::vector<LPARAM>{MAKELPARAM(0, vk::kF1), MAKELPARAM(MOD_KEYUP, vk::kF1),
                                            MAKELPARAM(0, vk::kF2), MAKELPARAM(MOD_KEYUP, vk::kF2),
                                            MAKELPARAM(0, vk::kEscape), MAKELPARAM(MOD_KEYUP, vk::kEscape)}));
  EXPECT_TRUE(takeUpcalls().empty());
  // ...and a tap on its right half is soft key 103.
  RECT bar;
  GetWindowRect(twoKeyBar(), &bar);
  // Ten pixels from the right edge is well inside the right half. The tap comes out as Back, the
  // second command, by way of the form window's WM_COMMAND.
  inputSink()->pen(PenAction::kDown, bar.right - 10, bar.top + 5);
  inputSink()->pen(PenAction::kUp, bar.right - 10, bar.top + 5);
  pump();
  EXPECT_EQ(takeUpcalls(), (std::vector<Upcall>{{kTarget, 1, kScreenId, 114}}));
  EXPECT_EQ(wakeUps(), 1);

  // The menu bar keeps its soft keys: the left one is the first command, the
  // right one opens the menu and posts nothing itself; the choice made
  // there does. Back still goes to the form window.
  manager_->SetScreenCommands({cmd(u"Ok", OK, 1, 113), cmd(u"Back", BACK, 1, 114), cmd(u"Help", HELP, 1, 115)});
  press({vk::kF1, vk::kEscape});
  pump();
  EXPECT_EQ(takeUpcalls(), (std::vector<Upcall>{{kTarget, 1, kScreenId, 113}}));
  EXPECT_EQ(wakeUps(), 1);
  // F1 is absent here because the menu bar turned it into command 113 itself.
  EXPECT_EQ(hotKeys(), (std::vector<LPARAM>{MAKELPARAM(0, vk::kEscape), MAKELPARAM(MOD_KEYUP, vk::kEscape)}));
  press({vk::kF2});  // opens the menu when its press is handled, inside pump
  // Must be posted before pump, which does not come back until the menu is closed. The menu holds
  // Back and Help and opens with Back highlighted, so one Down and Return choose Help, 115.
  later(form_, [] { press({vk::kDown, vk::kReturn}); });
  pump();
  EXPECT_EQ(takeUpcalls(), (std::vector<Upcall>{{kTarget, 1, kScreenId, 115}}));
  EXPECT_EQ(wakeUps(), 1);
}

TEST_F(FormCommandManager, TheContextPopupOffersSubmenuAsEntries) {
  installWindowInput();
  // The first 2 is the size of submenu A, so the popup has the entries Open and Delete. The Launch
  // command with the manager's priority is what puts the table to use.
  managerTable(6, 2, 1);
  manager_->SetScreenCommands({cmd(u"Launch", SCREEN, MANAGER_LAYOUT_PRIORITY, 114), cmd(u"Open", SCREEN, 10, 113)});
  struct Choice {
    std::initializer_list<int32_t> keys;
    std::vector<Upcall> upcalls;
  };
  const Choice choices[] = {
      {{vk::kReturn}, {{kTarget, 1, kScreenId, 113}}},          // Open
      {{vk::kDown, vk::kReturn, vk::kEscape}, {}},               // Delete is a placeholder
  };
  for (const Choice& c : choices) {
    // Posted first, since TrackContextPopup runs its own loop and returns only when the popup is
    // gone. Return on the placeholder chooses nothing and leaves the popup open, which is why that
    // case ends with Escape.
    later(form_, [&] { press(c.keys); });
    manager_->TrackContextPopup(POINT{20, 100});
    EXPECT_EQ(takeUpcalls(), c.upcalls);
    EXPECT_EQ(wakeUps(), static_cast<int32_t>(c.upcalls.size()));
  }
}

// Outside the manager layout (a List's tap-and-hold) the popup offers the
// screen's commands in their shown order; Escape chooses nothing.
TEST_F(FormCommandManager, TheContextPopupOffersTheScreenCommands) {
  installWindowInput();
  manager_->SetScreenCommands({cmd(u"Open", SCREEN, 10, 113), cmd(u"Back", BACK, 1, 114), cmd(u"Help", HELP, 1, 115)});
  struct Choice {
    std::initializer_list<int32_t> keys;
    std::vector<Upcall> upcalls;
  };
  // The expected ids are read from merged(), so this checks that the popup follows the published
  // order without fixing the ranking here.
  const Choice choices[] = {
      {{vk::kReturn}, {{kTarget, 1, kScreenId, manager_->merged()[0].id}}},
      {{vk::kDown, vk::kReturn}, {{kTarget, 1, kScreenId, manager_->merged()[1].id}}},
      {{vk::kEscape}, {}},
  };
  for (const Choice& c : choices) {
    later(form_, [&] { press(c.keys); });
    manager_->TrackContextPopup(POINT{20, 100});
    EXPECT_EQ(takeUpcalls(), c.upcalls);
  }
}

// ---------------------------------------------------------------- manager layout

// The manager screen's table: two entries in submenu A (a separator after
// the first), one in B, the left key's entry (in no menu), two in the main
// menu, the last with the toggle before it.
void managerTable(int32_t size, int32_t count1, int32_t count2) {
  // ASSERT macros need a function that returns void, and a failure leaves only this function, not
  // the calling test.
  ASSERT_EQ(NativeForm_setSoftkeyLayout(size, count1, count2), size);
  struct Entry {
    const char16_t* label;
    int32_t priority, menuKind, separatorAfter;
  };
  // The index decides the place. With counts 2 and 1, entries 0 and 1 are submenu A, 2 is submenu
  // B, 2 + 1 = 3 is the left key's, and 4 and 5 are the main menu. An entry without a command is
  // shown greyed with its index as id, as in "[Delete#1]".
  const Entry entries[] = {{u"Open", 10, kSubmenuA, 1}, {u"Delete", 11, kSubmenuA, 0}, {u"Sort", 12, kSubmenuB, 0},
                           {u"Launch", MANAGER_LAYOUT_PRIORITY, kNoMenu, 0}, {u"About", 14, kMainMenu, 1},
                           {u"Exit", 15, kMainMenu, 0}};
  for (int32_t i = 0; i < size; i++) {
    ASSERT_EQ(NativeForm_setSoftkeyEntry(i, entries[i].label, entries[i].priority, entries[i].menuKind,
                                         entries[i].separatorAfter),
              1);
  }
}

struct ManagerCase {
  const char* name;
  CommandList screen;
  bool toggle;
  std::string bars;
  bool leftEnabled;
  std::string menu;
};

// Sharing the manager's priority is enough to switch the table on, but not to fill the left key's
// entry: Stranger goes to the end of the menu, and the key shows Launch greyed. In these cases the
// toggle is listed only where the Exit command is present.
TEST_F(FormCommandManager, TheManagerLayoutPlacesCommandsAndShowsPlaceholders) {
  managerTable(6, 2, 1);
  const CommandRecord open = cmd(u"Open", SCREEN, 10, 113), launch = cmd(u"Launch", SCREEN, MANAGER_LAYOUT_PRIORITY, 114),
                      about = cmd(u"About", HELP, 14, 115), exit = cmd(u"Exit", EXIT, 15, 116),
                      sort = cmd(u"Sort", SCREEN, 12, 117), other = cmd(u"Other", SCREEN, 5, 118),
                      stranger = cmd(u"Stranger", SCREEN, MANAGER_LAYOUT_PRIORITY, 119);
  const ManagerCase cases[] = {
      {"every kind of entry",
       {open, launch, about, exit, sort},
       false,
       "128 Launch / Menu",
       true,
       "Applications>{Open#113 | - | [Delete#1]} | - | Settings>{Sort#117} | Run in background#46666 | About#115 | - | "
       "Exit#116"},
      {"the toggle checked",
       {open, launch, about, exit},
       true,
       "128 Launch / Menu",
       true,
       "Applications>{Open#113 | - | [Delete#1]} | - | Settings>{[Sort#2]} | *Run in background#46666 | About#115 | - | "
       "Exit#116"},
      {"nothing in submenu A greys it; commands outside the table go last",
       {launch, about, other},
       false,
       "128 Launch / Menu",
       true,
       "[Applications>{[Open#0] | - | [Delete#1]}] | - | Settings>{[Sort#2]} | About#115 | - | [Exit#5] | Other#118"},
      {"no command for the left key's entry",
       {stranger, open, about},
       false,
       "128 Launch / Menu",
       false,
       "Applications>{Open#113 | - | [Delete#1]} | - | Settings>{[Sort#2]} | About#115 | - | [Exit#5] | Stranger#119"},
      {"without a command of the manager's priority the table is not used",
       {open, about, exit},
       false,
       "128 Open / Menu",
       true,
       "About#115 | Exit#116"},
  };
  for (const ManagerCase& c : cases) {
    // Set before the commands, because the menu built for them shows the check mark.
    wince_setToggleFlag(c.toggle ? 1 : 0);
    // The empty list in between makes the next one differ from the last whatever its ids are, so
    // the layout is sure to be built anew.
    manager_->SetScreenCommands({});
    manager_->SetScreenCommands(c.screen);
    EXPECT_EQ(bars(), c.bars) << c.name;
    EXPECT_EQ(buttonEnabled(menuBar(), SOFTKEY_LEFT), c.leftEnabled) << c.name;
    EXPECT_EQ(describe(menuPopup()), c.menu) << c.name;
  }
}

TEST_F(FormCommandManager, TheManagerLeftKeyAndTheToggle) {
  managerTable(6, 2, 1);
  manager_->SetScreenCommands({cmd(u"Open", SCREEN, 10, 113), cmd(u"Launch", SCREEN, MANAGER_LAYOUT_PRIORITY, 114),
                               cmd(u"Exit", EXIT, 15, 116)});
  // The left key sends Launch, 114, although Open with its priority of 10 is published ahead of
  // it. Under the plain layout the key would take the first published command.
  manager_->OnCommand(SOFTKEY_LEFT);
  EXPECT_EQ(takeUpcalls(), (std::vector<Upcall>{{kTarget, 1, kScreenId, 114}}));
  EXPECT_EQ(wakeUps(), 1);

  // The toggle is handled in the manager: it flips the flag and the menu's check mark and posts no
  // upcall, yet the VM is still woken once.
  manager_->OnCommand(MENU_TOGGLE_ID);
  EXPECT_EQ(wince_getToggleFlag(), 1);
  EXPECT_EQ(GetMenuState(menuPopup(), MENU_TOGGLE_ID, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_TRUE(takeUpcalls().empty());
  EXPECT_EQ(wakeUps(), 1);
  manager_->OnCommand(MENU_TOGGLE_ID);
  EXPECT_EQ(wince_getToggleFlag(), 0);
  EXPECT_EQ(GetMenuState(menuPopup(), MENU_TOGGLE_ID, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST_F(FormCommandManager, ATableWithoutALeftKeyEntryReadsNoneBeyondIt) {
  managerTable(6, 2, 1);
  // Entry 3 stays stored, but with count1 + count2 = size it is not the left key's.
  ASSERT_EQ(NativeForm_setSoftkeyLayout(3, 2, 1), 3);
  // Launch still switches the table on by its priority, but it has no entry within the three now,
  // so it is listed after the submenus with Help.
  manager_->SetScreenCommands({cmd(u"Launch", SCREEN, MANAGER_LAYOUT_PRIORITY, 114), cmd(u"Open", SCREEN, 10, 113),
                               cmd(u"Help", HELP, 1, 115)});
  EXPECT_EQ(bars(), "128  / Menu");
  EXPECT_FALSE(buttonEnabled(menuBar(), SOFTKEY_LEFT));
  EXPECT_EQ(describe(menuPopup()),
            "Applications>{Open#113 | - | [Delete#1]} | - | Settings>{[Sort#2]} | Launch#114 | Help#115");
  // The key has no text and is greyed, but OnCommand is called directly and falls back to the
  // published list, where Open, 113, comes first.
  manager_->OnCommand(SOFTKEY_LEFT);  // the first published command
  EXPECT_EQ(takeUpcalls(), (std::vector<Upcall>{{kTarget, 1, kScreenId, 113}}));
}

}  // namespace
}  // namespace vylo::form
