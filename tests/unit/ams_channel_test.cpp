// The manager's channel 111: the ring's life, the run levels and install
// URLs posted into it, and a URL that waits in the host while it is closed.
#include "native/ams/ams_channel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/host_main.h"
#include "host/host_run_state.h"
#include "tests/unit/ring_records.h"
#include "layout/thread_layout.h"

namespace {

using vylo::test::takeRecordText;

NativeEventRing* channelRing() { return static_cast<NativeEventRing*>(OPL_ams_getChannel()); }

class AmsChannel : public ::testing::Test {
 protected:
  void SetUp() override {
    OPL_ams_releaseChannel();
    std::string drop;
    vylo::host::takeForwardedInstall(drop);
  }
  void TearDown() override { SetUp(); }
};

TEST_F(AmsChannel, OpensOneRingUntilClosed) {
  EXPECT_EQ(channelRing(), nullptr);
  ASSERT_EQ(OPL_ams_openChannel(), 1);
  NativeEventRing* ring = channelRing();
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->capacity, 1032);
  EXPECT_EQ(ring->priority, 0);
  EXPECT_EQ(OPL_ams_openChannel(), 1);
  EXPECT_EQ(channelRing(), ring);
  EXPECT_EQ(OPL_ams_closeChannel(), 1);
  EXPECT_EQ(channelRing(), nullptr);
  EXPECT_EQ(OPL_ams_closeChannel(), 1);
  ASSERT_EQ(OPL_ams_openChannel(), 1);  // a closed ring stays until the run ends
  EXPECT_EQ(channelRing(), ring);
  OPL_ams_releaseChannel();
  EXPECT_EQ(channelRing(), nullptr);
}

// As the host's threads set it: only an open channel hears of it.
TEST_F(AmsChannel, RunLevelsArePostedWhileItIsOpen) {
  alignas(8) uint8_t object[sizeof(vylo::ThreadSync)];
  std::memset(object, 0, sizeof object);
  Vylo_setRunStateObject(reinterpret_cast<vylo::ThreadSync*>(object));
  Vylo_setRunState(1, 0, nullptr);
  ASSERT_EQ(OPL_ams_openChannel(), 1);
  EXPECT_EQ(takeRecordText(channelRing()), "");
  Vylo_setRunState(3, 0, nullptr);
  Vylo_setRunState(0, 0, nullptr);
  EXPECT_EQ(takeRecordText(channelRing()), "111 5 3");
  EXPECT_EQ(takeRecordText(channelRing()), "111 5 0");
  OPL_ams_closeChannel();
  Vylo_setRunState(3, 0, nullptr);
  Vylo_setRunStateObject(nullptr);
}

// The descriptor URL first, the archive URL second, one of them empty.
TEST_F(AmsChannel, AnInstallUrlGoesInTheSlotItsEndingNames) {
  struct Case {
    const char* url;
    const char* record;
  };
  const Case cases[] = {
      {"http://h/s/a.jad", R"(111 2 "http://h/s/a.jad" "")"},
      {"file:///x/A.JaD", R"(111 2 "file:///x/A.JaD" "")"},
      {"http://h/s/a.jar", R"(111 2 "" "http://h/s/a.jar")"},
      {"http://h/a.jad?v=2", R"(111 2 "" "http://h/a.jad?v=2")"},
      {"jad", R"(111 2 "" "jad")"},
      {"file:///caf\xc3\xa9.jad", R"(111 2 "file:///caf\u00e9.jad" "")"},
  };
  ASSERT_EQ(OPL_ams_openChannel(), 1);
  for (const Case& c : cases) {
    EXPECT_EQ(OPL_ams_postInstallRequest(c.url), 1) << c.url;
    EXPECT_EQ(takeRecordText(channelRing()), c.record) << c.url;
  }
  EXPECT_EQ(OPL_ams_postInstallRequest(nullptr), 0);
  EXPECT_EQ(OPL_ams_postInstallRequest(""), 0);
  EXPECT_EQ(takeRecordText(channelRing()), "");
}

TEST_F(AmsChannel, AUrlForwardedWhileClosedIsPostedOnceWhenItOpens) {
  EXPECT_EQ(OPL_ams_postInstallRequest("http://h/one.jad"), 1);  // kept: taken
  EXPECT_EQ(OPL_ams_postInstallRequest("http://h/two.jar"), 1);  // the last one wins
  EXPECT_EQ(OPL_ams_postInstallRequest(nullptr), 0);
  ASSERT_EQ(OPL_ams_openChannel(), 1);
  EXPECT_EQ(takeRecordText(channelRing()), R"(111 2 "" "http://h/two.jar")");
  EXPECT_EQ(takeRecordText(channelRing()), "");
  OPL_ams_closeChannel();
  ASSERT_EQ(OPL_ams_openChannel(), 1);
  EXPECT_EQ(takeRecordText(channelRing()), "");
}

// A URL too long for the ring is refused with a line, not cut.
TEST_F(AmsChannel, AUrlTooLongForTheRingIsRefused) {
  ASSERT_EQ(OPL_ams_openChannel(), 1);
  std::string url = "http://h/" + std::string(2100, 'x') + ".jad";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(OPL_ams_postInstallRequest(url.c_str()), 0);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("no room on the manager's channel"), std::string::npos);
  EXPECT_EQ(takeRecordText(channelRing()), "");
}

}  // namespace
