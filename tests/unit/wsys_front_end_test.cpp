// The front end's start: the window sink and idle probe installed, the
// screen sized from the settings, and headless when X11 cannot start.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/front_end.h"
#include "platform/wsys/headless_idle.h"
#include "platform/wsys/input_dispatch.h"
#include "platform/wsys/message.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::wsys {
namespace {

// A display that cannot be opened is not an error: the start succeeds, with a line on stderr and
// window 0.
TEST(WsysFrontEnd, StartsHeadlessWhenTheDisplayCannotBeOpenedAndIdleFollowsTheQueues) {
  setenv("DISPLAY", ":59999", 1);
  unsetenv("VYLO_HEADLESS");
  unsetenv("VYLO_INPUT_SCRIPT");
  setenv("VYLO_SCREEN", "100x120", 1);
  ::testing::internal::CaptureStderr();
  std::string error;
  ASSERT_TRUE(startFrontEnd(nullptr, &error)) << error;
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "vylo: cannot open X display ':59999'; running headless\n");
  EXPECT_EQ(frontEndWindow(), 0u);
  EXPECT_NE(dynamic_cast<WindowInputSink*>(inputSink()), nullptr);
  EXPECT_EQ(Framebuffer::screen().width(), 100);
  EXPECT_EQ(Framebuffer::screen().height(), 120);

  std::string busy;
  EXPECT_TRUE(systemIdle(&busy)) << busy;
  // Posted to no window, so it waits in this thread's own queue.
  PostMessage(nullptr, WM_APP, 0, 0);
  EXPECT_FALSE(systemIdle()) << "a posted message waits";
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  // A message that was taken counts as being worked on until the queue is asked again, so without
  // this call the system would not yet be idle.
  PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);  // asks again: done with the last one
  EXPECT_TRUE(systemIdle());

  stopFrontEnd();
  EXPECT_EQ(inputSink(), nullptr);
  EXPECT_FALSE(systemIdle()) << "no probe installed";
  unsetenv("VYLO_SCREEN");
  // The screen is shared by the whole process, so its size is put back for later tests.
  vylo::testing::restoreUsualScreen();
}

// Here the start does fail, and the message names the path. Headless mode is set so that no
// display is involved.
TEST(WsysFrontEnd, ABadScriptIsReported) {
  setenv("VYLO_HEADLESS", "1", 1);
  setenv("VYLO_INPUT_SCRIPT", "/nonexistent/script", 1);
  std::string error;
  EXPECT_FALSE(startFrontEnd(nullptr, &error));
  EXPECT_EQ(error, "input script /nonexistent/script: cannot be read");
  // Called after the failed start as well, so that nothing it had set up stays behind.
  stopFrontEnd();
}

}  // namespace
}  // namespace vylo::wsys
