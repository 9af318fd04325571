// The shell: menu bars and their keys, popup menus tracked with keys and the
// pen, the top bar and full screen, and shots of the bars and an open menu.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_text.h"
#include "platform/wsys/input.h"
#include "platform/wsys/input_dispatch.h"
#include "platform/wsys/menu.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/png_writer.h"
#include "platform/wsys/shell.h"
#include "platform/wsys/shell_internal.h"
#include "tests/unit/host_home.h"
#include "tests/unit/wsys_png_reader.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::testing {
namespace {

constexpr LPARAM kOverride = 0x30003;  // mask NODEFAULT|NOTIFY, value the same

// The user's input, as a front end reports it (posted, served by the loop).
void press(int32_t key) {
  inputSink()->key(key, true);
  inputSink()->key(key, false);
}

void tap(Point p) {
  inputSink()->pen(PenAction::kDown, p.x, p.y);
  inputSink()->pen(PenAction::kUp, p.x, p.y);
}

// The deepest open popup level, once it is shown and painted.
HWND awaitPopup() {
  for (int i = 0; i < 30000; ++i) {  // at most 30 s: a busy machine's bound
    HWND w = trackedPopupWindow();
    if (w != nullptr && wsysQueuesIdle()) return w;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return nullptr;
}

// The owner: a white window on the work area that logs what it gets.
struct Owner {
  MessageLog log;
  Behaviour behaviour{&log, [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                        if (msg != WM_PAINT) return std::nullopt;
                        PAINTSTRUCT ps;
                        HDC dc = BeginPaint(hwnd, &ps);
                        RECT r;
                        GetClientRect(hwnd, &r);
                        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
                        EndPaint(hwnd, &ps);
                        return 0;
                      }};
  HWND hwnd;
  explicit Owner(LPCWSTR title) {
    installWindowInput();
    hwnd = CreateWindow(testClassName(), title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, nullptr,
                        nullptr, nullptr, &behaviour);
    SetFocus(hwnd);
  }
  ~Owner() { DestroyWindow(hwnd); }
  HWND bar(UINT id) {
    SHMENUBARINFO info;
    info.hwndParent = hwnd;
    info.nToolBarId = id;
    EXPECT_TRUE(SHCreateMenuBar(&info));
    return info.hwndMB;
  }
  // WM_COMMAND, WM_HOTKEY and WM_KEYDOWN as "command 102", "hotkey 1b",
  // "hotkey 1b up", "key 28".
  std::vector<std::string> heard() {
    std::vector<std::string> out;
    for (const Seen& s : log.of(hwnd, {WM_COMMAND, WM_HOTKEY, WM_KEYDOWN})) {
      char text[32];
      if (s.message == WM_KEYDOWN) {
        std::snprintf(text, sizeof text, "key %x", static_cast<unsigned>(s.wParam));
      } else if (s.message == WM_COMMAND) {
        std::snprintf(text, sizeof text, "command %u", static_cast<unsigned>(s.wParam));
      } else {
        std::snprintf(text, sizeof text, "hotkey %x%s", HIWORD(s.lParam), LOWORD(s.lParam) == MOD_KEYUP ? " up" : "");
      }
      out.push_back(text);
    }
    log.clear();
    return out;
  }
};

void setButton(HWND bar, int32_t id, const std::u16string& text, uint8_t state = TBSTATE_ENABLED) {
  std::u16string copy = text;
  TBBUTTONINFO info;
  info.dwMask = TBIF_TEXT | TBIF_STATE;
  info.fsState = state;
  info.pszText = copy.data();
  ASSERT_TRUE(SendMessage(bar, TB_SETBUTTONINFO, id, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(&info))));
}

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The screen equals the golden PNG; VYLO_SHOT_DIR keeps the shot for review.
void expectScreenEqualsGolden(const char* name) {
  ScratchHome home;
  const char* keep = std::getenv("VYLO_SHOT_DIR");
  const std::string shot = (keep != nullptr ? std::string(keep) : home.path()) + "/" + name;
  ASSERT_TRUE(wsys_saveScreenPNG(shot.c_str()));
  const wsys::testing::DecodedPNG got = wsys::testing::decodePNG(fileBytes(shot));
  const wsys::testing::DecodedPNG golden = wsys::testing::decodePNG(fileBytes(std::string(VYLO_WSYS_FIXTURES "/") + name));
  ASSERT_EQ(golden.error, "") << name;
  ASSERT_EQ(got.width, golden.width);
  ASSERT_EQ(got.height, golden.height);
  for (size_t i = 0; i < got.rgb.size(); i += 3) {
    const size_t pixel = i / 3;
    ASSERT_TRUE(std::equal(&got.rgb[i], &got.rgb[i] + 3, &golden.rgb[i]))
        << name << ": first difference at x=" << pixel % got.width << " y=" << pixel / got.width;
  }
}

// Each test starts as a process does: no shell, an upright screen of the
// usual size. A bar made starts the shell on the test's thread, where it
// would stay for the next test; the test ends it.
class WsysShell : public ::testing::Test {
 protected:
  void TearDown() override {
    endThisThreadsShell();
    restoreUsualScreen();
  }
};

TEST_F(WsysShell, BarsComeFromCodeTablesAndKeepTheirButtons) {
  Owner owner(u"Bars");
  SHMENUBARINFO unknown;
  unknown.hwndParent = owner.hwnd;
  unknown.nToolBarId = 131;
  EXPECT_FALSE(SHCreateMenuBar(&unknown));
  HWND menuBar = owner.bar(128);
  HWND plainBar = owner.bar(129);
  RECT r;
  GetWindowRect(menuBar, &r);
  EXPECT_EQ(r, (Rect{0, 320 - 26, 240, 320})) << "at the bottom of the screen";
  HMENU popup = reinterpret_cast<HMENU>(static_cast<uintptr_t>(SendMessage(menuBar, SHCMBM_GETSUBMENU, 0, 103)));
  ASSERT_TRUE(IsMenu(popup));
  EXPECT_EQ(GetMenuItemCount(popup), 1) << "a placeholder the owner removes";
  EXPECT_EQ(SendMessage(menuBar, SHCMBM_GETSUBMENU, 0, 102), 0);
  EXPECT_EQ(SendMessage(plainBar, SHCMBM_GETSUBMENU, 0, 103), 0);

  setButton(plainBar, 103, u"Back", TBSTATE_INDETERMINATE);
  char16_t text[3];
  TBBUTTONINFO info;
  info.dwMask = TBIF_TEXT | TBIF_STATE;
  info.pszText = text;
  info.cchText = 3;
  EXPECT_EQ(SendMessage(plainBar, TB_GETBUTTONINFO, 103, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(&info))), 1);
  EXPECT_EQ(std::u16string(text), u"Ba") << "cut to the room given";
  EXPECT_EQ(info.fsState, TBSTATE_INDETERMINATE);
  EXPECT_EQ(SendMessage(plainBar, TB_GETBUTTONINFO, 104, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(&info))), -1);
  EXPECT_EQ(SendMessage(plainBar, TB_SETBUTTONINFO, 104, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(&info))), 0);

  HWND hiddenBar = owner.bar(130);
  MoveWindow(hiddenBar, 0, 0, -1, -1, 0);
  applyOrientation(90);
  GetWindowRect(plainBar, &r);
  EXPECT_EQ(r, (Rect{0, 240 - 26, 320, 240})) << "a turn of the screen keeps the bar at the bottom";
  GetWindowRect(shellTopBar(), &r);
  EXPECT_EQ(r, (Rect{0, 0, 320, 26}));
  GetWindowRect(hiddenBar, &r);
  EXPECT_EQ(r, (Rect{0, 0, 0, 0})) << "a bar moved away stays away";
  DestroyWindow(menuBar);
  EXPECT_FALSE(IsMenu(popup)) << "the bar's menu goes with it";
  DestroyWindow(plainBar);
}

TEST_F(WsysShell, KeysReachTheBarShownLastAsHotKeysOrSoftKeys) {
  Owner owner(u"Keys");
  HWND menuBar = owner.bar(128);
  SendMessage(menuBar, SHCMBM_OVERRIDEKEY, vk::kEscape, kOverride);
  HMENU popup = reinterpret_cast<HMENU>(static_cast<uintptr_t>(SendMessage(menuBar, SHCMBM_GETSUBMENU, 0, 103)));
  RemoveMenu(popup, 0, MF_BYPOSITION);
  AppendMenu(popup, MF_STRING, 7, u"Seven");
  setButton(menuBar, 102, u"Left");
  HWND plainBar = owner.bar(129);
  for (int32_t key : {vk::kEscape, vk::kF2, vk::kF1}) SendMessage(plainBar, SHCMBM_OVERRIDEKEY, key, kOverride);
  setButton(plainBar, 102, u"Left");
  setButton(plainBar, 103, u"Right");
  pump();
  owner.heard();

  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> heard;
  } cases[] = {
      {"overridden soft keys notify on press and release", [] { press(vk::kF1), press(vk::kF2); },
       {"hotkey 70", "hotkey 70 up", "hotkey 71", "hotkey 71 up"}},
      {"Back overridden", [] { press(vk::kEscape); }, {"hotkey 1b", "hotkey 1b up"}},
      {"other keys go to the focus window", [] { press(vk::kDown); }, {"key 28"}},
      {"a tap on the plain bar's halves", [] { tap(Point{10, 310}), tap(Point{230, 310}); },
       {"command 102", "command 103"}},
      {"with the plain bar hidden the menu bar takes the soft keys", [&] { ShowWindow(plainBar, SW_HIDE); press(vk::kF1); },
       {"command 102"}},
      {"Back stays overridden there", [] { press(vk::kEscape); }, {"hotkey 1b", "hotkey 1b up"}},
      {"its right key opens the menu, held down it stays open, Enter picks",
       [] {
         std::thread user([] {
           awaitPopup();
           inputSink()->key(vk::kF2, true);  // auto-repeat
           inputSink()->key(vk::kF2, false);
           press(vk::kReturn);
         });
         inputSink()->key(vk::kF2, true);
         pump();
         user.join();
       },
       {"command 7"}},
      {"a greyed soft key does nothing", [&] { setButton(menuBar, 102, u"Left", TBSTATE_INDETERMINATE); press(vk::kF1); },
       {}},
      {"an override taken back", [&] { SendMessage(menuBar, SHCMBM_OVERRIDEKEY, vk::kEscape, MAKELPARAM(3, 0)); press(vk::kEscape); },
       {"key 1b"}},
      {"shown again, the plain bar takes the keys back", [&] { ShowWindow(plainBar, SW_SHOW); press(vk::kF1); },
       {"hotkey 70", "hotkey 70 up"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    pump();
    EXPECT_EQ(owner.heard(), c.heard);
  }
  DestroyWindow(menuBar);
  DestroyWindow(plainBar);
}

// One, a separator, Two (greyed), Three (checked), More > (Sub A, Sub B).
HMENU sampleMenu() {
  HMENU sub = CreatePopupMenu();
  AppendMenu(sub, MF_STRING, 11, u"Sub A");
  AppendMenu(sub, MF_STRING, 12, u"Sub B");
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 1, u"One");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_GRAYED, 2, u"Two");
  AppendMenu(menu, MF_CHECKED, 3, u"Three");
  AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"More");
  return menu;
}

// The menu of bar 128's right soft key, its placeholder gone.
HMENU barMenu(HWND bar) {
  HMENU popup = reinterpret_cast<HMENU>(static_cast<uintptr_t>(SendMessage(bar, SHCMBM_GETSUBMENU, 0, 103)));
  RemoveMenu(popup, 0, MF_BYPOSITION);
  return popup;
}

// Moves the items of `from` to the end of `to`, its submenu with them.
void moveItems(HMENU from, HMENU to) {
  while (GetMenuItemCount(from) > 0) {
    if (HMENU sub = GetSubMenu(from, 0)) {
      AppendMenu(to, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), menuItemText(from, 0).c_str());
    } else {
      UINT state = GetMenuState(from, 0, MF_BYPOSITION);
      AppendMenu(to, state & (MF_SEPARATOR | MF_GRAYED | MF_CHECKED), GetMenuItemID(from, 0),
                 menuItemText(from, 0).c_str());
    }
    RemoveMenu(from, 0, MF_BYPOSITION);
  }
  DestroyMenu(from);
}

int32_t itemHeight() {
  HDC dc = GetDC(nullptr);
  HGDIOBJ font = makeShellFont();
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  return tm.tmHeight + 6 * shellScale();
}

// The user's side of a tracked popup, on its own thread: words of a script
// ("Down", "Return", "tap 3" for item 3 of the deepest open level of the
// sample menu, "outside", "end" for EndMenu, "scroll" on the bottom scroll
// row, "row 0" for the first row shown), each once the menu is quiet.
void actOnPopup(const std::string& script, HWND root) {
  const int32_t h = itemHeight();
  std::istringstream words(script);
  for (std::string word; words >> word;) {
    HWND level = awaitPopup();
    ASSERT_NE(level, nullptr) << word;
    if (word == "tap") {
      int32_t index;
      words >> index;
      RECT r;
      GetWindowRect(level, &r);
      int32_t y = r.top + 1;
      for (int32_t j = 0; j < index; ++j) y += level == root && j == 1 ? 5 * shellScale() : h;
      tap(Point{r.left + r.width() / 2, y + h / 2});
    } else if (word == "scroll" || word == "row") {  // the bottom scroll row, or a row of a scrolling level
      int32_t index = 0;
      if (word == "row") words >> index;
      RECT r;
      GetWindowRect(level, &r);
      int32_t y = word == "scroll" ? r.bottom - 3 : r.top + 1 + 10 * shellScale() + index * h + h / 2;
      tap(Point{r.left + r.width() / 2, y});
    } else if (word == "outside") {
      tap(Point{1, 1});
    } else if (word == "end") {
      EXPECT_TRUE(EndMenu());
    } else {
      static const std::pair<const char*, int32_t> kKeys[] = {
          {"Up", vk::kUp},         {"Down", vk::kDown},     {"Left", vk::kLeft}, {"Right", vk::kRight},
          {"Return", vk::kReturn}, {"Escape", vk::kEscape}, {"F2", vk::kF2},
      };
      for (const auto& k : kKeys)
        if (word == k.first) press(k.second);
    }
    // Served, or the menu closed (its loop then asks for no more messages).
    for (int i = 0; i < 30000 && !wsysQueuesIdle() && trackedPopupWindow() != nullptr; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Tracks the menu at (10, 250), its bottom there, while the script runs;
// *shown gets where the menu opened.
UINT trackWhile(HMENU menu, HWND owner, UINT flags, const std::string& script, RECT* shown = nullptr) {
  std::thread user([&] {
    HWND root = awaitPopup();
    if (shown != nullptr) GetWindowRect(root, shown);
    actOnPopup(script, root);
  });
  UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu, flags | TPM_BOTTOMALIGN, 10, 250, owner, nullptr));
  user.join();
  return chosen;
}

TEST_F(WsysShell, TrackedPopupFollowsKeysAndThePen) {
  Owner owner(u"Popup");
  owner.bar(129);
  pump();
  HMENU menu = sampleMenu();
  struct Case {
    const char* script;
    UINT chosen;
  } cases[] = {
      {"Down Down Return", 3},         // the separator is skipped, the greyed item only passed
      {"Down Return Escape", 0},       // a greyed item cannot be chosen
      {"Up Right Down Return", 12},    // Up wraps round to the submenu
      {"Up Right Left Up Return", 3},  // Left closes the submenu
      {"Up Return Escape Escape", 0},  // Escape closes one level at a time
      {"F2", 0},
      {"tap 3", 3},
      {"tap 2 outside", 0},
      {"tap 4 tap 0", 11},
      {"end", 0},
  };
  owner.log.clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(trackWhile(menu, owner.hwnd, TPM_RETURNCMD, c.script), c.chosen);
    EXPECT_EQ(trackedPopupWindow(), nullptr);
  }
  EXPECT_EQ(trackWhile(menu, owner.hwnd, 0, "Down Down Return"), 1u) << "TRUE, and the owner hears the choice";
  pump();
  EXPECT_EQ(owner.heard(), std::vector<std::string>{"command 3"});
  std::thread user([&] {
    awaitPopup();
    PostMessage(owner.hwnd, WM_APP + 9, 0, 0);
    EXPECT_TRUE(owner.log.waitFor([](const std::vector<Seen>& seen) {
      return std::any_of(seen.begin(), seen.end(), [](const Seen& s) { return s.message == WM_APP + 9; });
    })) << "the owner's messages are served while the menu is open";
    EndMenu();
  });
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 10, 250, owner.hwnd, nullptr), 0);
  user.join();
  EXPECT_EQ(GetFocus(), owner.hwnd);
  EXPECT_TRUE(owner.log.of(owner.hwnd, {WM_ACTIVATE, WM_KILLFOCUS}).empty()) << "the owner is never deactivated";
  EXPECT_EQ(CheckMenuItem(menu, 3, MF_CHECKED), MF_CHECKED) << "the menu is unchanged";
  DestroyMenu(menu);
}

TEST_F(WsysShell, TallMenusScrollAndLongLabelsAreClipped) {
  Owner owner(std::u16string(100000, u'T').c_str());
  HWND bar = owner.bar(129);
  setButton(bar, 102, std::u16string(100000, u'L'));
  pump();
  HMENU tall = CreatePopupMenu();
  for (UINT id = 1; id <= 300; ++id) AppendMenu(tall, MF_STRING, id, (u"Item " + std::u16string(1, u'0' + id % 10)).c_str());
  struct Case {
    const char* script;
    UINT chosen;
  } cases[] = {{"Up Return", 300}, {"Up Up Up Return", 298}, {"Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Return", 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    RECT shown{0, 0, 0, 0};
    EXPECT_EQ(trackWhile(tall, owner.hwnd, TPM_RETURNCMD, c.script, &shown), c.chosen);
    EXPECT_EQ(shown.top, 26) << "below the top bar";
    EXPECT_EQ(shown.bottom, 320 - 26) << "above the soft-key bar";
  }
  const int32_t rows = (320 - 26 - 26 - 2 - 2 * 10) / itemHeight();
  EXPECT_EQ(trackWhile(tall, owner.hwnd, TPM_RETURNCMD, "scroll row 0"), static_cast<UINT>(rows))
      << "a tap on the scroll row brings the last row shown to the top";
  HMENU wide = CreatePopupMenu();
  AppendMenu(wide, MF_STRING, 5, std::u16string(100000, u'W').c_str());
  AppendMenu(wide, MF_STRING, 6, u"Short");
  RECT shown{0, 0, 0, 0};
  EXPECT_EQ(trackWhile(wide, owner.hwnd, TPM_RETURNCMD, "Return", &shown), 5u);
  EXPECT_EQ(shown.left, 0);
  EXPECT_EQ(shown.right, 240) << "as wide as the screen, no wider";
  DestroyMenu(tall);
  DestroyMenu(wide);
}

// Waits until every queue is served, the menu's loop among them.
void awaitIdle() {
  for (int i = 0; i < 30000 && !wsysQueuesIdle(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::vector<Rect> windowRects(const std::vector<HWND>& windows) {
  std::vector<Rect> out;
  for (HWND w : windows) {
    RECT r;
    GetWindowRect(w, &r);
    out.push_back(r);
  }
  return out;
}

std::vector<uint16_t> screenPixels() {
  Framebuffer& fb = Framebuffer::screen();
  std::lock_guard<std::mutex> held(fb.lock());
  return std::vector<uint16_t>(fb.pixels(), fb.pixels() + fb.width() * fb.height());
}

HMENU rowsMenu(UINT rows) {
  HMENU m = CreatePopupMenu();
  for (UINT id = 1; id <= rows; ++id) AppendMenu(m, MF_STRING, id, (u"Row " + std::u16string(1, u'0' + id % 10)).c_str());
  return m;
}

TEST_F(WsysShell, AMenuOpenAcrossATurnIsLaidOutForTheNewSides) {
  const UINT uprightRows = static_cast<UINT>((320 - 26 - 26 - 2) / itemHeight());  // fill the upright room
  struct Case {
    const char* what;
    std::function<HMENU()> items;
    const char* before;  // the user's keys before the turn
    std::string heard;   // after turning back, Return picks
  } cases[] = {
      {"the sample menu, its submenu open", sampleMenu, "Up Right", "command 11"},
      {"rows that fill the upright room, the last one selected", [&] { return rowsMenu(uprightRows); }, "Up",
       "command " + std::to_string(uprightRows)},
      {"a menu that scrolls either way, the last row selected", [] { return rowsMenu(300); }, "Up", "command 300"},
  };
  const Rect landscapeRoom{0, 26, 320, 240 - 26};  // between the top bar and the soft-key bar
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Owner owner(u"Turn");
    HWND bar = owner.bar(128);
    setButton(bar, 103, u"Menu");
    moveItems(c.items(), barMenu(bar));
    pump();
    std::thread user([&] {
      HWND root = awaitPopup();
      actOnPopup(c.before, root);
      std::vector<HWND> levels{root};
      if (trackedPopupWindow() != root) levels.push_back(trackedPopupWindow());
      const std::vector<Rect> upright = windowRects(levels);
      const std::vector<uint16_t> uprightScreen = screenPixels();

      inputSink()->rotate(90);
      awaitIdle();
      const std::vector<Rect> turned = windowRects(levels);
      EXPECT_EQ(windowRects({bar}), std::vector<Rect>{(Rect{0, 240 - 26, 320, 240})});
      EXPECT_EQ(turned[0].bottom, landscapeRoom.bottom) << "on the soft-key bar";
      EXPECT_EQ(turned[0].right, 320) << "at its key's side";
      EXPECT_EQ(turned[0].height(), std::min(upright[0].height(), landscapeRoom.height()))
          << "all its rows, or all the room and it scrolls";
      for (const Rect& r : turned) {
        EXPECT_EQ(intersect(r, landscapeRoom), r) << "inside the room";
      }
      if (levels.size() > 1) {
        EXPECT_EQ(turned[1].right, turned[0].left) << "the submenu beside its parent";
      }

      inputSink()->rotate(0);
      awaitIdle();
      EXPECT_EQ(windowRects(levels), upright) << "turned back, where it was";
      EXPECT_TRUE(screenPixels() == uprightScreen) << "turned back, the same rows shown";
      press(vk::kReturn);
    });
    press(vk::kF2);
    pump();
    user.join();
    pump();
    EXPECT_EQ(owner.heard(), std::vector<std::string>{c.heard})
        << "the selection kept through the turns";
    DestroyWindow(bar);
  }
}

TEST_F(WsysShell, FullScreenHidesTheTopBarWhileItsWindowIsInFront) {
  EXPECT_EQ(workArea(), (Rect{0, 0, 240, 320})) << "no shell yet";
  startShell();
  Owner owner(u"Full");
  owner.bar(129);
  pump();
  HWND top = shellTopBar();
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r, (Rect{0, 0, 240, 26}));
  EXPECT_EQ(workArea(), (Rect{0, 26, 240, 320}));
  GetWindowRect(owner.hwnd, &r);
  EXPECT_EQ(r.top, 26) << "windows open on the work area";
  Behaviour plain{nullptr, nullptr};
  HWND other = nullptr;
  struct Step {
    const char* what;
    std::function<void()> act;
    bool topBarShown;
  } steps[] = {
      {"started", [] {}, true},
      {"hidden", [&] { EXPECT_TRUE(SHFullScreen(owner.hwnd, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON)); }, false},
      {"another window in front", [&] { other = makeWindow(&plain, Rect{0, 26, 100, 100}); }, true},
      {"it goes", [&] { DestroyWindow(other); }, false},
      {"shown", [&] { EXPECT_TRUE(SHFullScreen(owner.hwnd, SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON)); }, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    pump();
    EXPECT_EQ(IsWindowVisible(top) != 0, s.topBarShown);
  }
  EXPECT_FALSE(SHFullScreen(nullptr, SHFS_HIDETASKBAR));
}

TEST_F(WsysShell, TheTopBarIsTallerOnWideScreens) {
  {
    std::lock_guard<std::mutex> held(Framebuffer::screen().lock());
    Framebuffer::screen().resize(480, 640);
  }
  startShell();
  EXPECT_EQ(shellBarHeight(), 52);
  EXPECT_EQ(workArea(), (Rect{0, 52, 480, 640}));
  RECT r;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0));
  EXPECT_EQ(r, (Rect{0, 52, 480, 640}));
}

TEST_F(WsysShell, FocusHandBackReachesTheFocusWindow) {
  Owner owner(u"Focus");
  SHSendBackToFocusWindow(WM_APP + 7, 1, 2);
  auto seen = owner.log.of(owner.hwnd, {WM_APP + 7});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].wParam, 1u);
  EXPECT_EQ(seen[0].lParam, 2);
}

TEST_F(WsysShell, ShotsOfTheBarsAndAnOpenMenuEqualGoldens) {
  Owner owner(u"Contacts");
  HWND plain = owner.bar(129);
  setButton(plain, 102, u"Select");
  setButton(plain, 103, u"Back");
  pump();
  expectScreenEqualsGolden("shell_bar.png");

  HWND menuBar = owner.bar(128);
  setButton(menuBar, 102, u"Call", TBSTATE_INDETERMINATE);
  setButton(menuBar, 103, u"Menu");
  moveItems(sampleMenu(), barMenu(menuBar));
  pump();
  std::thread user([] {
    ASSERT_NE(awaitPopup(), nullptr);
    expectScreenEqualsGolden("shell_menu.png");
    press(vk::kEscape);
  });
  press(vk::kF2);  // opens the menu above the right soft key
  pump();
  user.join();
  EXPECT_TRUE(owner.heard().empty());
}

}  // namespace
}  // namespace vylo::testing
