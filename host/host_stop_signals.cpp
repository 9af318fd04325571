#include "host/host_stop_signals.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

#include "host/host_loop.h"

namespace vylo::host {
namespace {

std::atomic<bool> endsTheRun{false};

sigset_t stopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

void watch() {
  sigset_t set = stopSignals();
  for (;;) {
    int taken = 0;
    if (sigwait(&set, &taken) != 0) continue;
    // Every one asks again: a supervisor such as timeout sends its signal
    // twice, to the process and to its group.
    if (endsTheRun.load(std::memory_order_acquire)) {
      requestExitOnSignal();
      continue;
    }
    // Nothing to end in order yet: the default action, once this thread
    // lets the signal through.
    raise(taken);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  }
}

}  // namespace

void watchStopSignals() {
  sigset_t set = stopSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread(watch).detach();
}

void stopSignalsEndTheRun() { endsTheRun.store(true, std::memory_order_release); }

}  // namespace vylo::host
