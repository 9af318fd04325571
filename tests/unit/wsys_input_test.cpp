// The window system's input sink: keys to the focus window with the repeat
// bits and TranslateMessage's WM_CHAR, pen input to the window under the
// point or the capture window, close and activate to top-level windows, and
// rotation applied on the UI thread.
#include <gtest/gtest.h>

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/input_dispatch.h"
#include "platform/wsys/metrics.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::testing {
namespace {

// Input reported from a front end's own thread.
void fromFrontEnd(const std::function<void(InputSink&)>& report) {
  // The sink has to be in place before the thread starts, because the lambda dereferences
  // inputSink() at once.
  installWindowInput();
  // A real second thread, so the sink is never called from the thread that owns the windows and
  // pumps their messages.
  std::thread frontEnd([&] { report(*inputSink()); });
  // Joining here means every report has been made before the caller goes on to pump(), and keeps
  // whatever the report captured by reference alive while the thread uses it.
  frontEnd.join();
}

// Bit 30 of a key message's lParam: the key was already down before this message.
constexpr LPARAM kWasDown = 1 << 30;
// Bit 31: the key is going up. The shift is done unsigned because bit 31 is the sign bit of an
// int.
constexpr LPARAM kReleased = static_cast<LPARAM>(1u << 31);

TEST(WsysInput, KeysGoToTheFocusWindowWithRepeatBitsAndCharacters) {
  MessageLog log;
  Behaviour b{&log, nullptr};
  HWND top = makeWindow(&b, Rect{0, 0, 240, 320});
  HWND field = makeWindow(&b, Rect{0, 0, 100, 20}, top);
  // SetFocus answers the window that had the focus before, so null also shows that no earlier test
  // left a focus behind.
  EXPECT_EQ(SetFocus(field), nullptr);
  fromFrontEnd([](InputSink& in) {
    in.key(vk::k0 + 5, true);
    // No release came in between, so this press must carry kWasDown, and so must the character it
    // types.
    in.key(vk::k0 + 5, true);  // auto-repeat
    in.key(vk::k0 + 5, false);
    in.key(vk::kLeft, true);
    in.key(vk::kStar, true);
    // A character with no key behind it. It arrives with a plain lParam of 1, although Left and
    // Star are both still held.
    in.character(u'\u00e9');
    in.key(vk::kLeft, false);
    in.key(vk::kStar, false);
  });
  pump();
  const UINT keys[] = {WM_KEYDOWN, WM_KEYUP, WM_CHAR};
  // Only key and character messages to the field are compared; what creation and SetFocus logged
  // stays out of the list.
  auto seen = log.of(field, {std::begin(keys), std::end(keys)});
  // Each typed character comes right after its own key press and repeats that press's lParam. The
  // low bits hold a repeat count of 1, so a release reads 1 | bit 30 | bit 31, which is
  // 0xC0000001.
  struct Expected {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  } expected[] = {
      {WM_KEYDOWN, vk::k0 + 5, 1},
      {WM_CHAR, '5', 1},
      {WM_KEYDOWN, vk::k0 + 5, 1 | kWasDown},
      {WM_CHAR, '5', 1 | kWasDown},
      {WM_KEYUP, vk::k0 + 5, 1 | kWasDown | kReleased},
      {WM_KEYDOWN, vk::kLeft, 1},  // types nothing
      {WM_KEYDOWN, vk::kStar, 1},
      {WM_CHAR, '*', 1},
      {WM_CHAR, 0xE9, 1},
      {WM_KEYUP, vk::kLeft, 1 | kWasDown | kReleased},
      {WM_KEYUP, vk::kStar, 1 | kWasDown | kReleased},
  };
  // Fatal on purpose: the loop below indexes expected by the size of seen.
  ASSERT_EQ(seen.size(), std::size(expected));
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].message, expected[i].message);
    EXPECT_EQ(seen[i].wParam, expected[i].wParam);
    EXPECT_EQ(seen[i].lParam, expected[i].lParam);
  }
  // The focused field is a child of top and goes down with it, which is what the focus check after
  // this relies on.
  DestroyWindow(top);
  EXPECT_EQ(GetFocus(), nullptr) << "focus goes with its window";
}

// All input reported before the UI thread takes any: Down in the first field
// moves the focus to the second, and what was typed after it goes there.
TEST(WsysInput, KeysQueuedBehindAFocusMoveGoToTheNewFocus) {
  MessageLog log;
  Behaviour plain{&log, nullptr};
  HWND top = makeWindow(&plain, Rect{0, 0, 240, 320});
  HWND second = makeWindow(&plain, Rect{0, 30, 100, 50}, top);
  // The hook moves the focus while the first field is still handling Down's press, then returns
  // nullopt so the message is handled as usual. It captures second by reference, so that window
  // has to exist before the key arrives.
  Behaviour movesDown{&log, [&](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                        if (msg == WM_KEYDOWN && wParam == static_cast<WPARAM>(vk::kDown)) SetFocus(second);
                        return std::nullopt;
                      }};
  HWND first = makeWindow(&movesDown, Rect{0, 0, 100, 20}, top);
  SetFocus(first);
  // The expected split: 'a', b and the press of Down reach the first field; the release of Down,
  // 'c' and d reach the second. The target is therefore chosen when a message is taken, not when
  // it is reported.
  fromFrontEnd([](InputSink& in) {
    in.character('a');
    in.key(vk::kA + 1, true);  // b
    in.key(vk::kA + 1, false);
    in.key(vk::kDown, true);
    in.key(vk::kDown, false);
    in.character('c');
    in.key(vk::kA + 3, true);  // d
    in.key(vk::kA + 3, false);
  });
  pump();
  // Joins the WM_CHAR messages of one window in order of arrival, one UTF-16 unit per message.
  auto typed = [&](HWND w) {
    std::u16string text;
    for (const Seen& m : log.of(w, {WM_CHAR})) text += static_cast<char16_t>(m.wParam);
    return text;
  };
  // 'a' was reported as a character and b as a key, so this also checks that the two routes keep
  // their order relative to each other.
  EXPECT_EQ(typed(first), u"ab");
  EXPECT_EQ(typed(second), u"cd");
  EXPECT_EQ(log.of(first, {WM_KEYUP}).size(), 1u) << "b's release; Down's goes to the new focus";
  // The releases of Down and of d.
  EXPECT_EQ(log.of(second, {WM_KEYUP}).size(), 2u);
  DestroyWindow(top);
}

TEST(WsysInput, FocusChangesAndPenInputFollowTheCaptureOrThePoint) {
  MessageLog log;
  Behaviour b{&log, nullptr};
  HWND top = makeWindow(&b, Rect{0, 0, 240, 320});
  HWND a = makeWindow(&b, Rect{0, 0, 100, 100}, top);
  HWND c = makeWindow(&b, Rect{100, 100, 200, 200}, top);
  SetFocus(a);
  // Drops the messages from creation and the first SetFocus, so that the unfiltered log below
  // holds the focus change alone.
  log.clear();
  EXPECT_EQ(SetFocus(c), a);
  auto focusMessages = log.all();
  // log.all() is not filtered, so a count of two also means that top and the rest heard nothing of
  // the change.
  ASSERT_EQ(focusMessages.size(), 2u);
  EXPECT_EQ(focusMessages[0].hwnd, a);
  EXPECT_EQ(focusMessages[0].message, WM_KILLFOCUS);
  // Each of the two messages names the other window: the loser is told who gains the focus, the
  // gainer who lost it.
  EXPECT_EQ(focusMessages[0].wParam, reinterpret_cast<uintptr_t>(c));
  EXPECT_EQ(focusMessages[1].hwnd, c);
  EXPECT_EQ(focusMessages[1].message, WM_SETFOCUS);
  EXPECT_EQ(focusMessages[1].wParam, reinterpret_cast<uintptr_t>(a));
  EXPECT_EQ(WindowFromPoint(POINT{150, 160}), c);

  // The steps form one sequence and cannot be reordered: the capture taken before the second step
  // still holds in the third, and is released before the fourth.
  struct Step {
    std::function<void()> before;  // on the UI thread
    PenAction action;
    Point at;
    HWND expectedWindow;
    UINT expectedMessage;
    WPARAM expectedButtons;
    // Client coordinates of the window that gets the message. For c at 100,100 the point 150,160
    // becomes 50,60; a and top start at the origin, so theirs are unchanged, even where the
    // captured point lies outside a's 100 by 100.
    Point expectedClient;
  } steps[] = {
      {[] {}, PenAction::kDown, {150, 160}, c, WM_LBUTTONDOWN, MK_LBUTTON, {50, 60}},
      {[&] { SetCapture(a); }, PenAction::kMove, {150, 160}, a, WM_MOUSEMOVE, MK_LBUTTON, {150, 160}},
      {[] {}, PenAction::kUp, {230, 310}, a, WM_LBUTTONUP, 0, {230, 310}},
      {[] { ReleaseCapture(); }, PenAction::kDown, {10, 20}, a, WM_LBUTTONDOWN, MK_LBUTTON, {10, 20}},
      {[] {}, PenAction::kMove, {230, 310}, top, WM_MOUSEMOVE, MK_LBUTTON, {230, 310}},
      {[] {}, PenAction::kUp, {230, 310}, top, WM_LBUTTONUP, 0, {230, 310}},
  };
  for (const Step& s : steps) {
    s.before();
    log.clear();
    fromFrontEnd([&](InputSink& in) { in.pen(s.action, s.at.x, s.at.y); });
    pump();
    const UINT pen[] = {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP};
    // Gathered from every logged window, so the single entry asserted below also shows that no
    // other window got the pen.
    std::vector<Seen> seen;
    for (const Seen& m : log.all())
      if (std::find(std::begin(pen), std::end(pen), m.message) != std::end(pen)) seen.push_back(m);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].hwnd, s.expectedWindow);
    EXPECT_EQ(seen[0].message, s.expectedMessage);
    EXPECT_EQ(seen[0].wParam, s.expectedButtons);
    EXPECT_EQ(GET_X_LPARAM(seen[0].lParam), s.expectedClient.x);
    EXPECT_EQ(GET_Y_LPARAM(seen[0].lParam), s.expectedClient.y);
  }
  // Pen input alone takes no capture: nothing after ReleaseCapture brought one back.
  EXPECT_EQ(GetCapture(), nullptr);
  DestroyWindow(top);
}

TEST(WsysInput, CloseAndActivateReachTheTopLevelWindows) {
  MessageLog log;
  // Answering WM_CLOSE here keeps it from the default handling, which would destroy the windows
  // before the checks and the DestroyWindow calls below.
  Behaviour keep{&log, [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                   if (msg == WM_CLOSE) return 0;  // stays
                   return std::nullopt;
                 }};
  HWND first = makeWindow(&keep, Rect{0, 0, 240, 320});
  HWND second = makeWindow(&keep, Rect{0, 0, 50, 50});
  HWND child = makeWindow(&keep, Rect{0, 0, 10, 10}, first);
  fromFrontEnd([](InputSink& in) {
    // Losing activation is reported before gaining it, so the order of the three messages can be
    // checked in each window.
    in.activate(false);
    in.activate(true);
    in.close();
  });
  pump();
  for (HWND w : {first, second}) {
    auto seen = log.of(w, {WM_ACTIVATE, WM_CLOSE});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, WM_ACTIVATE);
    EXPECT_EQ(seen[0].wParam, WA_INACTIVE);
    EXPECT_EQ(seen[1].wParam, WA_ACTIVE);
    EXPECT_EQ(seen[2].message, WM_CLOSE);
  }
  // child belongs to first and is not a top-level window, so it must hear of neither.
  EXPECT_TRUE(log.of(child, {WM_ACTIVATE, WM_CLOSE}).empty());
  DestroyWindow(second);
  DestroyWindow(first);
}

TEST(WsysInput, RotationSwapsTheSidesOnTheUiThreadAndSendsWmSize) {
  MessageLog log;
  Behaviour b{&log, nullptr};
  // The one screen that the whole process shares. The turns below end at 0 degrees, which leaves
  // it 240 by 320 again for later tests.
  Framebuffer& fb = Framebuffer::screen();
  // With defaults for position and size the window covers the screen and follows it through a
  // turn; small, with a rectangle of its own, keeps that rectangle.
  HWND full = CreateWindow(testClassName(), u"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, nullptr, nullptr, nullptr, &b);
  HWND small = makeWindow(&b, Rect{10, 10, 50, 70});
  pump();
  // The order matters, as each turn starts from the one before: 0 to 90 swaps the sides, 90 to 270
  // does not, 270 to 180 swaps them back, 180 to 0 does not.
  struct Turn {
    int32_t degrees;
    int32_t width, height;
  } turns[] = {{90, 320, 240}, {270, 320, 240}, {180, 240, 320}, {0, 240, 320}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.degrees);
    log.clear();
    int32_t before = fb.width();
    fromFrontEnd([&](InputSink& in) { in.rotate(t.degrees); });
    // Reporting only queues the turn. The size changes in pump(), so no window sees the screen
    // change in the middle of its work.
    EXPECT_EQ(fb.width(), before) << "the UI thread turns the screen";
    pump();
    EXPECT_EQ(wsysOrientation(), t.degrees);
    EXPECT_EQ(fb.width(), t.width);
    EXPECT_EQ(fb.height(), t.height);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), t.width);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), t.height);
    RECT r;
    GetWindowRect(full, &r);
    EXPECT_EQ(r, (Rect{0, 0, t.width, t.height}));
    GetWindowRect(small, &r);
    EXPECT_EQ(r, (Rect{10, 10, 50, 70}));
    bool swapped = t.degrees == 90 || t.degrees == 180;  // from 0, 90, 270
    auto sizes = log.of(full, {WM_SIZE});
    // A turn that keeps width and height sends no WM_SIZE at all, although the orientation
    // changes.
    ASSERT_EQ(sizes.size(), swapped ? 1u : 0u);
    if (swapped) {
      EXPECT_EQ(sizes[0].lParam, MAKELPARAM(t.width, t.height));
      auto smallSizes = log.of(small, {WM_SIZE});
      ASSERT_EQ(smallSizes.size(), 1u);
      // small gets a WM_SIZE too, though its size stays the same: 50 - 10 = 40 by 70 - 10 = 60.
      EXPECT_EQ(smallSizes[0].lParam, MAKELPARAM(40, 60));
      EXPECT_EQ(log.of(full, {WM_PAINT}).size(), 1u) << "the cleared screen is painted again";
    }
  }
  DestroyWindow(small);
  DestroyWindow(full);
}

TEST(WsysInput, ARotationKeepsItsPlaceAmongTheInput) {
  MessageLog log;
  Behaviour b{&log, nullptr};
  HWND full = CreateWindow(testClassName(), u"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, nullptr, nullptr, nullptr, &b);
  pump();
  log.clear();
  // The turn sits between a press and its release, so a turn handled ahead of or behind the queued
  // keys would show up as a different order below.
  fromFrontEnd([](InputSink& in) {
    in.key(vk::kF1, true);
    in.rotate(90);
    in.key(vk::kF1, false);
  });
  pump();
  auto seen = log.of(full, {WM_KEYDOWN, WM_SIZE, WM_KEYUP});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].message, WM_KEYDOWN);
  EXPECT_EQ(seen[1].message, WM_SIZE);
  EXPECT_EQ(seen[2].message, WM_KEYUP);
  DestroyWindow(full);
  // This test ends at 90 degrees, so the screen has to be put back for the tests that follow.
  restoreUsualScreen();
}

}  // namespace
}  // namespace vylo::testing
