#include "host/host_stop_signals.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>

#include "host/host_loop.h"

namespace vylo::host {
namespace {

std::atomic<bool> endsTheRun{false};
std::atomic<int> endedBy{0};  // the first stop signal taken while the run could end
std::atomic<bool> finishing{false};
pthread_t watcher;

sigset_t stopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

void* watch(void*) {
  sigset_t set = stopSignals();
  for (;;) {
    int taken = 0;
    if (sigwait(&set, &taken) != 0) continue;
    // endAsSignalled's own wake: once the signal is raised again no thread
    // may be waiting to take it, or the process would never end by it.
    if (finishing.load(std::memory_order_acquire)) return nullptr;
    // Every one asks again: a supervisor such as timeout sends its signal
    // twice, to the process and to its group.
    if (endsTheRun.load(std::memory_order_acquire)) {
      int none = 0;
      endedBy.compare_exchange_strong(none, taken);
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
  pthread_create(&watcher, nullptr, watch, nullptr);
}

void stopSignalsEndTheRun() { endsTheRun.store(true, std::memory_order_release); }

void endAsSignalled() {
  const int signal = endedBy.load(std::memory_order_acquire);
  if (signal == 0) return;
  finishing.store(true, std::memory_order_release);
  pthread_kill(watcher, signal);
  pthread_join(watcher, nullptr);
  std::fflush(nullptr);  // the console's last lines, when it is a pipe
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigaction(signal, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  raise(signal);  // pending while blocked: delivered as it is let through
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace vylo::host
