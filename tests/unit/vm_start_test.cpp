// A VM run over the ROM image linked into this binary, driven as the host
// drives it: start, lend the processor until the run ends, shut down.
#include <gtest/gtest.h>

#include <string>

#include "classes/utf8.h"
#include "generated/rom_layout.h"
#include "host/host_run_state.h"
#include "vm/heap.h"
#include "vm/host_heap_region.h"
#include "vm/java_string.h"
#include "vm/known_classes.h"
#include "vm/lock_table.h"
#include "vm/scheduler.h"
#include "layout/thread_layout.h"
#include "vm/vm_roots.h"
#include "vm/vm_start.h"

namespace vylo {
namespace {

std::string text(const StringObject* s) {
  std::string out;
  for (int32_t i = 0; s != nullptr && i < s->count; i++) out.push_back(static_cast<char>(stringChars(s)[i]));
  return out;
}

const IsolateObject* isolate() { return reinterpret_cast<const IsolateObject*>(VM::mainIsolate()); }

std::string romProperty(const char* key) {
  StringObject* k = JavaString::fromAsciiOrNull(key);
  EXPECT_NE(k, nullptr);
  return text(VmRoots::getProperty(k));
}

TEST(VmStart, StartBuildsTheMainIsolateAndItsThread) {
  const char* argv[] = {"first", "-Xexcept"};
  ASSERT_EQ(VM::start(2, argv), 0);
  for (int k = 0; k < static_cast<int>(KnownClass::Count); k++) {
    EXPECT_NE(KnownClasses::find(static_cast<KnownClass>(k)), nullptr) << KnownClasses::javaName(static_cast<KnownClass>(k));
  }
  ASSERT_NE(isolate(), nullptr);
  EXPECT_EQ(isolate()->spareWord, -1);
  ASSERT_NE(isolate()->arguments, nullptr);
  ASSERT_EQ(isolate()->arguments->length, 2);
  EXPECT_EQ(text(arrayData<StringObject*>(isolate()->arguments)[1]), "-Xexcept");
  EXPECT_NE(isolate()->runStateSync, nullptr);
  EXPECT_EQ(isolate()->allowedState, host::runState().requested);  // the host's word, registered
  EXPECT_EQ(LockTable::size(), VmRoots::romRootTable()->slots[root::kLockTableSize]);
  EXPECT_EQ(VmRoots::slot(root::kHeapLow), Heap::heapLow());

  // The main thread: started, priority 5, the isolate as its target.
  EXPECT_EQ(Scheduler::activeCount(), 1);
  VMThread* main = nullptr;
  Scheduler::forEachThread([&](VMThread* t) {
    if (t != Scheduler::hostThread()) main = t;
  });
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->basePriority, VM::kMainPriority);
  EXPECT_EQ(main->runnable, VM::mainIsolate());
  EXPECT_EQ(main->state, thread_state::kStarted);

  // The collectors keep the isolate even once no thread refers to it.
  struct Found {
    bool isolate = false;
  } found;
  Heap::visitKernelRoots([](ObjectHeader** slot, void* context) {
    if (*slot == VM::mainIsolate()) static_cast<Found*>(context)->isolate = true;
  }, &found);
  EXPECT_TRUE(found.isolate);
  VM::shutdown();
  EXPECT_EQ(VM::mainIsolate(), nullptr);
}

TEST(VmStart, RomPropertiesAreFoundByKey) {
  ASSERT_EQ(VM::start(0, nullptr), 0);
  EXPECT_EQ(romProperty("microedition.platform"), "Vylo-Kelvane");
  EXPECT_EQ(romProperty("microedition.configuration"), "CLDC-1.1");
  EXPECT_EQ(romProperty("file.separator"), "/");
  EXPECT_EQ(romProperty("com.vylo.midp.MIDPToolkit"), "com.vylo.midp.DevSimMidpToolkit");
  EXPECT_EQ(romProperty("microedition.platformX"), "");
  EXPECT_EQ(romProperty(""), "");
  VM::shutdown();
}

// Java runs are the Java test programs' part (tests/java-programs); here the
// host's side of a run: a new run starts afresh, its static area zeroed.
TEST(VmStart, EachRunStartsFromAZeroedStaticArea) {
  ASSERT_EQ(VM::start(0, nullptr), 0);
  uint32_t bytes = static_cast<uint32_t>(vylo_static_area_end - vylo_static_area);
  ASSERT_GT(bytes, 0u);  // System's streams at least
  for (uint32_t i = 0; i < bytes; i++) vylo_static_area[i] = 0x5a;
  VM::shutdown();
  ASSERT_EQ(VM::start(0, nullptr), 0);
  for (uint32_t i = 0; i < bytes; i++) ASSERT_EQ(vylo_static_area[i], 0) << i;
  EXPECT_EQ(isolate()->arguments->length, 0);
  VM::shutdown();
}

// Every run builds its heap in the host's one region: restarts never map.
TEST(VmStart, EveryRunBuildsItsHeapInTheHostsOneRegion) {
  void* base = nullptr;
  int32_t size = 0;
  Vylo_getHeapRegion(&base, &size);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(size, host::kDefaultHeapSetting);
  auto low = reinterpret_cast<uint32_t>(base);
  for (int run = 0; run < 3; run++) {
    ASSERT_EQ(VM::start(0, nullptr), 0);
    EXPECT_GE(Heap::heapLow(), low);
    EXPECT_LE(Heap::heapHigh(), low + static_cast<uint32_t>(size));
    VM::shutdown();
  }
  void* again = nullptr;
  int32_t sizeAgain = 0;
  Vylo_getHeapRegion(&again, &sizeAgain);
  EXPECT_EQ(again, base);
  int32_t other = 4096;  // there is one region only
  Vylo_getHeapRegion(&again, &other);
  EXPECT_EQ(again, nullptr);
  EXPECT_EQ(other, 0);
}

TEST(VmStart, ExitCodeLastsUntilTheNextStart) {
  ASSERT_EQ(VM::start(0, nullptr), 0);
  EXPECT_EQ(VM::exitCode(), 0);
  VM::exit(7);  // on the host thread: the code and the flag, no switch
  EXPECT_EQ(VM::exitCode(), 7);
  VM::shutdown();
  EXPECT_EQ(VM::exitCode(), 7);
  ASSERT_EQ(VM::start(0, nullptr), 0);
  EXPECT_EQ(VM::exitCode(), 0);
  VM::shutdown();
}

// Upward moves need the host's permission, downward ones never do; the
// host hears of each request and each committed state.
TEST(VmStart, StateRequestsAndReportsOfTheMainIsolate) {
  ASSERT_EQ(VM::start(0, nullptr), 0);
  Vylo_setRunState(3, 0, nullptr);
  EXPECT_EQ(VM::stateRequest(0, 0), VM::kStateAlready);
  EXPECT_EQ(VM::stateRequest(4, 0), VM::kStateRefused);
  EXPECT_EQ(host::runState().lastReported, 0);  // neither was reported
  EXPECT_EQ(VM::stateRequest(3, 7), VM::kStateRequested);
  EXPECT_EQ(host::runState().lastReported, 3);
  EXPECT_EQ(host::runState().current, 0);  // asked for, not yet current
  VM::stateReport(3, 7);
  EXPECT_EQ(isolate()->currentState, 3);
  EXPECT_EQ(host::runState().current, 3);
  Vylo_setRunState(0, 0, nullptr);
  EXPECT_EQ(VM::stateRequest(1, 0), VM::kStateRequested);  // down: always
  VM::stateReport(1, 0);
  EXPECT_EQ(host::runState().current, 1);
  EXPECT_EQ(VM::stateRequest(2, 0), VM::kStateRefused);
  VM::shutdown();
  EXPECT_EQ(VM::mainIsolate(), nullptr);
}

}  // namespace
}  // namespace vylo
