// Inside the window system: the timers, read by the message loop. Called
// with windowSystem().lock held.
#pragma once

#include <chrono>
#include <optional>

#include "platform/wsys/message_queue.h"

namespace vylo::wsys {

using Clock = std::chrono::steady_clock;  // monotonic

// The due timer of the queue's thread that is earliest (then oldest) as a
// WM_TIMER; with remove its next time is counted from now. A timer has at
// most one WM_TIMER pending because it is made on retrieval.
bool takeTimerMessage(ThreadQueue* q, HWND filter, UINT min, UINT max, bool remove, MSG* out);
std::optional<Clock::time_point> nextTimerDue(ThreadQueue* q);
void forgetWindowTimers(Window* w);

}  // namespace vylo::wsys
