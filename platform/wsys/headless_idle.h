// When the whole system is idle, for the input script's "idle": the window
// system reports its message queues empty, the host reports the VM waiting.
// Each installs its probe; the system is idle when every probe installed
// says so (and never while none is).
//
// The probes are asked one after the other, so one answer can be stale by
// the time the next is given: the VM may finish its work, post a repaint and
// go to sleep after the window system was found quiet. An idle answer
// therefore carries a mark that moves on whenever its owner worked since, and
// the system counts as idle only when two rounds of questions in a row find
// every part idle with the same marks: nothing ran in between.
#pragma once

#include <cstdint>
#include <string>

namespace vylo::wsys {

enum class IdleProbeOwner { kWindowSystem, kHost };

struct IdleAnswer {
  const char* busy;  // null when idle; else what is under way, for the script's error
  uint64_t mark;     // idle: moves on whenever the owner has worked since
};
using IdleProbe = IdleAnswer (*)();

// null removes the owner's probe.
void setIdleProbe(IdleProbeOwner owner, IdleProbe probe);
// True when idle; else busy (when given) says what is under way.
bool systemIdle(std::string* busy = nullptr);

}  // namespace vylo::wsys
