#include "platform/wsys/front_end.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/headless_idle.h"
#include "platform/wsys/input_dispatch.h"
#include "platform/wsys/message.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/x11_front_end.h"

namespace vylo::wsys {

namespace {

std::mutex lock;
std::unique_ptr<X11FrontEnd> x11;
std::unique_ptr<HeadlessFrontEnd> headless;

// The window system's part of "idle": its check holds the system's lock, so
// it needs no mark of its own.
IdleAnswer windowSystemIdle() {
  return IdleAnswer{wsysQueuesIdle() ? nullptr : "a window's message, send or repaint is pending", 0};
}

}  // namespace

bool startFrontEnd(HeadlessFrontEnd::ScriptEnd onEnd, std::string* error) {
  std::lock_guard<std::mutex> held(lock);
  std::string settingsError;
  const DisplaySettings settings = displaySettingsFromEnvironment(&settingsError);
  if (!settingsError.empty()) std::fprintf(stderr, "vylo: %s\n", settingsError.c_str());
  installWindowInput();
  setIdleProbe(IdleProbeOwner::kWindowSystem, windowSystemIdle);
  {
    Framebuffer& fb = Framebuffer::screen();
    std::lock_guard<std::mutex> hold(fb.lock());
    if (fb.width() != settings.width || fb.height() != settings.height) fb.resize(settings.width, settings.height);
  }
  const char* display = std::getenv("DISPLAY");
  if (!useHeadless(settings, display)) {
    x11 = std::make_unique<X11FrontEnd>();
    if (x11->start(display, settings.scale)) {
      setMessageBoxesDrawn(true);  // a user is there to answer them
      return true;
    }
    x11.reset();  // it said why on stderr
  }
  headless = std::make_unique<HeadlessFrontEnd>();
  if (headless->start(settings, std::move(onEnd), error)) return true;
  headless.reset();
  return false;
}

void stopFrontEnd() {
  std::lock_guard<std::mutex> held(lock);
  if (x11) x11->stop();
  if (headless) headless->stop();
  x11.reset();
  headless.reset();
  setIdleProbe(IdleProbeOwner::kWindowSystem, nullptr);
  setInputSink(nullptr);
}

void showVibration(bool on) {
  std::lock_guard<std::mutex> held(lock);
  if (x11) x11->setTitleSuffix(on ? " (vibrating)" : "");
}

uint32_t frontEndWindow() {
  std::lock_guard<std::mutex> held(lock);
  return x11 ? x11->window() : 0;
}

}  // namespace vylo::wsys
