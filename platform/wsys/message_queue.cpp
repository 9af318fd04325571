// Posting and retrieving: the queues of the threads and the message loop.
#include "platform/wsys/message_queue.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/wsys/input.h"
#include "platform/wsys/input_dispatch.h"
#include "platform/wsys/paint_queue.h"
#include "platform/wsys/timer.h"
#include "platform/wsys/timer_table.h"
#include "platform/wsys/window_tree.h"

namespace vylo::wsys {

namespace {

std::vector<ThreadQueue*>& allQueues() {
  static auto* queues = new std::vector<ThreadQueue*>();  // guarded by the window system's lock
  return *queues;
}

bool inRange(UINT message, UINT min, UINT max) {
  return (min == 0 && max == 0) || (message >= min && message <= max);
}

bool matches(const MSG& m, HWND filter, UINT min, UINT max) {
  return (filter == nullptr || m.hwnd == filter) && inRange(m.message, min, max);
}

// The window system's own posted messages, taken whatever the filter.
bool isRotation(const MSG& m) { return m.hwnd == nullptr && m.message == kRotateMessage; }

// A key or character from the input sink, posted with no window: it goes to
// the window that takes keys when it is taken, after the input before it
// moved the focus wherever it did.
bool isKeyInput(const MSG& m) { return m.hwnd == nullptr && m.message >= WM_KEYDOWN && m.message <= WM_CHAR; }

// With the lock held: binds the key input at `it` to its window, or drops
// it when no window takes keys; true when `it` is left in q bound. Input for
// another thread's window moves to that thread's queue.
bool bindKeyInput(ThreadQueue* q, std::deque<MSG>::iterator it) {
  HWND target = keyTargetLocked(it->message == WM_CHAR ? 0 : static_cast<int32_t>(it->wParam));
  if (target != nullptr && target->owner == q) {
    it->hwnd = target;
    return true;
  }
  MSG moved = *it;
  q->posted.erase(it);
  moved.hwnd = target;
  if (target != nullptr) postLocked(target->owner, moved, false);
  return false;
}

bool retrieve(MSG* out, HWND filter, UINT min, UINT max, UINT flags, bool wait) {
  ThreadQueue* q = currentQueue();
  std::unique_lock<std::mutex> held(windowSystem().lock);
  q->handling = false;  // back for more: done with the last one
  for (;;) {
    if (serveOneSend(held, q)) continue;
    // A rotation keeps its place among the input posted around it.
    auto it = std::find_if(q->posted.begin(), q->posted.end(),
                           [&](const MSG& m) { return isRotation(m) || matches(m, filter, min, max); });
    if (it != q->posted.end() && isKeyInput(*it) && !bindKeyInput(q, it)) continue;
    if (it != q->posted.end() && isRotation(*it)) {
      const auto degrees = static_cast<int32_t>(it->wParam);
      q->posted.erase(it);
      held.unlock();
      applyOrientation(degrees);
      held.lock();
      continue;
    }
    if (it != q->posted.end()) {
      *out = *it;
      if (flags & PM_REMOVE) q->posted.erase(it);
      return true;
    }
    if (q->quitPosted && inRange(WM_QUIT, min, max)) {
      *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q->quitCode), 0, platform::tickCountMillis(), Point{0, 0}};
      if (flags & PM_REMOVE) q->quitPosted = false;
      return true;
    }
    if (takePaintMessage(q, filter, min, max, out)) return true;
    if (takeTimerMessage(q, filter, min, max, (flags & PM_REMOVE) != 0, out)) {
      out->time = platform::tickCountMillis();
      return true;
    }
    if (!wait) return false;
    q->waiting = true;
    if (auto due = nextTimerDue(q)) {
      q->wake.wait_until(held, *due);
    } else {
      q->wake.wait(held);
    }
    q->waiting = false;
  }
}

// The character a key types, 0 for none.
uint16_t characterOfKey(WPARAM key) {
  if (key >= '0' && key <= '9') {
    if (GetKeyState(vk::kShift) >= 0) return static_cast<uint16_t>(key);
    return static_cast<uint16_t>(")!@#$%^&*("[key - '0']);  // the shifted digits of a US keyboard
  }
  if (key >= 'A' && key <= 'Z') return static_cast<uint16_t>(key - 'A' + 'a');
  switch (key) {
    case vk::kStar: return '*';
    case vk::kPound: return '#';
    case vk::kReturn: return '\r';
    case vk::kBack: return '\b';
    case vk::kEscape: return 0x1B;
    case ' ': return ' ';
    default: return 0;
  }
}

}  // namespace

namespace {

// Ends the queue with its thread: nobody will serve the sends waiting there.
struct QueueOfThread {
  ThreadQueue* queue = nullptr;
  ~QueueOfThread() {
    if (queue == nullptr) return;
    std::lock_guard<std::mutex> held(windowSystem().lock);
    queue->ended = true;
    for (SentMessage* sent : queue->incoming) completeSend(sent, 0);
    queue->incoming.clear();
  }
};

}  // namespace

ThreadQueue* currentQueue() {
  thread_local QueueOfThread mine;
  if (mine.queue == nullptr) {
    std::lock_guard<std::mutex> held(windowSystem().lock);
    mine.queue = new ThreadQueue();
    allQueues().push_back(mine.queue);
    mine.queue->id = static_cast<DWORD>(allQueues().size());
  }
  return mine.queue;
}

ThreadQueue* queueById(DWORD id) {
  auto& queues = allQueues();
  return id >= 1 && id <= queues.size() ? queues[id - 1] : nullptr;
}

ThreadQueue* uiQueue() {
  auto& topLevel = windowSystem().desktop.children;
  for (auto it = topLevel.rbegin(); it != topLevel.rend(); ++it)  // the oldest top-level window's thread
    if (!(*it)->owner->ended) return (*it)->owner;
  return nullptr;
}

void postLocked(ThreadQueue* q, const MSG& msg, bool atFront) {
  if (atFront) {
    q->posted.push_front(msg);
  } else {
    q->posted.push_back(msg);
  }
  q->wake.notify_all();
}

void forgetWindowMessages(Window* w) {
  for (ThreadQueue* q : allQueues()) {
    q->posted.erase(std::remove_if(q->posted.begin(), q->posted.end(), [&](const MSG& m) { return m.hwnd == w; }),
                    q->posted.end());
    for (auto it = q->incoming.begin(); it != q->incoming.end();) {
      if ((*it)->hwnd == w) {
        completeSend(*it, 0);
        it = q->incoming.erase(it);
      } else {
        ++it;
      }
    }
  }
}

bool wsysQueuesIdle() {
  std::lock_guard<std::mutex> held(windowSystem().lock);
  for (ThreadQueue* q : allQueues()) {
    if (q->ended) continue;
    if (!q->posted.empty() || !q->incoming.empty() || q->quitPosted || q->handling) return false;
    // A send whose sender was freed by ReplyMessage may run a loop of its
    // own (a modal dialog): waiting in it, the thread is quiet.
    for (const Serving* s : q->serving)
      if (s->fromOtherThread && (s->sent != nullptr || !q->waiting)) return false;
    MSG paint;
    if (takePaintMessage(q, nullptr, 0, 0, &paint)) return false;
  }
  return true;
}

DWORD GetCurrentThreadId() { return currentQueue()->id; }

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == nullptr) return PostThreadMessage(GetCurrentThreadId(), msg, wParam, lParam);
  std::lock_guard<std::mutex> held(windowSystem().lock);
  if (!isLive(hwnd)) return 0;
  postLocked(hwnd->owner, MSG{hwnd, msg, wParam, lParam, platform::tickCountMillis(), Point{0, 0}}, false);
  return 1;
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> held(windowSystem().lock);
  ThreadQueue* q = queueById(threadId);
  if (q == nullptr) return 0;
  if (msg == WM_QUIT) {
    q->quitPosted = true;
    q->quitCode = static_cast<int32_t>(wParam);
    q->wake.notify_all();
    return 1;
  }
  postLocked(q, MSG{nullptr, msg, wParam, lParam, platform::tickCountMillis(), Point{0, 0}}, false);
  return 1;
}

void PostQuitMessage(int32_t exitCode) { PostThreadMessage(GetCurrentThreadId(), WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

namespace {
thread_local MSG lastTaken{nullptr, WM_NULL, 0, 0, 0, Point{0, 0}};
}  // namespace

const MSG& lastTakenMessage() { return lastTaken; }

DWORD GetMessageTime() { return lastTaken.time; }

BOOL GetMessage(MSG* msg, HWND hwnd, UINT min, UINT max) {
  ThreadQueue* q = currentQueue();
  retrieve(msg, hwnd, min, max, PM_REMOVE, true);
  lastTaken = *msg;
  if (msg->message == WM_QUIT) return 0;
  noteKeyMessage(*msg);
  std::lock_guard<std::mutex> held(windowSystem().lock);
  q->handling = true;
  return 1;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT min, UINT max, UINT removeFlags) {
  if (!retrieve(msg, hwnd, min, max, removeFlags, false)) return 0;
  if ((removeFlags & PM_REMOVE) == 0) return 1;
  lastTaken = *msg;
  noteKeyMessage(*msg);
  return 1;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    auto proc = reinterpret_cast<TIMERPROC>(static_cast<uintptr_t>(msg->lParam));
    proc(msg->hwnd, WM_TIMER, msg->wParam, platform::tickCountMillis());
    return 0;
  }
  if (msg->hwnd == nullptr) return 0;
  WNDPROC proc = procOf(msg->hwnd);
  return proc != nullptr ? proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg->message != WM_KEYDOWN) return 0;
  uint16_t ch = characterOfKey(msg->wParam);
  if (ch == 0) return 0;
  ThreadQueue* self = currentQueue();
  std::lock_guard<std::mutex> held(windowSystem().lock);
  ThreadQueue* q = isLive(msg->hwnd) ? msg->hwnd->owner : self;
  postLocked(q, MSG{msg->hwnd, WM_CHAR, ch, msg->lParam, msg->time, msg->pt}, true);  // next, before a queued key-up
  return 1;
}

}  // namespace vylo::wsys
