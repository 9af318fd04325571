// A canvas's keys, characters and pen in the form window, headless: input
// reported to the window system's sink as a front end reports it, and the
// upcalls 20 and 21 the form window's trace shows for it. Each upcall wakes
// the VM with a SELECT press through the main window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/host_loop.h"
#include "native/form/form_window.h"
#include "native/form/native_form.h"
#include "native/ui/main_window.h"
#include "platform/wsys/input.h"
#include "platform/wsys/message.h"
#include "platform/wsys/window.h"

namespace {

using namespace vylo::wsys;
using vylo::form::formWindow;
using Lines = std::vector<std::string>;

constexpr int32_t kSelectPress = -5 * 16 + 3;  // SELECT (-5) down
std::atomic<int32_t> wakes{0};
uint32_t penTick = 0;
uint32_t readPenTick() { return penTick; }

bool waitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 500; i++) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class FormCanvasInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("VYLO_HEADLESS", "1", 1);
    unsetenv("VYLO_INPUT_SCRIPT");
    setenv("VYLO_SCREEN", "240x320", 1);
    // A name of its own: the trace keeps its file open while the name stays.
    static int32_t runs = 0;
    tracePath_ = ::testing::TempDir() + "canvas-input-trace-" + std::to_string(getpid()) + "-" +
                 std::to_string(++runs) + ".txt";
    std::remove(tracePath_.c_str());
    setenv("VYLO_FORM_TRACE", tracePath_.c_str(), 1);
    OPL_ui_startUIThread();
    ASSERT_NE(g_formWnd, nullptr);
    ASSERT_NE(inputSink(), nullptr);
    NativeForm_setCurrent(7, 5);
    idle();
    upcalls();
    vylo::host::observePostedEvents([](int32_t code) {
      if (code == kSelectPress) wakes++;
    });
  }
  void TearDown() override {
    vylo::host::observePostedEvents(nullptr);
    formWindow().tickCount = nullptr;
    OPL_ui_shutdown();
    unsetenv("VYLO_FORM_TRACE");
    unsetenv("VYLO_SCREEN");
    std::remove(tracePath_.c_str());
  }
  void idle() { ASSERT_TRUE(waitUntil([] { return wsysQueuesIdle(); })); }
  // The upcalls traced since the last call.
  Lines upcalls() {
    Lines lines;
    std::ifstream in(tracePath_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    Lines fresh;
    for (size_t i = seen_; i < lines.size(); i++)
      if (lines[i].rfind("upcall ", 0) == 0) fresh.push_back(lines[i]);
    seen_ = lines.size();
    return fresh;
  }
  static void press(int32_t key) { inputSink()->key(key, true); }
  static void release(int32_t key) { inputSink()->key(key, false); }
  static void tap(int32_t key) {
    press(key);
    release(key);
  }
  std::string tracePath_;
  size_t seen_ = 0;
};

// "upcall 20 canvasKey 7 CODE KIND" for each (code, kind).
Lines keys(std::initializer_list<std::pair<int32_t, int32_t>> posted) {
  Lines out;
  for (const auto& p : posted)
    out.push_back("upcall 20 canvasKey 7 " + std::to_string(p.first) + " " + std::to_string(p.second));
  return out;
}

// Kinds: 0 pressed, 1 repeated, 2 released. A character posts its own code;
// '#' and '*' typed with Shift or by their keys post theirs once each way.
TEST_F(FormCanvasInputTest, KeysPostTheirCodesAndCharacters) {
  struct Row {
    const char* what;
    std::function<void()> type;
    Lines posted;
  };
  const std::vector<Row> rows = {
      {"digit", [] { tap('5'); }, keys({{'5', 0}, {'5', 2}})},
      {"arrow", [] { tap(vk::kUp); }, keys({{-1, 0}, {-1, 2}})},
      {"select", [] { tap(vk::kReturn); }, keys({{-5, 0}, {-5, 2}})},
      {"back", [] { tap(vk::kBack); }, keys({{-8, 0}, {-8, 2}})},
      {"pad centre then its Return",
       [] {
         press(vk::kAction);
         tap(vk::kReturn);
         release(vk::kAction);
       },
       keys({{-5, 0}, {-5, 2}})},
      {"star key", [] { tap(vk::kStar); }, keys({{'*', 0}, {'*', 2}})},
      {"pound key", [] { tap(vk::kPound); }, keys({{'#', 0}, {'#', 2}})},
      {"Shift+3",
       [] {
         press(vk::kShift);
         tap('3');
         release(vk::kShift);
       },
       keys({{'#', 0}, {'#', 2}})},
      {"Shift+8",
       [] {
         press(vk::kShift);
         tap('8');
         release(vk::kShift);
       },
       keys({{'*', 0}, {'*', 2}})},
      {"Shift+5 types '%'",
       [] {
         press(vk::kShift);
         tap('5');
         release(vk::kShift);
       },
       keys({{'%', 0}, {'%', 2}})},
      {"letter", [] { tap('A'); }, keys({{'a', 0}, {'a', 2}})},
      {"held arrow",
       [] {
         press(vk::kDown);
         press(vk::kDown);
         press(vk::kDown);
         release(vk::kDown);
       },
       keys({{-2, 0}, {-2, 1}, {-2, 1}, {-2, 2}})},
      {"held letter",
       [] {
         press('B');
         press('B');
         release('B');
       },
       keys({{'b', 0}, {'b', 1}, {'b', 2}})},
      {"held Shift+3",
       [] {
         press(vk::kShift);
         press('3');
         press('3');
         release('3');
         release(vk::kShift);
       },
       keys({{'#', 0}, {'#', 1}, {'#', 2}})},
      {"call key goes to the main window", [] { tap(vk::kF3); }, {}},
  };
  for (const Row& r : rows) {
    wakes = 0;
    r.type();
    idle();
    EXPECT_EQ(upcalls(), r.posted) << r.what;
    EXPECT_EQ(wakes.load(), static_cast<int32_t>(r.posted.size())) << r.what << ": one wake-up per upcall";
  }
  EXPECT_TRUE(formWindow().keyChars.empty());
}

// The soft keys' hot keys post the key with data 0, so its release is
// reported too; the key's own release (repeat count 1) is not.
TEST_F(FormCanvasInputTest, SoftKeysReportPressAndRelease) {
  tap(vk::kF1);
  idle();
  Lines got = upcalls();
  Lines keyLines;
  for (const std::string& line : got)
    if (line.rfind("upcall 20 ", 0) == 0) keyLines.push_back(line);
  EXPECT_EQ(keyLines, keys({{-6, 0}, {-6, 2}}));
  PostMessage(g_formWnd, WM_KEYUP, vk::kF2, 1);
  idle();
  EXPECT_EQ(upcalls(), Lines{});
}

// Other screens leave keys to the main window.
TEST_F(FormCanvasInputTest, OtherScreensPostNoCanvasUpcalls) {
  NativeForm_setCurrent(8, 1);
  tap('5');
  inputSink()->pen(PenAction::kDown, 20, 100);
  inputSink()->pen(PenAction::kUp, 20, 100);
  idle();
  EXPECT_EQ(upcalls(), Lines{});
}

// A drag posts at most one move per 40 ms of the tick count; the press and
// the release always, the release even off the canvas, in its coordinates.
TEST_F(FormCanvasInputTest, PenDragsAtMostEveryFortyMilliseconds) {
  formWindow().tickCount = readPenTick;
  formWindow().lastPenMoveTime = 0;
  RECT window;
  GetWindowRect(g_formWnd, &window);
  const int32_t top = window.top;
  struct Row {
    PenAction action;
    int32_t y;
    uint32_t tick;
    Lines posted;
  };
  auto line = [top](int32_t x, int32_t y, int32_t kind) {
    return "upcall 21 canvasPointer 7 " + std::to_string(x) + " " + std::to_string(y - top) + " " +
           std::to_string(kind);
  };
  const std::vector<Row> rows = {
      {PenAction::kMove, 100, 1000, {}},  // not pressed
      {PenAction::kDown, 100, 1000, {line(10, 100, 0)}},
      {PenAction::kMove, 101, 1001, {line(10, 101, 1)}},
      {PenAction::kMove, 102, 1030, {}},
      {PenAction::kMove, 103, 1041, {}},  // 40 ms: not more
      {PenAction::kMove, 104, 1042, {line(10, 104, 1)}},
      {PenAction::kMove, 105, 1043, {}},
      {PenAction::kMove, 310, 1200, {line(10, 310, 1)}},  // over the soft-key bar
      {PenAction::kUp, 311, 1201, {line(10, 311, 2)}},
      {PenAction::kMove, 150, 1300, {}},
  };
  for (size_t i = 0; i < rows.size(); i++) {
    penTick = rows[i].tick;
    wakes = 0;
    inputSink()->pen(rows[i].action, 10, rows[i].y);
    idle();
    EXPECT_EQ(upcalls(), rows[i].posted) << "row " << i;
    EXPECT_EQ(wakes.load(), static_cast<int32_t>(rows[i].posted.size())) << "row " << i;
  }
}

}  // namespace
