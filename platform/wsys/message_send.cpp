// SendMessage between threads: the sender waits on its own queue's
// condition, serving sends to its thread meanwhile, until the owner of the
// window has run the procedure (or replied, or the window went).
#include "platform/wsys/message_queue.h"
#include "platform/wsys/window_tree.h"

namespace vylo::wsys {

void completeSend(SentMessage* sent, LRESULT result) {
  sent->result = result;
  sent->done = true;
  sent->sender->wake.notify_all();
}

bool serveOneSend(std::unique_lock<std::mutex>& held, ThreadQueue* q) {
  if (q->incoming.empty()) return false;
  SentMessage* sent = q->incoming.front();
  q->incoming.pop_front();
  if (!isLive(sent->hwnd)) {
    completeSend(sent, 0);
    return true;
  }
  Serving serving{sent, true};
  q->serving.push_back(&serving);
  HWND hwnd = sent->hwnd;
  WNDPROC proc = hwnd->proc;
  UINT message = sent->message;
  WPARAM wParam = sent->wParam;
  LPARAM lParam = sent->lParam;
  held.unlock();
  LRESULT result = proc != nullptr ? proc(hwnd, message, wParam, lParam) : 0;
  held.lock();
  q->serving.pop_back();
  if (serving.sent != nullptr) completeSend(serving.sent, result);
  return true;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ThreadQueue* self = currentQueue();
  std::unique_lock<std::mutex> held(windowSystem().lock);
  Window* w = liveWindow(hwnd);
  if (w == nullptr || (w->owner != nullptr && w->owner->ended)) return 0;
  if (w->owner == self || w->owner == nullptr) {
    WNDPROC proc = w->proc;
    Serving local{nullptr, false};
    self->serving.push_back(&local);
    held.unlock();
    LRESULT result = proc != nullptr ? proc(hwnd, msg, wParam, lParam) : 0;
    held.lock();
    self->serving.pop_back();
    return result;
  }
  SentMessage sent{hwnd, msg, wParam, lParam, self};
  w->owner->incoming.push_back(&sent);
  w->owner->wake.notify_all();
  while (!sent.done) {
    if (serveOneSend(held, self)) continue;
    self->wake.wait(held);
  }
  return sent.result;
}

BOOL ReplyMessage(LRESULT result) {
  ThreadQueue* self = currentQueue();
  std::lock_guard<std::mutex> held(windowSystem().lock);
  if (self->serving.empty() || self->serving.back()->sent == nullptr) return 0;  // not sent from another thread, or replied
  completeSend(self->serving.back()->sent, result);
  self->serving.back()->sent = nullptr;  // the sender's record is gone with it
  return 1;
}

BOOL InSendMessage() {
  ThreadQueue* self = currentQueue();
  std::lock_guard<std::mutex> held(windowSystem().lock);
  return !self->serving.empty() && self->serving.back()->fromOtherThread ? 1 : 0;
}

}  // namespace vylo::wsys
