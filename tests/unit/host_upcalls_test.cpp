// The upcalls with no Java below them: signals from native threads, the
// slice expiry, the current thread's ThreadSync and the host loop's drive
// of a run over the ROM image of this binary.
#include <gtest/gtest.h>

#include <thread>

#include "host/host_properties.h"
#include "vm/scheduler.h"
#include "vm/slice_timer.h"
#include "layout/thread_layout.h"
#include "vm/thread_sync.h"
#include "vm/upcalls.h"
#include "vm/vm_start.h"

namespace vylo {
namespace {

class HostUpcallTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Vylo_StartVM(0, nullptr), 0); }
  void TearDown() override { Vylo_ShutdownVM(); }
};

TEST_F(HostUpcallTest, SignalsStoreTheirWordsFromAnyThread) {
  ThreadSync* sync = Vylo_GetCurrentThreadSync();
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(Vylo_GetCurrentThreadSync(), sync) << "made once";
  EXPECT_EQ(sync, Scheduler::currentThread()->threadSync);

  struct Case {
    void (*signal)(ThreadSync*, int32_t);
    int32_t result1;
    int32_t result2;
  };
  const Case cases[] = {
      {[](ThreadSync* s, int32_t) { Vylo_Signal(s); }, 0, 0},
      {[](ThreadSync* s, int32_t) { Vylo_SignalB(s); }, 0, 0},
      {Vylo_SignalWithValue, 41, 0},
      {Vylo_SignalWithValueB, 41, 0},
      {Vylo_SignalWithValue2, 0, 41},
      {Vylo_SignalWithValue2B, 0, 41},
  };
  for (const Case& c : cases) {
    sync->signalled = 0;
    sync->result1 = sync->result2 = 0;
    std::thread timer([&] { c.signal(sync, 41); });  // as a native timer thread would
    timer.join();
    EXPECT_EQ(sync->signalled, 1);
    EXPECT_EQ(sync->result1, c.result1);
    EXPECT_EQ(sync->result2, c.result2);
  }
  sync->signalled = 0;
}

TEST_F(HostUpcallTest, SliceExpiryAsksForAReschedule) {
  SliceTimer::clearExpired();
  std::thread timer(Vylo_SliceExpired);
  timer.join();
  EXPECT_TRUE(SliceTimer::expired());
  SliceTimer::clearExpired();
}

// A test program that cannot be started ends the run with -1, the exit
// code the host then reads.
TEST_F(HostUpcallTest, HostLoopRunsTheVmToItsEnd) {
  OPL_os_setProperty("com.vylo.ams.Main.program", "no.such.Program");
  EXPECT_EQ(Vylo_GetExitCode(), 0);
  int32_t result = 0;
  for (int i = 0; i < 100 && result != Scheduler::kRunEnded; i++) result = Vylo_RunScheduler(1000);
  EXPECT_EQ(result, Scheduler::kRunEnded);
  EXPECT_EQ(Vylo_GetExitCode(), -1);
  host::clearPropertiesForTests();
}

}  // namespace
}  // namespace vylo
