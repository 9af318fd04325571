// When the whole system is idle, for the input script's "idle": the window
// system reports its message queues empty, the host reports the VM waiting.
// Each installs its probe; the system is idle when every probe installed
// says so (and never while none is).
#pragma once

namespace vylo::wsys {

enum class IdleProbeOwner { kWindowSystem, kHost };
using IdleProbe = bool (*)();

// null removes the owner's probe.
void setIdleProbe(IdleProbeOwner owner, IdleProbe probe);
bool systemIdle();

}  // namespace vylo::wsys
