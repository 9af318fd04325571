/*
 * Passes start and stop requests to the VM and its reports back to the host through one block of
 * atomic words. A request stores its words, wakes the installed run-state object if there is one,
 * and then wakes the VM thread. Reports run the callback and then record the state, which later
 * requests compare against. The lock covers just the object's lifetime; the words themselves are
 * read without it.
 */
#include "host/host_run_state.h"

#include <atomic>
#include <mutex>

#include "host/host_loop.h"
#include "host/host_neighbours.h"
#include "vm/thread_sync.h"

namespace {

struct RunStateBlock {
  int32_t argc = 0;
  const char* const* argv = nullptr;
  std::atomic<int32_t> requested{0};
  std::atomic<int32_t> requestArgument{0};
  std::atomic<int32_t> current{0};
  std::atomic<int32_t> lastReported{0};
  std::atomic<vylo::ThreadSync*> object{nullptr};
  VyloStateCallback callback = nullptr;
};
RunStateBlock block;
// Held by a request while it writes into the run-state object and by every
// change of the object: once Vylo_setRunStateObject(0) returns, no other
// thread touches the old object, whose heap the VM shutdown hands back.
std::mutex objectLock;

static_assert(sizeof(std::atomic<int32_t>) == 4 && alignof(std::atomic<int32_t>) == 4,
              "Java code reads the requested state as a plain word");

}  // namespace

// Keeps the argv pointer without copying, so the vector must outlive its use here. The installed
// object is left as it is.
void Vylo_initRunState(int32_t argc, const char* const* argv, VyloStateCallback callback) {
  block.argc = argc;
  block.argv = argv;
  block.requested.store(0);
  block.requestArgument.store(0);
  block.current.store(0);
  block.lastReported.store(0);
  block.callback = callback;
}

int32_t Vylo_setRunState(int32_t state, int32_t argument, int32_t* previousArgument) {
  // Stored before the state: a thread that sees the new state by an acquire load also sees its
  // argument.
  int32_t previous = block.requestArgument.exchange(argument, std::memory_order_acq_rel);
  if (previousArgument != nullptr) *previousArgument = previous;
  block.requested.store(state, std::memory_order_release);
  {
    std::lock_guard<std::mutex> guard(objectLock);
    // With no object installed the request stays in the block, and installing one delivers it.
    if (vylo::ThreadSync* object = block.object.load(std::memory_order_acquire)) {
      OPL_ams_postRunLevel(state);
      vylo::ThreadSyncs::wakeWithValue(object, state);
    }
  }
  OPL_os_wakeVM();  // a request may come while the VM thread sleeps without a deadline
  // Requesting 3 while the current state is 1 gives 0; right after a reset, requesting 0 gives 1.
  return block.current.load() == state && state == block.lastReported.load();
}

int32_t Vylo_reportState(int32_t a, int32_t isCurrent, int32_t previous, int32_t state, int32_t reason) {
  // The callback runs before the stores below, so runState still shows the earlier states to it.
  int32_t result = block.callback == nullptr
                       ? 0
                       : block.callback(a, isCurrent, previous, state, reason, block.requestArgument.load());
  block.lastReported.store(state, std::memory_order_release);
  if (isCurrent) block.current.store(state, std::memory_order_release);
  return result;
}

int32_t* Vylo_setRunStateObject(vylo::ThreadSync* object) {
  std::lock_guard<std::mutex> guard(objectLock);
  block.object.store(object, std::memory_order_release);
  // Delivers a request made before the object existed. Requests store their state before taking
  // the lock, so either this load sees it or the request finds the object.
  if (object != nullptr) vylo::ThreadSyncs::wakeWithValue(object, block.requested.load());
  // The caller gets the live word, not a copy; the assertion on size and alignment above keeps
  // this cast usable.
  return reinterpret_cast<int32_t*>(&block.requested);
}

namespace vylo::host {

RunStateView runState() {
  return {block.argc, block.argv, block.requested.load(std::memory_order_acquire),
          block.current.load(std::memory_order_acquire), block.lastReported.load(std::memory_order_acquire)};
}

void dropRunArguments() { block.argc = 0; }

}  // namespace vylo::host
