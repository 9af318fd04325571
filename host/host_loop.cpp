#include "host/host_loop.h"

#include <algorithm>
#include <atomic>

#include "host/host_neighbours.h"
#include "host/host_run_state.h"
#include "platform/event.h"
#include "platform/wsys/headless_idle.h"
#include "vm/async_call.h"
#include "vm/native_timers.h"
#include "vm/slice_timer.h"

namespace {

const vylo::host::VmRunHooks* hooks = nullptr;
std::atomic<vylo::platform::Event*> wakeup{nullptr};
std::atomic<void*> systemQueue{nullptr};
std::atomic<vylo::host::PostedEventObserver> postedObserver{nullptr};
// What the VM thread does: runs, sleeps until a time-out (a Java thread
// waits for a time: a timer, an animation) or sleeps until woken (every Java
// thread waits for an event).
constexpr int32_t kVmRuns = 0, kVmSleepsTimed = 1, kVmSleepsUntilWoken = 2;
std::atomic<int32_t> vmActivity{kVmRuns};
// The VM thread's sleeps ended so far: the mark of the host's idle answer.
std::atomic<uint32_t> sleepsEnded{0};
// A wake-up given and not yet taken: from the wake until the VM thread has
// left its wait, the VM counts as busy, or an idle check in between would
// miss the event that woke it.
std::atomic<bool> wakePending{false};

// Idle for the input script: the VM thread asleep without a time-out and no
// native call under way (a network call, a walk of the storage cards), whose
// end would wake it without any input. Read in the order opposite to the
// one in which the waking VM thread clears them: the mark, the wake, then
// what the thread does.
vylo::wsys::IdleAnswer vmIdle() {
  const uint32_t mark = sleepsEnded.load(std::memory_order_acquire);
  const bool woken = wakePending.load(std::memory_order_acquire);
  const int32_t activity = vmActivity.load(std::memory_order_acquire);
  if (woken || activity == kVmRuns) return {"the VM is running", 0};
  if (activity == kVmSleepsTimed) return {"the VM waits for a time (a timer or an animation runs)", 0};
  if (OPL_net_callsInFlight() != 0 || Vylo_nativeWorkUnderWay() != 0) return {"a native call is under way", 0};
  return {nullptr, mark};
}

// Loop flags: stop-loop and restart are set by the state callback on the VM
// thread, exit-requested by any thread.
std::atomic<bool> stopLoop{false};
std::atomic<bool> restart{false};
std::atomic<bool> exitRequested{false};
// A stop signal's request lasts for the process: one that came before the
// loop began ends it too.
std::atomic<bool> exitSignalled{false};
std::atomic<int32_t> endReason{0};
// VM.start done and VM.shutdown not yet (VM thread only): a run to end once.
bool vmRunning = false;

// Every way a run ends comes here: the run's own end (kRunOver) and the loop's end
// after a current report of state 0, with the run's threads still alive.
void endVmRun() {
  if (!vmRunning) return;
  vmRunning = false;
  hooks->shutdown();
}

}  // namespace

int32_t Vylo_runHostStep(int32_t maxMs) {
  using namespace vylo::host;
  RunStateView state = runState();
  if (state.current == kStateStopped && state.requested > kStateStopped) {
    Vylo_reportState(0, 0, state.current, kStateStarted, 0);
    hooks->start(state.argc, state.argv);
    vmRunning = true;
    Vylo_reportState(0, 1, kStateStopped, kStateStarted, 0);
  }
  int32_t timers = Vylo_runTimers();
  state = runState();
  if (state.current != kStateStopped) {
    Vylo_dispatchEvents();
    int32_t java = hooks->runForHost(maxMs);
    // A program's run has no manager to end it in order: a request to end
    // the process (its window closed, a stop signal) ends the run here.
    if (exitRequested && hooks->runsProgram != nullptr && hooks->runsProgram()) java = kRunOver;
    timers = std::min(timers, Vylo_nextTimerWait());  // time-outs stored while Java ran
    if (java != kRunOver) {
      if (java > 0 && anyEventPending()) java = kCallAgain;
      return std::min(timers, java);
    }
    int32_t code = hooks->exitCode();
    int32_t previous = runState().current;  // the manager may have reported states meanwhile
    Vylo_reportState(0, 0, previous, kStateStopped, code);
    endVmRun();
    Vylo_reportState(0, 1, previous, kStateStopped, code);
  }
  return std::min(timers, runState().requested == kStateStopped ? kWaitForever : 0);
}

void OPL_os_runVM(int32_t argc, const char* const* argv) {
  vylo::SliceTimer::setEnabled(false);
  stopLoop = false;
  exitRequested = false;
  // After the reset, so that a signal coming meanwhile is not lost.
  if (exitSignalled) exitRequested = true;
  OPL_file_initialize();
  vylo::wsys::setIdleProbe(vylo::wsys::IdleProbeOwner::kHost, vmIdle);
  OPL_ui_start();
  loadPushRegistry(1);
  do {
    restart = false;
    pollPushRegistry();
    Vylo_initRunState(argc, argv, OPL_os_vmStateCallback);
    Vylo_setRunState(vylo::host::kStateRun, 0, nullptr);
    // An exit requested before the VM started leaves no run to wait for.
    while (!stopLoop && !(exitRequested && !vmRunning)) {
      if (OPL_ui_isInBackground() && !exitRequested) {
        OPL_os_waitForWakeup(vylo::host::kStepMillis);
        continue;
      }
      int32_t sleep = Vylo_runHostStep(vylo::host::kStepMillis);
      if (sleep > 0) OPL_os_waitForWakeup(sleep);
    }
    endVmRun();  // the manager reported state 0 while its threads still run
    stopLoop = false;
    argc = 0;  // later runs start without arguments
    resetPushRegistry();
    OPL_wma_resetListeners();
    OPL_ams_releaseChannel();  // its listener went with the run; a later URL waits for the next open
  } while (!exitRequested && restart);
  freePushRegistry();
  OPL_ui_stop();
  vylo::wsys::setIdleProbe(vylo::wsys::IdleProbeOwner::kHost, nullptr);
  CPL_media_shutdown();
  OPL_file_finalize();
}

int32_t OPL_os_vmStateCallback(int32_t, int32_t isCurrent, int32_t, int32_t state, int32_t reason, int32_t) {
  if (!isCurrent || state != vylo::host::kStateStopped) return 0;
  endReason = reason;
  restart = vylo::host::isRestartReason(reason);
  stopLoop = true;
  OPL_os_wakeVM();
  return 1;
}

void OPL_os_requestExit() {
  Vylo_setRunState(vylo::host::kStateStopped, 0, nullptr);
  exitRequested = true;
  OPL_os_wakeVM();
}

void OPL_os_createWakeupEvent(void* queue) {
  vylo::host::createWakeupEvent();
  systemQueue.store(queue, std::memory_order_release);
}

void OPL_os_clearEventQueue() { systemQueue.store(nullptr, std::memory_order_release); }

void OPL_os_wakeVM() {
  vylo::platform::Event* event = wakeup.load(std::memory_order_acquire);
  if (event == nullptr) return;
  wakePending.store(true, std::memory_order_release);
  event->set();
}

void OPL_os_waitForWakeup(int32_t ms) {
  vylo::platform::Event* event = wakeup.load(std::memory_order_acquire);
  if (event == nullptr) return;
  const bool forever = ms >= vylo::host::kWaitForever;
  vmActivity.store(forever ? kVmSleepsUntilWoken : kVmSleepsTimed, std::memory_order_release);
  event->wait(forever ? vylo::platform::Event::kInfinite : ms);
  vmActivity.store(kVmRuns, std::memory_order_release);
  sleepsEnded.fetch_add(1, std::memory_order_acq_rel);
  wakePending.store(false, std::memory_order_release);  // last: never all clear while still asleep
}

void OPL_os_postEvent(int32_t code) {
  if (vylo::host::PostedEventObserver observer = postedObserver.load(std::memory_order_acquire)) observer(code);
  // The exit request goes to the run state, not to a queue: it holds before
  // the toolkit attaches its queue too (a window closed at once).
  if (code == -1) {
    OPL_os_requestExit();
    return;
  }
  void* queue = systemQueue.load(std::memory_order_acquire);
  if (queue == nullptr) return;
  vylo::host::postSystemEvent(queue, code);
  OPL_os_wakeVM();
}

namespace vylo::host {

void requestExitOnSignal() {
  exitSignalled = true;
  OPL_os_requestExit();
}

void createWakeupEvent() { wakeup.store(platform::Event::named("vylowakeup", true, false)); }
void useVmHooks(const VmRunHooks* h) { hooks = h; }
int32_t lastEndReason() { return endReason.load(); }
wsys::IdleAnswer vmIdleAnswer() { return vmIdle(); }
void observePostedEvents(PostedEventObserver observer) { postedObserver.store(observer, std::memory_order_release); }

}  // namespace vylo::host
