/*
 * Appends each requested beep kind to one process-wide list under a lock. Readers get a copy, so
 * later beeps or a clear do not change what they hold.
 */
#include "platform/beep.h"

#include <mutex>

namespace vylo::platform {

namespace {

std::mutex beepLock;
std::vector<uint32_t>& beeps() {
  static auto* list = new std::vector<uint32_t>();  // lives as long as the process
  return *list;
}

}  // namespace

void MessageBeep(uint32_t kind) {
  std::lock_guard<std::mutex> held(beepLock);
  beeps().push_back(kind);
}

std::vector<uint32_t> beepHistory() {
  std::lock_guard<std::mutex> held(beepLock);
  return beeps();
}

void clearBeepHistory() {
  std::lock_guard<std::mutex> held(beepLock);
  beeps().clear();
}

}  // namespace vylo::platform
