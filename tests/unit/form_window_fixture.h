// The form natives' window-level tests share one set-up: a VM, the headless
// form window on its UI thread, a form trace file of the test's own and the
// look-and-feel's pending statics held in the fixture.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "native/form/native_form.h"
#include "native/form/pending_statics.h"
#include "native/ui/main_window.h"
#include "platform/wsys/input.h"
#include "platform/wsys/message.h"
#include "layout/object_layout.h"
#include "vm/vm_start.h"

namespace vylo::test_form {

using Lines = std::vector<std::string>;

// Polls until done, at most 30 s.
inline bool waitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 3000; i++) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class FormWindowFixture : public ::testing::Test {
 protected:
  // name: the trace file's, so that parallel runs keep apart.
  explicit FormWindowFixture(const char* name) : name_(name) {}

  void SetUp() override {
    ASSERT_EQ(vylo::VM::start(0, nullptr), 0);
    setenv("VYLO_HEADLESS", "1", 1);
    unsetenv("VYLO_INPUT_SCRIPT");
    setenv("VYLO_SCREEN", "240x320", 1);
    static int32_t runs = 0;
    tracePath_ = ::testing::TempDir() + name_ + "-trace-" + std::to_string(getpid()) + "-" + std::to_string(++runs) +
                 ".txt";
    std::remove(tracePath_.c_str());
    setenv("VYLO_FORM_TRACE", tracePath_.c_str(), 1);
    OPL_ui_startUIThread();
    ASSERT_NE(g_formWnd, nullptr);
    ASSERT_NE(vylo::wsys::inputSink(), nullptr);
    vylo::form::usePendingStaticsForTests(&pending_);
    idle();
    freshTraceLines({});
  }
  void TearDown() override {
    vylo::form::usePendingStaticsForTests(nullptr);
    OPL_ui_shutdown();
    unsetenv("VYLO_FORM_TRACE");
    unsetenv("VYLO_SCREEN");
    std::remove(tracePath_.c_str());
    vylo::VM::shutdown();
  }

  void idle() { ASSERT_TRUE(waitUntil([] { return vylo::wsys::wsysQueuesIdle(); })); }

  // The trace lines written since the last call that start with one of the
  // prefixes (every line when there are none).
  Lines freshTraceLines(std::initializer_list<const char*> prefixes) {
    Lines lines;
    std::ifstream in(tracePath_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    Lines fresh;
    for (size_t i = seen_; i < lines.size(); i++) {
      bool wanted = prefixes.size() == 0;
      for (const char* prefix : prefixes) wanted = wanted || lines[i].rfind(prefix, 0) == 0;
      if (wanted) fresh.push_back(lines[i]);
    }
    seen_ = lines.size();
    return fresh;
  }

  // What the look-and-feel would have set before a creating native.
  vylo::ObjectHeader* text_ = nullptr;
  vylo::ObjectHeader* selection_ = nullptr;
  uint8_t hasDate_ = 0;
  int32_t dateHigh_ = 0;
  int32_t dateLow_ = 0;
  int32_t prefWidth_ = 0;
  int32_t prefHeight_ = 0;

 private:
  vylo::form::PendingStatics pending_{&text_, &selection_, &hasDate_, &dateHigh_, &dateLow_, &prefWidth_, &prefHeight_};
  std::string name_;
  std::string tracePath_;
  size_t seen_ = 0;
};

}  // namespace vylo::test_form
