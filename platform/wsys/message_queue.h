// Inside the window system: one queue per thread, with its posted messages,
// the sends waiting for it, the sends it is serving and the condition it
// sleeps on (on the monotonic clock). Guarded by windowSystem().lock.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/wsys/message.h"

namespace vylo::wsys {

struct ThreadQueue;

// A send from another thread; lives on the sender's stack until done.
struct SentMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  ThreadQueue* sender;
  LRESULT result = 0;
  bool done = false;
};

// A send being served: from another thread (sent is null once ReplyMessage
// freed the sender), or a call from this thread's own SendMessage.
struct Serving {
  SentMessage* sent;
  bool fromOtherThread;
};

struct ThreadQueue {
  DWORD id = 0;
  std::deque<MSG> posted;
  std::deque<SentMessage*> incoming;
  std::vector<Serving*> serving;
  std::condition_variable wake;  // a wait_until on steady_clock waits on the monotonic clock
  bool quitPosted = false;
  int32_t quitCode = 0;
  bool ended = false;    // the thread has exited: sends to its windows return 0
  bool handling = false;  // GetMessage returned a message the thread has not finished with
  bool waiting = false;   // blocked in GetMessage for the next message
};

// The calling thread's queue, made on first use. Never freed: windows and
// timers may outlive a quick thread's interest in them.
ThreadQueue* currentQueue();
ThreadQueue* queueById(DWORD id);  // null when no such thread
// The queue of the thread owning the top-level windows (the UI thread), or
// null. Windows left by a thread that has ended do not count.
ThreadQueue* uiQueue();

// With the lock held: posts and wakes the owner.
void postLocked(ThreadQueue* q, const MSG& msg, bool atFront);
// With the lock held: ends a send with its result and wakes the sender.
void completeSend(SentMessage* sent, LRESULT result);
// Serves one incoming send if there is one, releasing the lock around the
// procedure; false when nothing waited.
bool serveOneSend(std::unique_lock<std::mutex>& held, ThreadQueue* q);
// With the lock held: the window is going; its pending sends return 0 and
// its posted messages are dropped.
void forgetWindowMessages(Window* w);

// The message the calling thread last removed with GetMessage or PeekMessage.
const MSG& lastTakenMessage();

// A message only the window system handles, posted to the UI thread (hwnd
// null): a new orientation in wParam.
constexpr UINT kRotateMessage = 0x03F0;

}  // namespace vylo::wsys
