// The X11 front end's settings and its start without a server (the rest runs
// against Xvfb in tests/wsys).
#include "platform/wsys/x11_front_end.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vylo::wsys {
namespace {

TEST(X11FrontEnd, ScaleComesFromTheEnvironment) {
  struct Case {
    const char* text;  // null: unset
    int32_t scale;
  } cases[] = {{nullptr, 2}, {"1", 1}, {"3", 3}, {"8", 8}, {"0", 2}, {"9", 2}, {"2x", 2}, {"", 2}, {"-1", 2}};
  for (const Case& c : cases) {
    if (c.text == nullptr) {
      unsetenv("VYLO_SCALE");
    } else {
      setenv("VYLO_SCALE", c.text, 1);
    }
    EXPECT_EQ(x11ScaleFromEnvironment(), c.scale) << (c.text ? c.text : "unset");
  }
  unsetenv("VYLO_SCALE");
}

TEST(X11FrontEnd, ADisplayThatIsNotThereLeavesItStopped) {
  X11FrontEnd frontEnd;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(frontEnd.start(":59998", 2));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "vylo: cannot open X display ':59998'; running headless\n");
  EXPECT_FALSE(frontEnd.started());
  EXPECT_EQ(frontEnd.window(), 0u);
  frontEnd.stop();
}

}  // namespace
}  // namespace vylo::wsys
