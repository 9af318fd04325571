// Windows for the window system's tests: a class whose procedure logs every
// message and defers to a behaviour given at creation, and UI threads that
// own a window and run a message loop.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/input_dispatch.h"
#include "platform/wsys/message.h"
#include "platform/wsys/shell.h"
#include "platform/wsys/window.h"

namespace vylo::testing {

using namespace vylo::wsys;

struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD thread;  // the thread whose procedure saw it
};

// Messages seen by procedures of any thread.
class MessageLog {
 public:
  void add(const Seen& s) {
    std::lock_guard<std::mutex> held(lock_);
    seen_.push_back(s);
    changed_.notify_all();
  }
  std::vector<Seen> all() {
    std::lock_guard<std::mutex> held(lock_);
    return seen_;
  }
  // The messages of one window (of those listed, when given), in order.
  std::vector<Seen> of(HWND hwnd, std::vector<UINT> only = {}) {
    std::vector<Seen> out;
    for (const Seen& s : all())
      if (s.hwnd == hwnd && (only.empty() || std::find(only.begin(), only.end(), s.message) != only.end()))
        out.push_back(s);
    return out;
  }
  void clear() {
    std::lock_guard<std::mutex> held(lock_);
    seen_.clear();
  }
  // Waits (at most 10 s) until the log satisfies done.
  bool waitFor(const std::function<bool(const std::vector<Seen>&)>& done) {
    std::unique_lock<std::mutex> held(lock_);
    return changed_.wait_for(held, std::chrono::seconds(10), [&] { return done(seen_); });
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Seen> seen_;
};

using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// What a test window does: log, then the handler, else DefWindowProc.
struct Behaviour {
  MessageLog* log = nullptr;
  Handler handle;
};

// Messages every test window understands.
constexpr UINT kRunMessage = WM_APP + 100;        // lParam: std::function<LRESULT()>*, run and answered
constexpr UINT kRunPostedMessage = WM_APP + 101;  // lParam: new std::function<void()>*, run and deleted
constexpr UINT kQuitMessage = WM_APP + 102;       // PostQuitMessage

inline LRESULT testWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Behaviour* b;
  if (msg == WM_CREATE) {
    b = static_cast<Behaviour*>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
    SetWindowLong(hwnd, GWL_USERDATA, static_cast<LONG>(reinterpret_cast<uintptr_t>(b)));
  } else {
    b = reinterpret_cast<Behaviour*>(static_cast<uintptr_t>(GetWindowLong(hwnd, GWL_USERDATA)));
  }
  if (msg == kRunMessage) return (*reinterpret_cast<std::function<LRESULT()>*>(lParam))();
  if (msg == kRunPostedMessage) {
    auto* fn = reinterpret_cast<std::function<void()>*>(lParam);
    (*fn)();
    delete fn;
    return 0;
  }
  if (msg == kQuitMessage) {
    PostQuitMessage(0);
    return 0;
  }
  if (b != nullptr && b->log != nullptr) b->log->add(Seen{hwnd, msg, wParam, lParam, GetCurrentThreadId()});
  if (b != nullptr && b->handle)
    if (auto r = b->handle(hwnd, msg, wParam, lParam)) return *r;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

inline LPCWSTR testClassName() {
  static bool registered = [] {
    WNDCLASS wc;
    wc.lpfnWndProc = testWindowProc;
    wc.lpszClassName = u"WsysTestWindow";
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  return u"WsysTestWindow";
}

// A window of the test class; parent null makes a top-level window.
inline HWND makeWindow(Behaviour* b, Rect r, HWND parent = nullptr, DWORD style = WS_VISIBLE, int32_t id = 0) {
  return CreateWindow(testClassName(), u"", style | (parent != nullptr ? WS_CHILD : 0), r.left, r.top, r.width(),
                      r.height(), parent, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, b);
}

// Runs the calling thread's queue until it is empty.
inline void pump() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

// The screen every test starts with, as a process starts: 240x320, upright.
// A test that turns or resizes it puts it back.
inline void restoreUsualScreen() {
  applyOrientation(0);
  std::lock_guard<std::mutex> held(Framebuffer::screen().lock());
  if (Framebuffer::screen().width() != 240 || Framebuffer::screen().height() != 320) Framebuffer::screen().resize(240, 320);
}

// Ends the shell that menu bars made on this thread started, and runs the
// queue: the next test starts without a shell, and no bar of this thread
// waits for a pump that never comes.
inline void endThisThreadsShell() {
  HWND top = shellTopBar();
  if (top != nullptr && GetWindowThreadProcessId(top, nullptr) == GetCurrentThreadId()) DestroyWindow(top);
  pump();
}

// A thread owning one hidden top-level window and running a message loop.
class UiThread {
 public:
  explicit UiThread(Behaviour* b) {
    std::mutex m;
    std::condition_variable cv;
    bool ready = false;
    thread_ = std::thread([&, b] {
      HWND w = makeWindow(b, Rect{0, 0, 10, 10}, nullptr, 0);
      {
        std::lock_guard<std::mutex> held(m);
        window_ = w;
        id_ = GetCurrentThreadId();
        ready = true;
        cv.notify_all();
      }
      MSG msg;
      while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      DestroyWindow(w);
    });
    std::unique_lock<std::mutex> held(m);
    cv.wait(held, [&] { return ready; });
  }
  ~UiThread() {
    PostMessage(window_, kQuitMessage, 0, 0);
    thread_.join();
  }
  HWND window() const { return window_; }
  DWORD id() const { return id_; }
  // Runs fn on this thread through a send, from any thread.
  LRESULT run(std::function<LRESULT()> fn) const {
    return SendMessage(window_, kRunMessage, 0, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(&fn)));
  }
  // Runs fn on this thread through a post: the caller goes on.
  void runPosted(std::function<void()> fn) const {
    auto* copy = new std::function<void()>(std::move(fn));
    PostMessage(window_, kRunPostedMessage, 0, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(copy)));
  }

 private:
  std::thread thread_;
  HWND window_ = nullptr;
  DWORD id_ = 0;
};

}  // namespace vylo::testing
