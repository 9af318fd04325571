// Windows: creation and destruction order, window words and subclassing,
// placement with WM_MOVE/WM_SIZE, visibility, classes, metrics and message
// boxes.
#include <gtest/gtest.h>

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/metrics.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::testing {
namespace {

// Takes windows through creation, subclassing, moving, hiding and destruction, and compares the
// messages their procedures log with the state the calls report. A Behaviour lives on the test's
// stack and is found again through the window's user data word at each message, so it has to
// outlive its window. Destroying a parent takes its children along, so one call clears a test's
// tree. The metrics and message box tests change state beyond their own windows, the screen size
// and the hook, and put it back at the end.
const UINT kLifeMessages[] = {WM_CREATE, WM_SIZE, WM_MOVE, WM_DESTROY, WM_NCDESTROY};

// Keeps windows and messages paired in the order of arrival across the whole log, which
// MessageLog::of cannot show because it picks out one window.
std::vector<std::pair<HWND, UINT>> lifeOf(MessageLog& log) {
  std::vector<std::pair<HWND, UINT>> out;
  for (const Seen& s : log.all())
    if (std::find(std::begin(kLifeMessages), std::end(kLifeMessages), s.message) != std::end(kLifeMessages))
      out.emplace_back(s.hwnd, s.message);
  return out;
}

TEST(WsysWindows, CreationAndDestructionSendTheirMessagesInTreeOrder) {
  MessageLog log;
  Behaviour b{&log, nullptr};
  HWND parent = makeWindow(&b, Rect{0, 0, 100, 100});
  HWND older = makeWindow(&b, Rect{1, 2, 11, 22}, parent);
  HWND grandchild = makeWindow(&b, Rect{0, 0, 5, 5}, older);
  HWND newer = makeWindow(&b, Rect{0, 0, 5, 5}, parent);
  auto created = log.of(older);
  ASSERT_GE(created.size(), 3u);
  EXPECT_EQ(created[0].message, WM_CREATE);
  EXPECT_EQ(created[1].message, WM_SIZE);
  // Rect{1, 2, 11, 22} is 10 wide and 20 high, hence (10, 20) here and the corner (1, 2) in
  // WM_MOVE.
  EXPECT_EQ(created[1].lParam, MAKELPARAM(10, 20));
  EXPECT_EQ(created[2].message, WM_MOVE);
  EXPECT_EQ(created[2].lParam, MAKELPARAM(1, 2));
  EXPECT_EQ(GetParent(older), parent);
  EXPECT_EQ(GetParent(parent), nullptr);
  // Creation messages go, so that the comparison below sees the destruction alone.
  log.clear();
  EXPECT_TRUE(DestroyWindow(parent));
  // The window hears WM_DESTROY first, its children (top first) are then
  // destroyed whole, and WM_NCDESTROY is the window's last message.
  std::vector<std::pair<HWND, UINT>> expected = {
      {parent, WM_DESTROY},      {newer, WM_DESTROY},       {newer, WM_NCDESTROY},  {older, WM_DESTROY},
      {grandchild, WM_DESTROY},  {grandchild, WM_NCDESTROY}, {older, WM_NCDESTROY}, {parent, WM_NCDESTROY},
  };
  // The window created last is on top, so newer goes before older, and grandchild goes between
  // older's own two messages.
  EXPECT_EQ(lifeOf(log), expected);
  for (HWND w : {parent, older, grandchild, newer}) EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(DestroyWindow(parent));
}

TEST(WsysWindows, AWindowRefusedInWmCreateIsNotMade) {
  MessageLog log;
  // The procedure logs before it calls the handler, so even the refused WM_CREATE is in the log.
  Behaviour refuse{&log, [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                     if (msg == WM_CREATE) return -1;
                     return std::nullopt;
                   }};
  EXPECT_EQ(makeWindow(&refuse, Rect{0, 0, 5, 5}), nullptr);
  auto life = lifeOf(log);
  ASSERT_EQ(life.size(), 3u);
  // WM_DESTROY comes second, so no WM_SIZE or WM_MOVE was sent ahead of it: the refusal ends
  // creation at once.
  EXPECT_EQ(life[1].second, WM_DESTROY);
  EXPECT_FALSE(IsWindow(life[0].first));
  EXPECT_EQ(CreateWindow(u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

// Holds what SetWindowLong returned when the subclass went in; subclassProc needs it before the
// first message it passes on.
WNDPROC originalProc = nullptr;
// Answers one message itself and forwards the others unchanged. Its 99 differs from the 1 that the
// window's own handler gives for the same message, so the result tells which procedure ran.
LRESULT subclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_APP + 1) return 99;
  return CallWindowProc(originalProc, hwnd, msg, wParam, lParam);
}

TEST(WsysWindows, WindowWordsLetACallerSubclassAWindow) {
  Behaviour b{nullptr, [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                if (msg == WM_APP + 1) return 1;
                if (msg == WM_APP + 2) return 2;
                return std::nullopt;
              }};
  HWND parent = makeWindow(nullptr, Rect{0, 0, 50, 50});
  HWND w = makeWindow(&b, Rect{0, 0, 5, 5}, parent, WS_VISIBLE | WS_TABSTOP, 42);
  EXPECT_EQ(GetWindowLong(w, GWL_ID), 42);
  // WS_CHILD was not asked for: makeWindow adds it because a parent is given.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)), WS_VISIBLE | WS_TABSTOP | WS_CHILD);
  EXPECT_EQ(GetWindowLong(w, GWL_USERDATA), static_cast<LONG>(reinterpret_cast<uintptr_t>(&b)));
  // The procedure's address passes through a LONG in both directions, so it must fit in one to
  // come back whole.
  originalProc = reinterpret_cast<WNDPROC>(static_cast<uintptr_t>(
      SetWindowLong(w, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(&subclassProc)))));
  EXPECT_EQ(originalProc, &testWindowProc);
  EXPECT_EQ(SendMessage(w, WM_APP + 1, 0, 0), 99);
  EXPECT_EQ(SendMessage(w, WM_APP + 2, 0, 0), 2) << "passed on to the original procedure";
  PostMessage(w, WM_APP + 1, 0, 0);
  MSG m;
  // The window and message filter leaves anything else in the queue. Dispatching has to go through
  // the replaced procedure just as sending does, hence 99 again.
  ASSERT_TRUE(PeekMessage(&m, w, WM_APP + 1, WM_APP + 1, PM_REMOVE));
  EXPECT_EQ(DispatchMessage(&m), 99);
  // SetWindowLong returns the former value, here the Behaviour pointer that WM_CREATE stored.
  EXPECT_EQ(SetWindowLong(w, GWL_USERDATA, 5), static_cast<LONG>(reinterpret_cast<uintptr_t>(&b)));
  EXPECT_EQ(GetWindowLong(w, GWL_USERDATA), 5);
  // testWindowProc would take the 5 for a Behaviour pointer at the next message it handles, and
  // DestroyWindow below sends some, so the real pointer goes back first.
  SetWindowLong(w, GWL_USERDATA, static_cast<LONG>(reinterpret_cast<uintptr_t>(&b)));
  WNDCLASS wc;
  ASSERT_TRUE(GetClassInfo(nullptr, testClassName(), &wc));
  EXPECT_EQ(wc.lpfnWndProc, &testWindowProc) << "a superclass starts from the class's procedure";
  EXPECT_EQ(RegisterClass(&wc), 0) << "the name is taken";
  DestroyWindow(parent);
}

TEST(WsysWindows, MovesAndResizesReportWmMoveAndWmSize) {
  MessageLog log;
  Behaviour b{&log, nullptr};
  HWND parent = makeWindow(nullptr, Rect{5, 6, 205, 206});
  HWND w = makeWindow(&b, Rect{10, 10, 30, 40}, parent);
  // The cases build on each other: "resize" keeps the position that "move" set, and "neither"
  // repeats the placement of "both". Messages carry coordinates relative to the parent, while
  // screen adds the parent's corner (5, 6): moving to (20, 30) with size 20x30 gives 25, 36, 45,
  // 66.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::pair<UINT, LPARAM>> messages;
    Rect screen;
  } cases[] = {
      {"move", [&] { MoveWindow(w, 20, 30, 20, 30, 1); }, {{WM_MOVE, MAKELPARAM(20, 30)}}, {25, 36, 45, 66}},
      {"resize", [&] { SetWindowPos(w, nullptr, 0, 0, 50, 60, SWP_NOMOVE | SWP_NOZORDER); },
       {{WM_SIZE, MAKELPARAM(50, 60)}}, {25, 36, 75, 96}},
      {"both", [&] { MoveWindow(w, 0, 0, 1, 2, 0); }, {{WM_MOVE, MAKELPARAM(0, 0)}, {WM_SIZE, MAKELPARAM(1, 2)}},
       {5, 6, 6, 8}},
      {"neither", [&] { MoveWindow(w, 0, 0, 1, 2, 1); }, {}, {5, 6, 6, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Leaves only this case's messages, without those of creation or of the case before.
    log.clear();
    c.change();
    std::vector<std::pair<UINT, LPARAM>> seen;
    for (const Seen& s : log.of(w, {WM_MOVE, WM_SIZE})) seen.emplace_back(s.message, s.lParam);
    EXPECT_EQ(seen, c.messages);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r, c.screen);
    GetClientRect(w, &r);
    // The client area starts at 0, 0 and is as large as the whole window, so these windows have no
    // frame.
    EXPECT_EQ(r, (Rect{0, 0, c.screen.width(), c.screen.height()}));
  }
  DestroyWindow(parent);
}

TEST(WsysWindows, AWindowIsVisibleOnlyWithItsAncestors) {
  MessageLog log;
  Behaviour b{&log, nullptr};
  // Style 0 leaves the parent hidden, while the child gets WS_VISIBLE from makeWindow's default.
  HWND parent = makeWindow(nullptr, Rect{0, 0, 50, 50}, nullptr, 0);
  HWND child = makeWindow(&b, Rect{0, 0, 5, 5}, parent);
  EXPECT_FALSE(IsWindowVisible(child));
  // ShowWindow returns whether the window was visible before: false for the hidden parent here,
  // true for the child below.
  EXPECT_FALSE(ShowWindow(parent, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(child));
  SetFocus(child);
  EXPECT_TRUE(ShowWindow(child, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(child));
  EXPECT_EQ(GetFocus(), parent) << "a hidden window gives the focus to its parent";
  auto shown = log.of(child, {WM_SHOWWINDOW});
  // Only hiding the child itself sent it WM_SHOWWINDOW, with wParam 0; showing the parent sent the
  // child none.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].wParam, 0u);
  DestroyWindow(parent);
}

TEST(WsysWindows, MetricsComeFromTheScreenAndTheTheme) {
  Framebuffer& fb = Framebuffer::screen();
  {
    // The block gives the lock back before the metrics are read: a std::mutex still held here
    // would block any call on this thread that locks it too.
    std::lock_guard<std::mutex> held(fb.lock());
    fb.resize(480, 640);
  }
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 480);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 640);
  // Starts with values that cannot be the answer, so a call that leaves it untouched fails the
  // comparison.
  RECT work{1, 1, 1, 1};
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work, (Rect{0, 0, 480, 640}));
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  EXPECT_EQ(desktop, work);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 0x80));
  EXPECT_EQ(GetSysColor(99), 0u);
  std::lock_guard<std::mutex> held(fb.lock());
  fb.resize(240, 320);
}

TEST(WsysWindows, MessageBoxesAnswerWithTheDefaultButtonOrTheHook) {
  // The default button is the first one unless an MB_DEFBUTTON flag names another: the second of
  // Yes and No is IDNO, the third of Abort, Retry and Ignore is IDIGNORE. An icon flag does not
  // change the answer.
  struct Case {
    UINT type;
    int32_t answer;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
      {MB_RETRYCANCEL, IDRETRY},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageBox(nullptr, u"text", u"caption", c.type), c.answer) << c.type;
  std::u16string asked;
  // The hook's return value becomes the answer: IDNO, where MB_YESNO alone gave IDYES above. It
  // writes to a local by reference, so it must be taken out before the test returns.
  setMessageBoxHook([&](LPCWSTR text, LPCWSTR caption, UINT) {
    asked = std::u16string(caption) + u": " + text;
    return IDNO;
  });
  EXPECT_EQ(MessageBox(nullptr, u"PIE Invoke error", u"Sorry", MB_YESNO), IDNO);
  EXPECT_EQ(asked, u"Sorry: PIE Invoke error");
  setMessageBoxHook(nullptr);
  EXPECT_EQ(MessageBox(nullptr, u"t", u"c", MB_YESNO), IDYES);
}

}  // namespace
}  // namespace vylo::testing
