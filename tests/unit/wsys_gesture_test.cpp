// Tap-and-hold: a hold recognised after its time with the rest of the stroke
// dropped, not after an early lift or a move (left queued for the window),
// judged by when the pen messages were posted; a scripted hold through the
// headless input path; the hold time from the environment.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/clock.h"
#include "platform/wsys/gesture.h"
#include "platform/wsys/input_dispatch.h"
#include "platform/wsys/input_script.h"
#include "platform/wsys/input_script_player.h"
#include "platform/wsys/owner_draw.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::testing {
namespace {

constexpr int32_t kHoldMs = 300;
const POINT kDown{40, 50};

class WsysGesture : public ::testing::Test {
 protected:
  void SetUp() override {
    setGestureHoldMs(kHoldMs);
    pump();
    window_ = makeWindow(&behaviour_, Rect{0, 0, 200, 200});
    pump();
  }
  void TearDown() override {
    DestroyWindow(window_);
    pump();
    setGestureHoldMs(0);
  }
  void post(UINT message, POINT p) { PostMessage(window_, message, MK_LBUTTON, MAKELPARAM(p.x, p.y)); }
  // Takes the pen-down off the queue, as the window's loop would before its handler asks.
  void takeDown() {
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, window_, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
  }
  DWORD recognise() {
    SHRGINFO info;
    info.hwndClient = window_;
    info.ptDown = kDown;
    info.dwFlags = SHRG_RETURNCMD;
    return SHRecognizeGesture(&info);
  }
  // The pen messages still queued for the window.
  std::vector<UINT> queuedPen() {
    std::vector<UINT> out;
    MSG m;
    while (PeekMessage(&m, window_, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) out.push_back(m.message);
    return out;
  }

  Behaviour behaviour_{nullptr, nullptr};
  HWND window_ = nullptr;
};

TEST_F(WsysGesture, AHoldIsRecognisedAfterItsTimeAndSmallMovesDoNotBreakIt) {
  post(WM_LBUTTONDOWN, kDown);
  post(WM_MOUSEMOVE, POINT{kDown.x + kGestureSlop, kDown.y - 3});
  takeDown();
  const DWORD downTime = GetMessageTime();
  // A script waiting for a quiet screen must not see one before the outcome.
  std::atomic<bool> done{false}, sawIdle{false};
  std::thread watcher([&] {
    while (!done.load()) {
      if (wsysQueuesIdle()) sawIdle.store(true);
      std::this_thread::yield();
    }
  });
  EXPECT_EQ(recognise(), GN_CONTEXTMENU);
  done.store(true);
  watcher.join();
  EXPECT_FALSE(sawIdle.load());
  EXPECT_GE(platform::tickCountMillis() - downTime, static_cast<uint32_t>(kHoldMs));
  EXPECT_TRUE(queuedPen().empty()) << "the small move was taken";
}

TEST_F(WsysGesture, AnEarlyLiftOrAMoveAwayIsNoHoldAndStaysQueued) {
  struct Case {
    const char* name;
    UINT message;
    POINT at;
  } cases[] = {
      {"lift", WM_LBUTTONUP, kDown},
      {"move right", WM_MOUSEMOVE, POINT{kDown.x + kGestureSlop + 1, kDown.y}},
      {"move up", WM_MOUSEMOVE, POINT{kDown.x, kDown.y - kGestureSlop - 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    post(WM_LBUTTONDOWN, kDown);
    post(c.message, c.at);
    takeDown();
    EXPECT_EQ(recognise(), 0u);
    EXPECT_EQ(queuedPen(), std::vector<UINT>{c.message}) << "left for the window";
  }
}

TEST_F(WsysGesture, ALateThreadJudgesByWhenThePenMoved) {
  post(WM_LBUTTONDOWN, kDown);
  post(WM_LBUTTONUP, kDown);
  // The thread is busy past the hold time before it gets to the pen-down.
  std::this_thread::sleep_for(std::chrono::milliseconds(kHoldMs + 100));
  takeDown();
  EXPECT_EQ(recognise(), 0u) << "the lift came before the hold was complete";
  EXPECT_EQ(queuedPen(), std::vector<UINT>{WM_LBUTTONUP});
}

TEST_F(WsysGesture, WithoutReturnCmdTheParentIsToldOfTheHold) {
  std::vector<UINT> codes;
  Behaviour childBehaviour{nullptr, nullptr};
  behaviour_.handle = [&](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (msg == WM_NOTIFY) codes.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
    return std::nullopt;
  };
  HWND child = makeWindow(&childBehaviour, Rect{0, 0, 100, 100}, window_, WS_VISIBLE, 4);
  PostMessage(child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kDown.x, kDown.y));
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, child, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
  SHRGINFO info;
  info.hwndClient = child;
  info.ptDown = kDown;
  info.dwFlags = SHRG_NOTIFYPARENT;
  EXPECT_EQ(SHRecognizeGesture(&info), 0u);
  EXPECT_EQ(codes, std::vector<UINT>{GN_CONTEXTMENU});
  info.hwndClient = nullptr;
  EXPECT_EQ(SHRecognizeGesture(&info), 0u) << "no window";
  DestroyWindow(child);
  behaviour_.handle = nullptr;
}

TEST_F(WsysGesture, AScriptedHoldOpensOnceAndItsLiftIsDropped) {
  installWindowInput();
  struct Case {
    const char* script;
    DWORD gesture;
    std::vector<UINT> after;  // pen messages the window gets once its handler returned
  } cases[] = {
      {"pen down 40 50\nwait 600\npen move 42 51\npen up 42 51\npen down 40 50\n", GN_CONTEXTMENU,
       {WM_LBUTTONDOWN}},
      {"pen down 40 50\npen up 40 50\n", 0, {WM_LBUTTONUP}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const ParsedScript script = parseInputScript(c.script);
    ASSERT_EQ(script.error, "");
    std::string played = "not yet";
    std::thread frontEnd([&] { played = InputScriptPlayer(ScriptPlayerHooks{}).play(script.commands); });
    MSG m;
    ASSERT_TRUE(GetMessage(&m, window_, WM_LBUTTONDOWN, WM_LBUTTONDOWN));
    EXPECT_EQ(recognise(), c.gesture);
    frontEnd.join();
    EXPECT_EQ(played, "");
    EXPECT_EQ(queuedPen(), c.after);
  }
}

TEST(WsysGestureSettings, HoldTimeFromTheEnvironmentWithClearErrors) {
  struct Case {
    const char* value;  // null: unset
    int32_t ms;
    bool error;
  } cases[] = {
      {nullptr, 500, false}, {"800", 800, false}, {"1", 1, false}, {"0", 500, true},
      {"abc", 500, true},    {"-5", 500, true},   {"70000", 500, true}, {"", 500, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "unset");
    std::string error = "stale";
    const int32_t ms = holdMsFromEnvironment(&error, [&c](const char*) { return c.value; });
    EXPECT_EQ(ms, c.ms);
    EXPECT_EQ(!error.empty(), c.error) << error;
    if (c.error) {
      EXPECT_NE(error.find("VYLO_HOLD_MS"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace vylo::testing
