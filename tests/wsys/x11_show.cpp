// Shows a known pattern in the X11 front end's window and prints what input
// reaches the sink, one line each, until the window is closed. A pen down
// paints a white 10 x 10 square from the pen's point, so that changed part
// has to reach the window; the R key turns the screen (sides swapped,
// pattern painted again). With arguments, first writes the pattern and the
// turned pattern as PPM files (8 bits a channel) for the test script to
// compare the window with. Prints "headless" when the display cannot be opened.
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/input.h"
#include "platform/wsys/win_types.h"
#include "platform/wsys/x11_front_end.h"

using namespace vylo::wsys;

namespace {

void paintSquare(Framebuffer& fb, int32_t left, int32_t top) {
  std::lock_guard<std::mutex> hold(fb.lock());
  Rect square = intersect(Rect{left, top, left + 10, top + 10}, fb.bounds());
  for (int32_t y = square.top; y < square.bottom; y++) {
    for (int32_t x = square.left; x < square.right; x++) fb.pixels()[y * fb.width() + x] = 0xFFFF;
  }
  fb.markChanged(square);
}

// Every red level across, green levels down, blue from both: each bit of
// 5-6-5 shows somewhere.
void paintPattern(Framebuffer& fb) {
  std::lock_guard<std::mutex> hold(fb.lock());
  for (int32_t y = 0; y < fb.height(); y++) {
    for (int32_t x = 0; x < fb.width(); x++) {
      uint32_t r = static_cast<uint32_t>(x / 8) & 31, g = static_cast<uint32_t>(y / 5) & 63,
               b = static_cast<uint32_t>(x ^ y) & 31;
      fb.pixels()[y * fb.width() + x] = static_cast<uint16_t>(r << 11 | g << 5 | b);
    }
  }
  fb.markChanged(fb.bounds());
}

void turn(Framebuffer& fb) {
  {
    std::lock_guard<std::mutex> hold(fb.lock());
    fb.resize(fb.height(), fb.width());
  }
  paintPattern(fb);
}

class PrintingSink : public InputSink {
 public:
  void key(int32_t virtualKey, bool down) override {
    print("key 0x%02x %s", virtualKey, down ? "down" : "up");
    if (virtualKey == 'R' && down) turn(Framebuffer::screen());
  }
  void character(uint16_t ch) override { print("char 0x%04x", ch); }
  void pen(PenAction action, int32_t x, int32_t y) override {
    const char* name = action == PenAction::kDown ? "down" : action == PenAction::kMove ? "move" : "up";
    print("pen %s %d %d", name, x, y);
    if (action == PenAction::kDown) paintSquare(Framebuffer::screen(), x, y);
  }
  void rotate(int32_t degrees) override { print("rotate %d", degrees); }
  void close() override {
    print("close");
    std::lock_guard<std::mutex> hold(mutex_);
    closed_ = true;
    closedChanged_.notify_all();
  }
  void activate(bool active) override { print("activate %d", active ? 1 : 0); }

  bool waitForClose(int seconds) {
    std::unique_lock<std::mutex> hold(mutex_);
    return closedChanged_.wait_for(hold, std::chrono::seconds(seconds), [this] { return closed_; });
  }

 private:
  template <typename... Args>
  void print(const char* format, Args... args) {
    std::printf(format, args...);
    std::printf("\n");
    std::fflush(stdout);
  }

  std::mutex mutex_;
  std::condition_variable closedChanged_;
  bool closed_ = false;
};

bool writePpm(Framebuffer& fb, const char* path) {
  FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return false;
  std::fprintf(out, "P6\n%d %d\n255\n", fb.width(), fb.height());
  for (int32_t i = 0; i < fb.width() * fb.height(); i++) {
    COLORREF c = rgbFrom565(fb.pixels()[i]);
    const uint8_t rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
    std::fwrite(rgb, 1, 3, out);
  }
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  Framebuffer& fb = Framebuffer::screen();
  paintPattern(fb);
  Framebuffer turned(fb.height(), fb.width());
  paintPattern(turned);
  if (argc > 2 && (!writePpm(fb, argv[1]) || !writePpm(turned, argv[2]))) {
    std::fprintf(stderr, "x11-show: cannot write %s or %s\n", argv[1], argv[2]);
    return 2;
  }
  PrintingSink sink;
  setInputSink(&sink);
  X11FrontEnd frontEnd;
  if (!frontEnd.start(std::getenv("DISPLAY"), x11ScaleFromEnvironment())) {
    std::printf("headless\n");
    return 0;
  }
  std::printf("window 0x%x\n", frontEnd.window());
  std::fflush(stdout);
  bool closed = sink.waitForClose(60);
  frontEnd.stop();
  setInputSink(nullptr);
  std::printf(closed ? "stopped\n" : "not closed within a minute\n");
  return closed ? 0 : 1;
}
