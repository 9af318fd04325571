// Timers: WM_TIMER from the owner's loop in order of due time, KillTimer,
// timer procedures, and at most one WM_TIMER per timer however late the loop.
#include <gtest/gtest.h>

#include "platform/wsys/timer.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::testing {
namespace {

// Runs timers against the real clock and checks which WM_TIMER messages a loop gets and in what
// order. The first test has window timers and a timer procedure append to one list; the procedure
// is a plain function without captures, so it reaches the list through this pointer, which must be
// set before the loop runs. The second sleeps past three due times and then reads the queue
// without dispatching.
std::vector<UINT_PTR>* fired = nullptr;

void threadTimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD) {
  EXPECT_EQ(hwnd, nullptr);
  EXPECT_EQ(msg, WM_TIMER);
  // 1000 marks the procedure's turn in the list; no window timer here has that id.
  fired->push_back(1000);
  KillTimer(nullptr, id);
}

TEST(WsysTimers, FireInOrderOfDueTimeUntilKilled) {
  std::vector<UINT_PTR> order;
  fired = &order;
  Behaviour b{nullptr, [&](HWND hwnd, UINT msg, WPARAM id, LPARAM) -> std::optional<LRESULT> {
                if (msg != WM_TIMER) return std::nullopt;
                order.push_back(id);
                KillTimer(hwnd, id);
                if (id == 1 || id == 99) PostQuitMessage(0);
                return 0;
              }};
  HWND w = makeWindow(&b, Rect{0, 0, 10, 10}, nullptr, 0);
  struct Case {
    UINT_PTR id;
    UINT millis;
  } cases[] = {{1, 400}, {2, 100}, {3, 300}, {4, 150}, {99, 10000}};  // 99 ends a stuck test
  for (const Case& c : cases) EXPECT_EQ(SetTimer(w, c.id, c.millis, nullptr), c.id);
  EXPECT_TRUE(KillTimer(w, 4));
  EXPECT_FALSE(KillTimer(w, 4));
  EXPECT_NE(SetTimer(nullptr, 0, 200, threadTimerProc), 0u);
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
  // Timer 4, due at 150 ms, was killed before the loop; the rest come at 100, 200 (the procedure),
  // 300 and 400 ms.
  EXPECT_EQ(order, (std::vector<UINT_PTR>{2, 1000, 3, 1}));
  DestroyWindow(w);  // takes timer 99 with it
  EXPECT_FALSE(KillTimer(w, 99));
}

TEST(WsysTimers, ALateLoopFindsOneWmTimerPerTimerEarliestFirst) {
  HWND w = makeWindow(nullptr, Rect{0, 0, 10, 10}, nullptr, 0);
  SetTimer(w, 5, 300, nullptr);
  SetTimer(w, 6, 100, nullptr);
  SetTimer(w, 7, 200, nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  std::vector<WPARAM> ids;
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
    if (m.message == WM_TIMER) ids.push_back(m.wParam);
  EXPECT_EQ(ids, (std::vector<WPARAM>{6, 7, 5})) << "all due: earliest first";
  // m is looked at only when the peek found a message; otherwise it still holds an old one.
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE) == 0 || m.message != WM_TIMER);
  DestroyWindow(w);
}

}  // namespace
}  // namespace vylo::testing
