#include "platform/wsys/headless_idle.h"

#include <atomic>

namespace vylo::wsys {

namespace {

constexpr int kOwners = 2;
std::atomic<IdleProbe> probes[kOwners];

// One round: every installed probe asked; false (with what is busy) when one
// is not idle or none is installed.
bool askAll(uint64_t marks[kOwners], std::string* busy) {
  bool any = false;
  for (int i = 0; i < kOwners; i++) {
    const IdleProbe probe = probes[i].load();
    marks[i] = 0;
    if (probe == nullptr) continue;
    const IdleAnswer answer = probe();
    if (answer.busy != nullptr) {
      if (busy != nullptr) *busy = answer.busy;
      return false;
    }
    marks[i] = answer.mark;
    any = true;
  }
  if (!any && busy != nullptr) *busy = "nothing reports on the system";
  return any;
}

}  // namespace

void setIdleProbe(IdleProbeOwner owner, IdleProbe probe) { probes[static_cast<int>(owner)].store(probe); }

bool systemIdle(std::string* busy) {
  uint64_t first[kOwners], second[kOwners];
  if (!askAll(first, busy) || !askAll(second, busy)) return false;
  for (int i = 0; i < kOwners; i++) {
    if (first[i] != second[i]) {
      if (busy != nullptr) *busy = "work ran between two looks";
      return false;
    }
  }
  return true;
}

}  // namespace vylo::wsys
