// The runner's test programs set the host's run level from Java, as the
// main window does when deactivated or activated and an exit request does.
#include <cstdint>

#include "host/host_run_state.h"

extern "C" void vylo_test_Host_setRunLevel(int32_t level) { Vylo_setRunState(level, 0, nullptr); }
