// The main window on its UI thread, headless, with the codes it posts
// recorded where they enter the system queue: deferred form updates, the
// platform request with its question box, orientation, activation and the
// screen geometry. Times are checked from below only.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "host/host_loop.h"
#include "native/ams/ams_platform_request.h"
#include "native/ui/main_window.h"
#include "platform/clock.h"
#include "platform/wsys/message.h"
#include "platform/wsys/dialog.h"
#include "platform/wsys/input.h"
#include "platform/wsys/input_dispatch.h"
#include "platform/wsys/message_queue.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/png_writer.h"
#include "platform/wsys/timer.h"
#include "platform/wsys/timer_table.h"
#include "platform/wsys/window_tree.h"
#include "tests/unit/host_home.h"
#include "tests/unit/wsys_png_reader.h"
#include "tests/unit/wsys_test_support.h"
#include "layout/object_layout.h"

namespace {

using namespace vylo::wsys;
using Clock = std::chrono::steady_clock;
using vylo::ui::uiWindowState;

struct Posted {
  int32_t code;
  Clock::time_point at;
};

std::mutex lock;
std::condition_variable changed;
std::vector<Posted> posted;

void record(int32_t code) {
  std::lock_guard<std::mutex> held(lock);
  posted.push_back(Posted{code, Clock::now()});
  changed.notify_all();
}

std::vector<Posted> takePosted() {
  std::lock_guard<std::mutex> held(lock);
  std::vector<Posted> all;
  all.swap(posted);
  return all;
}

std::vector<int32_t> codes(const std::vector<Posted>& list) {
  std::vector<int32_t> out;
  for (const Posted& p : list) out.push_back(p.code);
  return out;
}

int32_t fakeAngle = 0;
int32_t fakeOrientation() { return fakeAngle; }

class UiMainWindow : public ::testing::Test {
 protected:
  void start(const char* screen) {
    setenv("VYLO_HEADLESS", "1", 1);
    unsetenv("VYLO_INPUT_SCRIPT");
    setenv("VYLO_SCREEN", screen, 1);
    vylo::host::observePostedEvents(record);
    OPL_ui_startUIThread();
    main_ = uiWindowState().mainWindow;
    ASSERT_NE(main_, nullptr);
    SendMessage(main_, WM_NULL, 0, 0);  // the UI thread has taken the creation's codes
    takePosted();
  }
  void TearDown() override {
    OPL_ui_shutdown();
    vylo::host::observePostedEvents(nullptr);
    vylo::ui::setOrientationSource(nullptr);
    setMessageBoxHook(nullptr);
    unsetenv("VYLO_SCREEN");
    vylo::testing::restoreUsualScreen();  // the next test's screen is the usual one
    takePosted();
  }
  HWND main_ = nullptr;
};

int64_t nowMillis() { return vylo::platform::monotonicMicros() / 1000; }

TEST_F(UiMainWindow, DeferredUpdatesGiveOneRefreshForTheEarlierDeadline) {
  start("240x320");
  for (bool laterFirst : {true, false}) {
    const Clock::time_point begin = Clock::now();
    const int64_t now = nowMillis();
    OPL_ui_scheduleFormUpdate(now, now + (laterFirst ? 300 : 100));
    OPL_ui_scheduleFormUpdate(now, now + (laterFirst ? 100 : 300));
    {
      std::unique_lock<std::mutex> held(lock);
      changed.wait_for(held, std::chrono::seconds(30), [] { return !posted.empty(); });  // a busy machine's bound
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // past the later deadline: nothing more
    const std::vector<Posted> got = takePosted();
    ASSERT_EQ(codes(got), std::vector<int32_t>{0x59}) << "scheduled " << (laterFirst ? "300, 100" : "100, 300");
    EXPECT_GE(got[0].at - begin, std::chrono::milliseconds(100));
    std::lock_guard<std::mutex> held(uiWindowState().criticalSection);
    EXPECT_EQ(uiWindowState().formUpdateDeadline, 0);
  }
}

// A delay beyond 32 bits sets the timer for one day.
TEST_F(UiMainWindow, UpdateTimerBeyondThirtyTwoBitsWaitsOneDay) {
  start("240x320");
  for (int64_t delay : {int64_t{1} << 32, int64_t{-1}, int64_t{250}}) {
    OPL_ui_setUpdateTimer(delay);
    std::optional<vylo::wsys::Clock::time_point> due;
    {
      std::lock_guard<std::mutex> held(windowSystem().lock);
      due = nextTimerDue(uiQueue());
    }
    ASSERT_TRUE(due.has_value());
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*due - vylo::wsys::Clock::now()).count();
    const int64_t want = delay == 250 ? 250 : 86400000;
    EXPECT_LE(left, want) << delay;
    EXPECT_GT(left, want - 5000) << delay;
  }
  KillTimer(main_, vylo::ui::kFormUpdateTimer);
}

// A java.lang.String of the VM whose characters lie outside the heap.
struct FakeString {
  std::u16string chars;
  vylo::StringObject object{};
  explicit FakeString(const char* text) {
    for (const char* p = text; *p != 0; p++) chars.push_back(static_cast<char16_t>(*p));
    chars += u"GARBAGE";  // beyond the count: never copied
    object.value = nullptr;
    object.offset = static_cast<int32_t>(reinterpret_cast<uintptr_t>(chars.data()));
    object.count = static_cast<int32_t>(chars.size() - 7);
  }
};

// The drawn box, once it is shown and the screen is quiet (at most 30 s).
HWND awaitDrawnBox() {
  for (int i = 0; i < 30000; i++) {
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
      if (isDialogWindow(w) && IsWindowVisible(w) && wsysQueuesIdle()) return w;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return nullptr;
}

// The screen equals the golden PNG; VYLO_SHOT_DIR keeps the shot for review.
void expectScreenEqualsGolden(const char* name) {
  vylo::testing::ScratchHome home;
  const char* keep = std::getenv("VYLO_SHOT_DIR");
  const std::string shot = (keep != nullptr ? std::string(keep) : home.path()) + "/" + name;
  ASSERT_TRUE(wsys_saveScreenPNG(shot.c_str()));
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  };
  const auto got = vylo::wsys::testing::decodePNG(bytes(shot));
  const auto golden = vylo::wsys::testing::decodePNG(bytes(std::string(VYLO_WSYS_FIXTURES "/") + name));
  ASSERT_EQ(golden.error, "") << name;
  ASSERT_EQ(got.width, golden.width);
  ASSERT_EQ(got.height, golden.height);
  EXPECT_TRUE(got.rgb == golden.rgb) << name << " differs from the golden";
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  return text;
}

TEST_F(UiMainWindow, HttpRequestAsksAfterFreeingTheSender) {
  start("240x320");
  char dir[] = "/tmp/vylo-browser-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string browser = std::string(dir) + "/browser", opened = std::string(dir) + "/opened";
  {
    std::ofstream script(browser);
    script << "#!/bin/sh\necho \"$1\" > \"" << opened << ".tmp\" && mv \"" << opened << ".tmp\" \"" << opened << "\"\n";
  }
  ASSERT_EQ(chmod(browser.c_str(), 0755), 0);
  setenv("VYLO_BROWSER", browser.c_str(), 1);
  const char* url = "http://example.com/app.jad";
  for (int32_t answer : {IDNO, IDYES}) {
    std::atomic<bool> senderFree{false}, asked{false};
    bool freeWhenAsked = false;
    std::u16string text, caption;
    UINT type = 0;
    setMessageBoxHook([&](LPCWSTR t, LPCWSTR c, UINT ty) {
      OPL_ui_mainWndProc(main_, WM_ACTIVATE, WA_INACTIVE, 0);  // the box takes the activation
      for (int i = 0; i < 6000 && !senderFree; i++) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      freeWhenAsked = senderFree;
      text = t;
      caption = c;
      type = ty;
      asked = true;
      return answer;
    });
    FakeString request(url);
    SendMessage(main_, vylo::ui::kMsgPlatformRequest, static_cast<WPARAM>(reinterpret_cast<uintptr_t>(&request.object)), 0);
    senderFree = true;
    for (int i = 0; i < 6000 && !asked; i++) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(asked);
    SendMessage(main_, WM_NULL, 0, 0);  // the procedure has finished
    EXPECT_TRUE(freeWhenAsked);
    EXPECT_EQ(text, u"http://example.com/app.jad");
    EXPECT_EQ(caption, u"Open URL ?");
    EXPECT_EQ(type, MB_YESNO | MB_ICONINFORMATION | 0x40000u);
    EXPECT_EQ(OPL_ui_isInBackground(), 0) << "the box's deactivation paused the VM";
    if (answer == IDNO) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      EXPECT_NE(access(opened.c_str(), F_OK), 0) << "a browser started after No";
    } else {
      for (int i = 0; i < 3000 && access(opened.c_str(), F_OK) != 0; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_EQ(readFile(opened), url);
    }
  }
  EXPECT_TRUE(takePosted().empty());
  unsetenv("VYLO_BROWSER");
  unlink(opened.c_str());
  unlink(browser.c_str());
  rmdir(dir);
}

// The same request with boxes drawn: the box shows over the screen and the
// user's No on the right soft key starts no browser.
TEST_F(UiMainWindow, HttpRequestAsksThroughTheDrawnBox) {
  start("240x320");
  if (inputSink() == nullptr) installWindowInput();
  setMessageBoxesDrawn(true);
  char dir[] = "/tmp/vylo-browser-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string browser = std::string(dir) + "/browser", opened = std::string(dir) + "/opened";
  {
    std::ofstream script(browser);
    script << "#!/bin/sh\necho \"$1\" > \"" << opened << "\"\n";
  }
  ASSERT_EQ(chmod(browser.c_str(), 0755), 0);
  setenv("VYLO_BROWSER", browser.c_str(), 1);
  FakeString request("http://example.com/app.jad");
  SendMessage(main_, vylo::ui::kMsgPlatformRequest, static_cast<WPARAM>(reinterpret_cast<uintptr_t>(&request.object)), 0);
  HWND box = awaitDrawnBox();
  ASSERT_NE(box, nullptr);
  expectScreenEqualsGolden("message_box_platform_request.png");
  inputSink()->key(vk::kF2, true);
  inputSink()->key(vk::kF2, false);
  for (int i = 0; i < 30000 && IsWindow(box); i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(IsWindow(box)) << "the soft key answered";
  SendMessage(main_, WM_NULL, 0, 0);  // the procedure has finished
  EXPECT_EQ(OPL_ui_isInBackground(), 0) << "the box gave the activation back";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_NE(access(opened.c_str(), F_OK), 0) << "a browser started after No";
  setMessageBoxesDrawn(false);
  unsetenv("VYLO_BROWSER");
  unlink(browser.c_str());
  rmdir(dir);
}

TEST_F(UiMainWindow, OtherSchemesAskNothing) {
  start("240x320");
  bool asked = false;
  setMessageBoxHook([&](LPCWSTR, LPCWSTR, UINT) {
    asked = true;
    return IDYES;
  });
  FakeString request("ftp://example.com/");
  SendMessage(main_, vylo::ui::kMsgPlatformRequest, static_cast<WPARAM>(reinterpret_cast<uintptr_t>(&request.object)), 0);
  SendMessage(main_, WM_NULL, 0, 0);
  EXPECT_FALSE(asked);
}

// Request 10 hands "tel:", "http:" and "https:" URLs, in any letter case,
// to the window (which then asks before a browser starts) and answers 9;
// every other URL or request code is ignored with 0.
TEST_F(UiMainWindow, OpenUrlRequestGoesToTheWindowForItsSchemesOnly) {
  start("240x320");
  struct Case {
    int32_t code;
    const char* url;
    int32_t answer;
    bool asks;
  };
  const Case cases[] = {
      {10, "HTTP://h/a.jad", 9, true}, {10, "https://h/", 9, true}, {10, "Tel:123", 9, false},
      {10, "socket://h/a.jad", 0, false}, {10, "tel", 0, false}, {10, "", 0, false},
      {5, "http://h/", 0, false},
  };
  for (const Case& c : cases) {
    std::atomic<bool> asked{false};
    std::u16string text;
    setMessageBoxHook([&](LPCWSTR t, LPCWSTR, UINT) {
      text = t;
      asked = true;
      return IDNO;
    });
    uiWindowState().platformRequest = false;
    FakeString url(c.url);
    EXPECT_EQ(OPL_os_platformRequest(c.code, 0, &url.object.header), c.answer) << c.url;
    EXPECT_EQ(uiWindowState().platformRequest.load(), c.answer == 9) << c.url << ": the window's handling";
    for (int i = 0; i < 6000 && c.asks && !asked; i++) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    SendMessage(main_, WM_NULL, 0, 0);  // the procedure has finished
    EXPECT_EQ(asked.load(), c.asks) << c.url;
    if (c.asks) {
      EXPECT_EQ(text, std::u16string(url.chars, 0, std::string(c.url).size()));
    }
  }
  EXPECT_EQ(OPL_os_platformRequest(10, 0, nullptr), 0);
}

TEST_F(UiMainWindow, OrientationCodes) {
  start("240x320");
  vylo::ui::setOrientationSource(fakeOrientation);
  fakeAngle = 90;
  SendMessage(main_, WM_SIZE, 0, 0);
  EXPECT_EQ(OPL_ui_readOrientation(), 1);
  fakeAngle = 45;
  SendMessage(main_, WM_SIZE, 0, 0);
  EXPECT_EQ(OPL_ui_readOrientation(), 1) << "an unknown angle keeps the last orientation";
  fakeAngle = 270;
  EXPECT_EQ(OPL_ui_readOrientation(), 3);
  EXPECT_EQ(OPL_ui_postOrientation(4), 0);
  EXPECT_EQ(OPL_ui_postOrientation(-1), 0);
  EXPECT_EQ(OPL_ui_postOrientation(2), 1);
  EXPECT_EQ(codes(takePosted()), (std::vector<int32_t>{0x1069, 0x2069}));
}

TEST_F(UiMainWindow, DeactivationPausesAndActivationResumes) {
  start("240x320");
  SendMessage(main_, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(OPL_ui_isInBackground(), 1);
  SendMessage(main_, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(OPL_ui_isInBackground(), 0);
}

TEST_F(UiMainWindow, ShowTaskManagerAndMediaEvents) {
  start("240x320");
  SendMessage(main_, vylo::ui::kMsgShowTaskManager, 0, 0);
  SendMessage(main_, vylo::ui::kMsgMediaEvent, 3, 0x123456);
  EXPECT_EQ(codes(takePosted()), (std::vector<int32_t>{0x39, static_cast<int32_t>(0x30234568)}));
}

// No help viewer here: the URL it would have been given goes to stderr.
TEST_F(UiMainWindow, HelpNamesTheHelpFileBesideTheProgram) {
  start("240x320");
  ::testing::internal::CaptureStderr();
  SendMessage(main_, vylo::ui::kMsgHelp, 0, 0);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::regex_search(said, std::regex("^vylo: help file:///.*/Vylo-help\\.[0-9a-f]{4}\\.htm\n$"))) << said;
}

TEST_F(UiMainWindow, ScreenGeometry) {
  struct Row {
    const char* screen;
    int32_t width, height;
  };
  for (const Row& r : {Row{"240x320", 240, 320 - 52}, Row{"480x640", 480, 640 - 104}}) {
    start(r.screen);
    int32_t width, height, fullWidth, fullHeight, color, depth, flags;
    OPL_ui_getScreenInfo(&width, &height, &fullWidth, &fullHeight, &color, &depth, &flags);
    EXPECT_EQ(width, r.width);
    EXPECT_EQ(height, r.height) << r.screen;
    EXPECT_EQ(fullHeight - height, 2 * vylo::ui::barHeight(r.width));
    EXPECT_EQ(fullWidth, r.width);
    EXPECT_EQ(color, 0xFFFFFF);
    EXPECT_EQ(depth, 16);
    EXPECT_EQ(flags, 0x1F);
    RECT rect;
    GetWindowRect(main_, &rect);
    EXPECT_EQ(rect.width(), r.width);
    EXPECT_EQ(rect.height(), r.height) << "the main window is the screen less both bars";
    EXPECT_EQ(windowText(main_), u"Quorvale Vylo MIDP 2.0");
    EXPECT_FALSE(IsWindowVisible(main_));
    OPL_ui_shutdown();
  }
}

}  // namespace
