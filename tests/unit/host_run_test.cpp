// The run loop, the run-state protocol, restarts and the exit statuses,
// with a fake virtual machine in place of VM.start and the scheduler.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include "host/host_command_line.h"
#include "host/host_first_start.h"
#include "host/host_forward.h"
#include "host/host_loop.h"
#include "host/host_main.h"
#include "host/host_properties.h"
#include "host/host_restart.h"
#include "host/host_run_state.h"
#include "native/ams/ams_channel.h"
#include "platform/event.h"
#include "platform/home_dir.h"
#include "platform/single_instance.h"
#include "tests/unit/host_home.h"
#include "tests/unit/ring_records.h"
#include "vm/async_call.h"
#include "vm/exit_status.h"
#include "vm/fatal.h"
#include "layout/thread_layout.h"

namespace vylo::host {
namespace {

using Args = std::vector<std::string>;

// Each run: started with its arguments, then its end reason.
struct FakeVm {
  std::vector<Args> started;
  std::vector<int32_t> endReasons;  // one per run
  std::vector<uint8_t> restored;    // restart bytes seen by the second run
  bool waitForForward = false;      // first run ends when a forwarded install arrives
  bool exitWhileRunning = false;   // the main window asks to exit during the first run
  bool program = false;            // a program's run: never ends by itself, no manager stops it
  size_t managerStops = 0;          // runs that end by the manager's report of state 0
  std::vector<std::string> events;  // "start" and "shutdown" in order
  std::string forwarded;
  int32_t statusWord = exit_status::kNoWord;  // set by every run, as the manager does
};
FakeVm* fake;

const std::vector<uint8_t> kCommandState = {1, 2, 3, 250};

void fakeStart(int32_t argc, const char* const* argv) {
  fake->started.emplace_back(argv, argv + argc);
  fake->events.push_back("start");
  if (fake->started.size() == 2) takeRestartBytes(fake->restored);
  platform::Event::named("test-fake-vm-running", false, false)->set();
}
// A forwarded install reaches the manager's channel when a suite opens it;
// the fake opens it for a step, as a short suite run would.
bool forwardedThroughChannel(std::string& record) {
  OPL_ams_openChannel();
  record = test::takeRecordText(static_cast<NativeEventRing*>(OPL_ams_getChannel()));
  OPL_ams_releaseChannel();
  return !record.empty();
}
int32_t fakeRunForHost(int32_t) {
  if (fake->waitForForward && !forwardedThroughChannel(fake->forwarded)) return kWaitForever;
  if (fake->exitWhileRunning) OPL_os_requestExit();
  if (fake->program) return 10;
  if (fake->statusWord != exit_status::kNoWord) OPL_os_setExitStatus(fake->statusWord);
  if (fake->started.size() == 1) saveRestartBytes(kCommandState.data(), static_cast<int32_t>(kCommandState.size()));
  if (fake->started.size() <= fake->managerStops) {
    // As Isolate.stateReport does: its threads go on, the host's loop ends.
    Vylo_reportState(0, 1, runState().current, kStateStopped, fake->endReasons.at(fake->started.size() - 1));
    return kWaitForever;
  }
  return -3;
}
int32_t fakeExitCode() { return fake->endReasons.at(fake->started.size() - 1); }
void fakeShutdown() { fake->events.push_back("shutdown"); }
bool fakeRunsProgram() { return fake->program; }
constexpr VmRunHooks kFakeHooks = {fakeStart, fakeRunForHost, fakeExitCode, fakeShutdown, fakeRunsProgram};

uint64_t plentyOfMemory() { return 6ull << 30; }  // more than 2^32 bytes

class HostRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = &vm;
    platform::Event::named("test-fake-vm-running", false, false)->reset();
    clearPropertiesForTests();
  }
  void TearDown() override {
    std::vector<uint8_t> drop;
    takeRestartBytes(drop);
    clearPropertiesForTests();
    fake = nullptr;
  }
  int run(Args args) { return OPL_os_main(std::move(args), {&kFakeHooks, plentyOfMemory, home.path()}); }

  testing::ScratchHome home;
  FakeVm vm;
};

TEST_F(HostRun, RestartReasonStartsANewRunWithoutArgumentsKeepingTheRestartBytes) {
  vm.endReasons = {2, 7};
  EXPECT_EQ(run({"vylo.exe", "-Dx=y", "-run", "Suite"}), 7);
  ASSERT_EQ(vm.started.size(), 2u);
  EXPECT_EQ(vm.started[0], (Args{"-run", "Suite"}));
  EXPECT_EQ(vm.started[1], Args{});
  EXPECT_EQ(vm.restored, kCommandState);
}

TEST_F(HostRun, EveryEndOfARunShutsItDownOnceBeforeTheNext) {
  vm.endReasons = {2, 1, 3};
  vm.managerStops = 2;  // the manager reports state 0 with a restart reason twice, then the run ends
  EXPECT_EQ(run({"vylo.exe"}), 0);
  EXPECT_EQ(vm.events, (std::vector<std::string>{"start", "shutdown", "start", "shutdown", "start", "shutdown"}));

  vm = FakeVm{};
  vm.endReasons = {4};
  vm.managerStops = 1;  // a reason that ends the process
  EXPECT_EQ(run({"vylo.exe"}), 4);
  EXPECT_EQ(vm.events, (std::vector<std::string>{"start", "shutdown"}));
}

// The device folders of a home with the default base directory.
struct FirstStartHome {
  explicit FirstStartHome(const std::string& home)
      : base(home + "/files/Mini SD/VYlo/JAR"), preinstall(home + "/files/Windows/VPreinstall") {}
  void put(const std::string& folder, const char* leaf) const {
    ASSERT_EQ(system(("mkdir -p '" + folder + "'").c_str()), 0);
    if (leaf != nullptr) std::ofstream(folder + "/" + leaf) << "x";
  }
  std::string base;
  std::string preinstall;
};

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const Args kPreinstallArgs = {"-preinstall", "\\Windows\\VPreinstall\\", "-manage"};

TEST_F(HostRun, OnlyAPlainStartBeforeAFinishedBatchPreinstalls) {
  struct Case {
    const char* name;
    int given;  // 0 no arguments, 1 a command, 2 host settings only (arguments too)
    bool registry;
    bool marker;
    bool folder;
    bool rewritten;
    bool folderAfter;  // the folder exists after the start (the demo written into a fresh home)
  };
  const Case cases[] = {
      {"no registry", 0, false, false, true, true, true},
      {"registry, no marker", 0, true, false, true, true, true},
      {"registry and marker", 0, true, true, true, false, true},
      {"marker, no registry", 0, false, true, true, true, true},
      {"arguments, no registry", 1, false, false, true, false, true},
      {"arguments, fresh home", 1, false, false, false, false, false},
      {"fresh home", 0, false, false, false, true, true},
      {"host settings only, fresh home", 2, false, false, false, false, false},
      {"folder deleted after the marker", 0, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchHome caseHome;
    FirstStartHome device(caseHome.path());
    device.put(device.base, c.registry ? "selector.utf" : nullptr);
    if (c.marker) device.put(device.base, "preinstall.done");
    if (c.folder) device.put(device.preinstall, nullptr);
    clearPropertiesForTests();
    vm = FakeVm{};
    vm.endReasons = {0};
    const char* command[] = {"vylo", "-run", "x"};
    const char* settings[] = {"vylo", "-Dcom.vylo.x=1", "-heapsize", "2M"};
    const char* const* argv = c.given == 2 ? settings : command;
    EXPECT_EQ(WinMain(c.given == 0 ? 1 : c.given == 1 ? 3 : 4, argv, {&kFakeHooks, plentyOfMemory, caseHome.path()}), 0);
    ASSERT_EQ(vm.started.size(), 1u);
    Args given = c.given == 1 ? Args{"-run", "x"} : Args{};  // the host takes its settings
    EXPECT_EQ(vm.started[0], c.rewritten ? kPreinstallArgs : given);
    EXPECT_EQ(platform::pathKind(device.preinstall) == 2, c.folderAfter);
  }
}

TEST_F(HostRun, FirstStartWritesTheBuiltDemoForItsOwnerOnly) {
  vm.endReasons = {0};
  const char* argv[] = {"vylo"};
  EXPECT_EQ(WinMain(1, argv, {&kFakeHooks, plentyOfMemory, home.path()}), 0);
  EXPECT_EQ(vm.started.at(0), kPreinstallArgs);
  std::string folder = FirstStartHome(home.path()).preinstall;
  struct stat st;
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  for (const char* leaf : {"Demo.jad", "Demo.jar"}) {
    std::string built = fileBytes(std::string(VYLO_EXAMPLES_DIR) + "/" + leaf);
    EXPECT_FALSE(built.empty()) << leaf;
    EXPECT_EQ(fileBytes(folder + "/" + leaf), built) << leaf;
  }
  EXPECT_EQ(system(("test \"$(ls -A '" + folder + "')\" = \"$(printf 'Demo.jad\\nDemo.jar')\"").c_str()), 0)
      << "no temporary file is left";
}

TEST_F(HostRun, ADemoThatCannotBeWrittenLeavesTheStartAsGiven) {
  // "Windows" a plain file: the folder cannot be made.
  ASSERT_EQ(system(("mkdir -p '" + home.path() + "/files'").c_str()), 0);
  std::ofstream(home.path() + "/files/Windows") << "x";
  vm.endReasons = {0};
  const char* argv[] = {"vylo"};
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(WinMain(1, argv, {&kFakeHooks, plentyOfMemory, home.path()}), 0);
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(vm.started.at(0), Args{});
  EXPECT_NE(said.find("vylo: cannot write the demo suite to"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST(HostFirstStart, WithoutAHomeAPlainStartStaysPlain) {
  // The device paths would name the host's own "/Windows": nothing is written there.
  std::string user = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  unsetenv("VYLO_HOME");
  unsetenv("HOME");
  const char* argv[] = {"vylo"};
  std::vector<std::string> args = startArguments(1, argv);
  if (!user.empty()) setenv("HOME", user.c_str(), 1);
  EXPECT_EQ(args, Args{"vylo.exe"});
}

TEST_F(HostRun, ExitStatusFollowsTheStatusWordElseTheEndReason) {
  struct Case {
    std::vector<int32_t> reasons;
    int32_t word;
    int status;
  } cases[] = {{{0}, exit_status::kNoWord, 0}, {{3}, exit_status::kNoWord, 0}, {{4}, exit_status::kNoWord, 4},
               {{1, 5, 3}, exit_status::kNoWord, 0}, {{5, 9}, exit_status::kNoWord, 9}, {{3}, 8, 8},
               {{1, 3}, 0, 0}, {{3}, exit_status::kNoWord, 0}};  // the last: no word left from the run before
  for (const Case& c : cases) {
    vm = FakeVm{};
    vm.endReasons = c.reasons;
    vm.statusWord = c.word;
    EXPECT_EQ(run({"vylo.exe"}), c.status) << c.reasons.back();
    EXPECT_EQ(vm.started.size(), c.reasons.size());
  }
}

TEST_F(HostRun, MemoryShortageEndsBeforeTheVmWithItsOwnStatus) {
  EXPECT_TRUE(enoughMemory(6ull << 30, 8388608));  // read as 64 bits, then clamped
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(enoughMemory(8388608 + 65536, 8388608));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Memory not enough : avil 8454144, need 8454144\n");
  ::testing::internal::CaptureStdout();
  int status = OPL_os_main({"vylo.exe", "-heapsize", "300K"}, {&kFakeHooks, [] { return uint64_t{300000}; }, home.path()});
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Memory not enough : avil 300000, need 372736\n");
  EXPECT_EQ(status, exit_status::kMemoryShort);
  EXPECT_TRUE(vm.started.empty());
}

TEST(HostFatal, FatalErrorEndsTheProcessWithItsStatus) {
  EXPECT_EXIT(stopAfterFatalError(), ::testing::ExitedWithCode(exit_status::kFatalError), "");
  EXPECT_EXIT(fatalError("broken heap"), ::testing::ExitedWithCode(exit_status::kFatalError), "OPL_os_fatalError: broken heap");
}

// Each later start is a process of its own (forked): the lock, the socket
// and the peer check work across processes. Its one line goes to stderr in
// the child so that the death test can read it.
TEST_F(HostRun, SecondInstanceForwardsItsInstallUrlToTheFirst) {
  vm.waitForForward = true;
  vm.endReasons = {0};
  int firstStatus = -1;
  std::thread first([&] { firstStatus = run({"vylo.exe", "-run", "A"}); });
  ASSERT_TRUE(platform::Event::find("test-fake-vm-running")->wait(60000));  // the first holds the lock and listens
  struct Row {
    Args args;
    int status;
    const char* line;
  };
  const Row rows[] = {
      {{"vylo.exe", "-remove", "A"}, exit_status::kNotForwardable, "takes only -ginstall or a plain start; not carried out: -remove A"},
      {{"vylo.exe", "-install", "http://h/a.jad"}, exit_status::kNotForwardable, "not carried out: -install http://h/a.jad"},
      {{"vylo.exe", "-Dx=y", "-ginstall", "http://h/a.jad"}, exit_status::kNotForwardable, "not carried out: -Dx=y -ginstall"},
      {{"vylo.exe"}, exit_status::kOk, "^vylo: the start went to the running instance\n$"},
      // The URL carries blanks and an option-like tail: it arrives as one argument.
      {{"vylo.exe", "-ginstall", "wsp://host\\suites\\a b.jad -Dx=y"}, exit_status::kOk,
       "^vylo: the install of http://host/suites/a b.jad -Dx=y went to the running instance\n$"},
  };
  for (const Row& row : rows) {
    EXPECT_EXIT(
        {
          dup2(2, 1);
          std::_Exit(run(row.args));
        },
        ::testing::ExitedWithCode(row.status), row.line);
  }
  first.join();
  EXPECT_EQ(firstStatus, 0);
  EXPECT_EQ(vm.forwarded, R"(111 2 "" "http://host/suites/a b.jad -Dx=y")");
  EXPECT_EQ(vm.started.size(), 1u);  // no later start ran a VM
  EXPECT_EQ(OPL_os_getProperty("x"), nullptr);
}

// What a later start may hand over, before any socket.
TEST(HostForward, OnlyAnInstallUrlOrAPlainStartGoesToTheRunningInstance) {
  struct Row {
    Args args;
    bool possible;
    uint32_t kind;
    std::string payload;
  };
  const Row rows[] = {
      {{"vylo.exe"}, true, kForwardActivate, ""},
      {wince_commandLineToArgv(kPreinstallCommand), true, kForwardActivate, ""},  // a plain first start
      {{"vylo.exe", "-ginstall", "file:\\x\\a.jad"}, true, kForwardInstallUrl, "file:///x/a.jad"},
      {{"vylo.exe", "-ginstall", "http://h/a.jad", "-manage"}, true, kForwardInstallUrl, "http://h/a.jad"},
      {{"vylo.exe", "-manage", "-ginstall", "wsp://h/a.jad"}, true, kForwardInstallUrl, "http://h/a.jad"},
      {{"vylo.exe", "-ginstall"}, false, 0, ""},
      {{"vylo.exe", "-manage"}, false, 0, ""},
      {{"vylo.exe", "-ginstall", "http://h/a.jad", "-run", "A"}, false, 0, ""},
      {{"vylo.exe", "-ginstall", "http://h/a.jad", "-ginstall", "http://h/b.jad"}, false, 0, ""},
      {{"vylo.exe", "-run", "A"}, false, 0, ""},
      {{"vylo.exe", "-list"}, false, 0, ""},
      {{"vylo.exe", "-heapsize", "1M"}, false, 0, ""},
  };
  for (const Row& row : rows) {
    ForwardRequest request = forwardRequestOf(row.args);
    EXPECT_EQ(request.possible, row.possible) << row.args.back();
    EXPECT_EQ(request.kind, row.kind) << row.args.back();
    EXPECT_EQ(request.payload, row.payload) << row.args.back();
  }
}

TEST_F(HostRun, SecondInstanceThatCannotReachTheFirstFailsWithoutRunning) {
  platform::SingleInstance holder(home.path());
  ASSERT_EQ(holder.acquire(), platform::SingleInstance::Role::kFirst);  // lock held, nobody listens
  EXPECT_EQ(run({"vylo.exe", "-ginstall", "http://h/a.jad"}), exit_status::kFirstUnreachable);
  EXPECT_TRUE(vm.started.empty());
}

// The step and the run-state block on their own, on this thread.
class HostStep : public HostRun {
 protected:
  void SetUp() override {
    HostRun::SetUp();
    useVmHooks(&kFakeHooks);
    createWakeupEvent();
    platform::Event::find("vylowakeup")->reset();
  }
  void TearDown() override {
    Vylo_initRunState(0, nullptr, nullptr);  // no run state, callback or hooks for later tests
    useVmHooks(nullptr);
    HostRun::TearDown();
  }
};

int32_t lastCallback[6];
int32_t recordingCallback(int32_t a, int32_t isCurrent, int32_t previous, int32_t state, int32_t reason,
                          int32_t argument) {
  int32_t values[6] = {a, isCurrent, previous, state, reason, argument};
  std::copy(values, values + 6, lastCallback);
  return 0;
}

TEST_F(HostStep, NothingToDoMeansWaitingUntilWoken) {
  Vylo_initRunState(0, nullptr, recordingCallback);
  EXPECT_EQ(Vylo_runHostStep(kStepMillis), kWaitForever);
  EXPECT_TRUE(vm.started.empty());
}

TEST_F(HostStep, ARequestFromAnotherThreadWakesAnIdleLoop) {
  Vylo_initRunState(0, nullptr, recordingCallback);
  ASSERT_EQ(Vylo_runHostStep(kStepMillis), kWaitForever);
  std::thread ui([] { Vylo_setRunState(kStateRun, 0, nullptr); });
  OPL_os_waitForWakeup(kWaitForever);  // returns: the request set "vylowakeup"
  ui.join();
  vm.waitForForward = true;
  Vylo_runHostStep(kStepMillis);
  EXPECT_EQ(vm.started.size(), 1u);
}

TEST_F(HostStep, RequestsAndReportsOfTheRunState) {
  Vylo_initRunState(0, nullptr, recordingCallback);
  int32_t previous = -1;
  EXPECT_FALSE(Vylo_setRunState(kStateRun, 42, &previous));
  EXPECT_EQ(previous, 0);
  Vylo_setRunState(kStateRun, 43, &previous);
  EXPECT_EQ(previous, 42);

  vm.endReasons = {0};
  vm.waitForForward = true;  // stays running: the step returns the Java wait
  EXPECT_EQ(Vylo_runHostStep(kStepMillis), kWaitForever);
  ASSERT_EQ(vm.started.size(), 1u);
  EXPECT_EQ(runState().current, kStateStarted);
  EXPECT_EQ(lastCallback[3], kStateStarted);
  EXPECT_EQ(lastCallback[5], 43);  // the request argument rides along
  Vylo_reportState(0, 1, kStateStarted, kStateRun, 0);
  EXPECT_TRUE(Vylo_setRunState(kStateRun, 0, nullptr));
}

// Once the run-state object is detached (VM shutdown, which then hands the
// heap back), a request from another thread no longer writes into it: here
// its memory is unmapped right after the detachment, as often as it takes
// to catch a writer that still holds the old address.
TEST_F(HostStep, NoRequestWritesIntoADetachedRunStateObject) {
  Vylo_initRunState(0, nullptr, recordingCallback);
  std::atomic<bool> done{false};
  std::thread ui([&] {
    while (!done.load(std::memory_order_acquire)) Vylo_setRunState(kStateRun, 0, nullptr);
  });
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  for (int i = 0; i < 20000; i++) {
    void* memory = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* sync = static_cast<ThreadSync*>(memory);
    Vylo_setRunStateObject(sync);
    Vylo_setRunStateObject(nullptr);
    munmap(memory, page);
  }
  done.store(true, std::memory_order_release);
  ui.join();
}

// The host's part of the input script's idle, with this thread playing the
// VM thread's sleeps: busy while it runs or sleeps for a time, idle asleep
// until woken, busy again from the wake and while a native call works; each
// sleep that ends moves the mark on.
TEST_F(HostStep, TheVmIsIdleOnlyAsleepUntilWokenWithNoNativeWork) {
  auto idleAnswer = [] {  // waits for the sleeping thread to be asleep
    wsys::IdleAnswer a = vmIdleAnswer();
    while (a.busy != nullptr && std::string(a.busy) == "the VM is running") {
      std::this_thread::yield();
      a = vmIdleAnswer();
    }
    return a;
  };
  OPL_os_wakeVM();  // a wake the tests before gave is taken, as the loop would take it
  OPL_os_waitForWakeup(1);
  EXPECT_STREQ(vmIdleAnswer().busy, "the VM is running");
  std::thread timed([] { OPL_os_waitForWakeup(kWaitForever - 1); });
  EXPECT_STREQ(idleAnswer().busy, "the VM waits for a time (a timer or an animation runs)");
  OPL_os_wakeVM();
  timed.join();
  std::thread asleep([] { OPL_os_waitForWakeup(kWaitForever); });
  const wsys::IdleAnswer first = idleAnswer();
  EXPECT_EQ(first.busy, nullptr);
  Vylo_nativeWorkStarted();
  EXPECT_STREQ(vmIdleAnswer().busy, "a native call is under way");
  Vylo_nativeWorkEnded();
  EXPECT_EQ(vmIdleAnswer().busy, nullptr);
  EXPECT_EQ(vmIdleAnswer().mark, first.mark) << "the same sleep";
  OPL_os_wakeVM();
  asleep.join();
  EXPECT_STREQ(vmIdleAnswer().busy, "the VM is running");
  std::thread again([] { OPL_os_waitForWakeup(kWaitForever); });
  const wsys::IdleAnswer second = idleAnswer();
  EXPECT_EQ(second.busy, nullptr);
  EXPECT_NE(second.mark, first.mark) << "a sleep ended in between";
  OPL_os_wakeVM();
  again.join();
}

// A program's run has no manager to report state 0: the exit request (a
// closed window, a stop signal) ends it, once.
TEST_F(HostStep, ExitRequestEndsAProgramsRun) {
  vm.endReasons = {0};
  vm.program = true;
  vm.exitWhileRunning = true;
  OPL_os_runVM(0, nullptr);
  EXPECT_EQ(vm.events, (std::vector<std::string>{"start", "shutdown"}));
}

TEST_F(HostStep, ExitRequestPreventsTheRestart) {
  vm.endReasons = {2};
  vm.exitWhileRunning = true;
  OPL_os_runVM(0, nullptr);
  EXPECT_EQ(vm.started.size(), 1u);
  EXPECT_EQ(lastEndReason(), 2);
}

}  // namespace
}  // namespace vylo::host
