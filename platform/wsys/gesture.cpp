#include "platform/wsys/gesture.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/wsys/input_dispatch.h"
#include "platform/wsys/message_queue.h"
#include "platform/wsys/owner_draw.h"
#include "platform/wsys/window_tree.h"

namespace vylo::wsys {

namespace {

constexpr int32_t kMaxHoldMs = 60000;

std::atomic<int32_t> holdOverride{0};

bool after(DWORD time, DWORD deadline) { return static_cast<int32_t>(time - deadline) >= 0; }

// Sleeps until something is posted or sent to the calling thread, or the time is up.
void waitForQueue(DWORD milliseconds) {
  ThreadQueue* q = currentQueue();
  std::unique_lock<std::mutex> held(windowSystem().lock);
  const size_t before = q->posted.size();
  q->wake.wait_for(held, std::chrono::milliseconds(milliseconds),
                   [&] { return q->posted.size() != before || !q->incoming.empty(); });
}

// Peeking tells the window system the thread is done with its last message;
// it is not: it still handles the pen-down, and a script waiting for a quiet
// screen must wait for the hold's outcome.
void stillHandlingTheDown() {
  ThreadQueue* q = currentQueue();
  std::lock_guard<std::mutex> held(windowSystem().lock);
  q->handling = true;
}

// A pen message's point on the screen.
Point screenPoint(const MSG& m) {
  POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
  ClientToScreen(m.hwnd, &p);
  return p;
}

enum class Stroke { kHeld, kLeft };

// Watches the pen's messages until the deadline: kLeft when one came before
// it that ends the hold (left queued), kHeld otherwise. Small moves go.
Stroke watchPen(Point origin, DWORD deadline) {
  for (;;) {
    MSG m;
    const bool pen = PeekMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE);
    stillHandlingTheDown();
    if (pen) {
      if (after(m.time, deadline)) return Stroke::kHeld;  // happened after the hold was complete
      const Point p = screenPoint(m);
      const bool near = std::abs(p.x - origin.x) <= kGestureSlop && std::abs(p.y - origin.y) <= kGestureSlop;
      if (m.message != WM_MOUSEMOVE || !near) return Stroke::kLeft;
      PeekMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE);
      stillHandlingTheDown();
      continue;
    }
    const DWORD now = platform::tickCountMillis();
    if (after(now, deadline)) return Stroke::kHeld;
    waitForQueue(deadline - now);
  }
}

}  // namespace

DWORD SHRecognizeGesture(SHRGINFO* info) {
  if (info == nullptr || info->cbSize < sizeof(SHRGINFO) || !IsWindow(info->hwndClient)) return 0;
  HWND hwnd = info->hwndClient;
  // Measured from the pen-down being handled when there is one: its time is
  // when the pen went down, however late the thread got to it.
  const MSG& down = lastTakenMessage();
  const DWORD start =
      down.message == WM_LBUTTONDOWN && down.hwnd == hwnd ? down.time : static_cast<DWORD>(platform::tickCountMillis());
  Point origin = info->ptDown;
  ClientToScreen(hwnd, &origin);
  if (watchPen(origin, start + static_cast<DWORD>(gestureHoldMs())) == Stroke::kLeft) return 0;
  dropRestOfPenStroke();
  if (info->dwFlags & SHRG_RETURNCMD) return GN_CONTEXTMENU;
  if ((info->dwFlags & SHRG_NOTIFYPARENT) && IsWindow(hwnd)) {
    if (HWND parent = GetParent(hwnd)) {
      const int32_t id = GetDlgCtrlID(hwnd);
      NMHDR nm{hwnd, static_cast<UINT_PTR>(id), GN_CONTEXTMENU};
      SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&nm));
    }
  }
  return 0;
}

int32_t holdMsFromEnvironment(std::string* error, const std::function<const char*(const char*)>& lookup) {
  if (error != nullptr) error->clear();
  const char* text = lookup ? lookup("VYLO_HOLD_MS") : std::getenv("VYLO_HOLD_MS");
  if (text == nullptr) return kDefaultHoldMs;
  errno = 0;
  char* end = nullptr;
  const long ms = std::strtol(text, &end, 10);
  if (*text < '0' || *text > '9' || errno != 0 || *end != '\0' || ms < 1 || ms > kMaxHoldMs) {
    if (error != nullptr)
      *error = std::string("VYLO_HOLD_MS: expected milliseconds 1..") + std::to_string(kMaxHoldMs) + ", got \"" +
               text + "\"";
    return kDefaultHoldMs;
  }
  return static_cast<int32_t>(ms);
}

void setGestureHoldMs(int32_t ms) { holdOverride.store(ms > 0 ? ms : 0); }

int32_t gestureHoldMs() {
  if (const int32_t ms = holdOverride.load()) return ms;
  static const int32_t fromEnvironment = [] {
    std::string error;
    const int32_t ms = holdMsFromEnvironment(&error);
    if (!error.empty()) std::fprintf(stderr, "vylo: %s\n", error.c_str());
    return ms;
  }();
  return fromEnvironment;
}

}  // namespace vylo::wsys
