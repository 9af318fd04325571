#include "platform/wsys/x11_front_end.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/x11_input.h"
#include "platform/wsys/x11_window.h"

namespace vylo::wsys {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFramePeriod = std::chrono::microseconds(16667);  // at most 60 pictures a second
// How long a release read alone waits for the press of its auto-repeat
// pair: a loaded host can deliver the two halves apart.
constexpr int kRepeatPairWaitMs = 50;

uint8_t kind(const xcb_generic_event_t* e) { return e->response_type & 0x7F; }

}  // namespace

struct X11FrontEnd::State {
  std::unique_ptr<X11Window> window;
  X11Input input;
  int32_t width;   // the framebuffer's sides the window has now
  int32_t height;
  Rect exposed{0, 0, 0, 0};
  std::vector<uint16_t> pixels;  // the part to show, copied out under the framebuffer's lock
  std::vector<xcb_generic_event_t*> events;

  State(std::unique_ptr<X11Window> w, int32_t scale, int32_t fbWidth, int32_t fbHeight)
      : window(std::move(w)), input(scale, window->atoms()), width(fbWidth), height(fbHeight) {}

  void readEvents();
  void handleWindowEvents();
  void showChanges();
};

int32_t x11ScaleFromEnvironment() {
  const char* text = std::getenv("VYLO_SCALE");
  if (text == nullptr) return 2;
  char* end = nullptr;
  long scale = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && scale >= 1 && scale <= 8 ? static_cast<int32_t>(scale) : 2;
}

bool X11FrontEnd::start(const char* display, int32_t scale) {
  if (started()) return true;
  scale = scale < 1 ? 1 : scale > 8 ? 8 : scale;
  Framebuffer& fb = Framebuffer::screen();
  int32_t width;
  int32_t height;
  {
    std::lock_guard<std::mutex> hold(fb.lock());
    width = fb.width();
    height = fb.height();
  }
  std::string error;
  std::unique_ptr<X11Window> window = X11Window::open(display, scale, width, height, &error);
  if (window == nullptr) {
    std::fprintf(stderr, "vylo: %s; running headless\n", error.c_str());
    return false;
  }
  if (pipe2(wakeFds_, O_CLOEXEC) != 0) {
    std::fprintf(stderr, "vylo: no pipe for the X11 front end (%s); running headless\n", std::strerror(errno));
    return false;
  }
  window_ = window->id();
  state_ = new State(std::move(window), scale, width, height);
  state_->input.keymap().load(state_->window->connection());
  state_->input.setScreenSize(width, height);
  stopping_ = false;
  thread_ = std::thread(&X11FrontEnd::run, this);
  return true;
}

void X11FrontEnd::stop() {
  if (state_ == nullptr) return;
  stopping_ = true;
  char wake = 0;
  ssize_t written = write(wakeFds_[1], &wake, 1);
  (void)written;  // a full pipe wakes the thread as well
  if (thread_.joinable()) thread_.join();
  delete state_;
  state_ = nullptr;
  close(wakeFds_[0]);
  close(wakeFds_[1]);
  wakeFds_[0] = wakeFds_[1] = -1;
  window_ = 0;
}

void X11FrontEnd::run() {
  State& s = *state_;
  xcb_connection_t* c = s.window->connection();
  pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
  Clock::time_point nextShow = Clock::now();
  while (!stopping_) {
    s.readEvents();
    s.handleWindowEvents();
    s.input.translate(s.events, inputSink());
    for (xcb_generic_event_t* e : s.events) std::free(e);
    s.events.clear();
    if (xcb_connection_has_error(c)) {
      std::fprintf(stderr, "vylo: lost the X display; closing\n");
      if (InputSink* sink = inputSink()) sink->close();
      return;
    }
    Clock::time_point now = Clock::now();
    if (now >= nextShow) {
      s.showChanges();
      nextShow = now + kFramePeriod;
    }
    // Never negative: poll would then wait for the next X event, however
    // long the framebuffer's changes stay unshown (a slow showChanges on a
    // loaded machine left the window black).
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextShow - Clock::now()).count() + 1;
    poll(fds, 2, static_cast<int>(std::max<decltype(wait)>(wait, 0)));
  }
}

// Everything the server has sent. A KeyRelease read last may be the first
// half of an auto-repeat pair whose press is still on its way.
void X11FrontEnd::State::readEvents() {
  xcb_connection_t* c = window->connection();
  for (;;) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) events.push_back(e);
    if (events.empty() || kind(events.back()) != XCB_KEY_RELEASE) return;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    if (poll(&fd, 1, kRepeatPairWaitMs) <= 0) return;
    xcb_generic_event_t* e = xcb_poll_for_event(c);
    if (e == nullptr) return;
    events.push_back(e);
  }
}

void X11FrontEnd::State::handleWindowEvents() {
  for (const xcb_generic_event_t* e : events) {
    switch (kind(e)) {
      case XCB_EXPOSE:
        exposed = unite(exposed, window->exposed(reinterpret_cast<const xcb_expose_event_t*>(e)));
        break;
      case XCB_MAPPING_NOTIFY: {
        auto m = reinterpret_cast<const xcb_mapping_notify_event_t*>(e);
        if (m->request == XCB_MAPPING_KEYBOARD) input.keymap().load(window->connection());
        break;
      }
      case XCB_PROPERTY_NOTIFY:
        if (reinterpret_cast<const xcb_property_notify_event_t*>(e)->atom == window->netWmState()) {
          input.setHidden(window->hidden(), inputSink());
        }
        break;
      default:
        break;
    }
  }
}

void X11FrontEnd::State::showChanges() {
  Framebuffer& fb = Framebuffer::screen();
  Rect r;
  bool resized;
  {
    std::lock_guard<std::mutex> hold(fb.lock());
    resized = fb.width() != width || fb.height() != height;
    width = fb.width();
    height = fb.height();
    Rect changed{0, 0, 0, 0};
    fb.takeChanged(&changed);
    r = resized ? fb.bounds() : intersect(unite(changed, exposed), fb.bounds());
    pixels.resize(static_cast<size_t>(r.width()) * static_cast<size_t>(r.height()));
    for (int32_t y = r.top; y < r.bottom; y++) {
      std::memcpy(&pixels[static_cast<size_t>(y - r.top) * static_cast<size_t>(r.width())],
                  fb.pixels() + static_cast<size_t>(y) * static_cast<size_t>(width) + r.left,
                  static_cast<size_t>(r.width()) * sizeof(uint16_t));
    }
  }
  exposed = Rect{0, 0, 0, 0};
  if (resized) {
    window->resize(width, height);
    input.setScreenSize(width, height);
  }
  window->show(pixels.data(), r);
}

void X11FrontEnd::setTitleSuffix(const std::string& suffix) {
  if (state_ != nullptr && state_->window) state_->window->setTitleSuffix(suffix);
}

}  // namespace vylo::wsys
