/*
 * Keeps one process-wide list of timers and makes a WM_TIMER out of a due one only when a queue
 * asks for it. SetTimer and KillTimer take the window system lock themselves; the table functions
 * expect it held. Setting a timer wakes the owning thread, whose wait can then be worked out again
 * from nextTimerDue.
 */
#include "platform/wsys/timer.h"

#include <algorithm>
#include <vector>

#include "platform/wsys/timer_table.h"
#include "platform/wsys/window_tree.h"

namespace vylo::wsys {

namespace {

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  Clock::duration interval;
  Clock::time_point due;
  TIMERPROC proc;
  ThreadQueue* owner;
  uint64_t serial;  // orders timers due at the same time
};

struct TimerTable {
  std::vector<Timer> timers;
  UINT_PTR nextThreadTimerId = 1;
  uint64_t nextSerial = 0;
};

TimerTable& table() {
  static TimerTable* t = new TimerTable();  // lives as long as the process
  return *t;
}

// The pointer goes stale as soon as a timer is added or erased.
Timer* find(HWND hwnd, UINT_PTR id) {
  for (Timer& t : table().timers)
    if (t.hwnd == hwnd && t.id == id) return &t;
  return nullptr;
}

}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMillis, TIMERPROC proc) {
  ThreadQueue* caller = currentQueue();
  std::lock_guard<std::mutex> held(windowSystem().lock);
  if (hwnd != nullptr && !isLive(hwnd)) return 0;
  TimerTable& tt = table();
  // The id passed in is ignored here; the counter is shared by all threads, so these ids differ
  // between threads too.
  if (hwnd == nullptr) id = tt.nextThreadTimerId++;
  // At 0 ms a timer would be due again the moment it was taken.
  auto interval = std::chrono::milliseconds(std::max<UINT>(elapseMillis, 1));
  Timer fresh{hwnd, id, interval, Clock::now() + interval, proc, hwnd != nullptr ? hwnd->owner : caller,
              tt.nextSerial++};
  if (Timer* t = find(hwnd, id)) {
    *t = fresh;
  } else {
    tt.timers.push_back(fresh);
  }
  fresh.owner->wake.notify_all();  // its wait may now end sooner
  return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  std::lock_guard<std::mutex> held(windowSystem().lock);
  auto& timers = table().timers;
  auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers.end()) return 0;
  timers.erase(it);
  return 1;
}

bool takeTimerMessage(ThreadQueue* q, HWND filter, UINT min, UINT max, bool remove, MSG* out) {
  // A range of 0 to 0 means no message filter.
  if (!(min == 0 && max == 0) && (WM_TIMER < min || WM_TIMER > max)) return false;
  Clock::time_point now = Clock::now();
  Timer* best = nullptr;
  for (Timer& t : table().timers) {
    if (t.owner != q || t.due > now || (filter != nullptr && t.hwnd != filter)) continue;
    if (best == nullptr || t.due < best->due || (t.due == best->due && t.serial < best->serial)) best = &t;
  }
  if (best == nullptr) return false;
  *out = MSG{best->hwnd, WM_TIMER, static_cast<WPARAM>(best->id),
             static_cast<LPARAM>(reinterpret_cast<uintptr_t>(best->proc)), 0, Point{0, 0}};
  // Missed ticks are not made up: a 100 ms timer due at 1000 but taken at 1350 is next due at
  // 1450. Without remove it stays due and is found again.
  if (remove) best->due = now + best->interval;
  return true;
}

// Empty when the thread has no timer; the time may already be past.
std::optional<Clock::time_point> nextTimerDue(ThreadQueue* q) {
  std::optional<Clock::time_point> next;
  for (const Timer& t : table().timers)
    if (t.owner == q && (!next || t.due < *next)) next = t.due;
  return next;
}

void forgetWindowTimers(Window* w) {
  auto& timers = table().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == w; }),
               timers.end());
}

}  // namespace vylo::wsys
