// The application manager's channel ring: opened and closed by the Java
// side around a suite's run, posted into from the host's and the UI's
// threads.
#include "native/ams/ams_channel.h"

#include <atomic>
#include <mutex>
#include <string>

#include "host/host_main.h"

namespace {

constexpr int32_t kChannelWords = 1032;
constexpr int32_t kChannelPriority = 0;

// Held by the open, the close and every post: posters run on other threads.
std::mutex channelLock;
// Written under the lock; getChannel reads it without.
std::atomic<NativeEventRing*> channel{nullptr};
// A closed ring stays allocated (and drained) until the run ends: Java may
// close it while the host step is inside the drain's call for one of its
// records, which would then read freed memory.
NativeEventRing* retired = nullptr;

}  // namespace

extern "C" {

int32_t OPL_ams_openChannel() {
  std::lock_guard<std::mutex> guard(channelLock);
  NativeEventRing* ring = channel.load(std::memory_order_relaxed);
  if (ring == nullptr) {
    ring = retired != nullptr ? retired : Vylo_createEventQueue(kChannelWords, kChannelPriority);
    if (ring == nullptr) return 0;
    retired = nullptr;
    channel.store(ring, std::memory_order_release);
  }
  std::string waiting;
  if (vylo::host::takeForwardedInstall(waiting)) vylo::ams::postInstallUrl(ring, waiting.c_str());
  return 1;
}

int32_t OPL_ams_closeChannel() {
  std::lock_guard<std::mutex> guard(channelLock);
  if (NativeEventRing* ring = channel.exchange(nullptr, std::memory_order_acq_rel)) retired = ring;
  return 1;
}

void OPL_ams_releaseChannel() {
  OPL_ams_closeChannel();
  std::lock_guard<std::mutex> guard(channelLock);
  Vylo_freeEventQueue(retired);
  retired = nullptr;
}

void* OPL_ams_getChannel() { return channel.load(std::memory_order_acquire); }

int32_t OPL_ams_postInstallRequest(const char* url) {
  if (url == nullptr || *url == '\0') return 0;
  std::lock_guard<std::mutex> guard(channelLock);
  NativeEventRing* ring = channel.load(std::memory_order_relaxed);
  if (ring == nullptr) {
    vylo::host::keepForwardedInstall(url);  // the lock orders this against an open taking it
    return 1;
  }
  return vylo::ams::postInstallUrl(ring, url) ? 1 : 0;
}

void OPL_ams_postRunLevel(int32_t level) {
  std::lock_guard<std::mutex> guard(channelLock);
  NativeEventRing* ring = channel.load(std::memory_order_relaxed);
  if (ring != nullptr) Vylo_postEvent(ring, -1, vylo::ams::kChannel, vylo::ams::kRunLevel, "i", level);
}

}  // extern "C"
