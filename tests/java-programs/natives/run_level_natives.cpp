// The runner's test programs act as the host does: they set the run level
// as the main window does when deactivated or activated and an exit request
// does, and forward an install URL as a later start of the program does.
#include <cstdint>

#include "host/host_main.h"
#include "host/host_run_state.h"
#include "platform/home_dir.h"
#include "platform/single_instance.h"
#include "vm/upcalls.h"

extern "C" void vylo_test_Host_setRunLevel(int32_t level) { Vylo_setRunState(level, 0, nullptr); }

// Through this runtime's own socket, as a second process sends "-ginstall":
// true when the running instance took it.
extern "C" int32_t vylo_test_Host_forwardInstall(VyloString url) {
  char bytes[1024];
  if (url == nullptr || Vylo_StringToUTF8(url, bytes, sizeof bytes) < 0) return 0;
  vylo::platform::SingleInstance second(vylo::platform::homeDirectory());
  if (second.acquire() != vylo::platform::SingleInstance::Role::kSecond) return 0;
  return second.send(vylo::host::kForwardInstallUrl, bytes) ? 1 : 0;
}
