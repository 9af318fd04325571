// The runner's test programs act as the host does: they set the run level
// as the main window does when deactivated or activated and an exit request
// does, and forward an install URL as a later start of the program does.
#include <cstdint>
#include <thread>

#include "host/host_forward.h"
#include "host/host_run_state.h"
#include "platform/home_dir.h"
#include "platform/single_instance.h"
#include "vm/upcalls.h"

extern "C" void vylo_test_Host_setRunLevel(int32_t level) { Vylo_setRunState(level, 0, nullptr); }

// Through this runtime's own socket, as a second process sends "-ginstall":
// true when the running instance took it. The socket work runs on a thread
// of its own, off the caller's small green stack.
extern "C" int32_t vylo_test_Host_forwardInstall(VyloString url) {
  int32_t size = url == nullptr ? -1 : Vylo_StringToUTF8(url, nullptr, 0);
  if (size <= 0) return 0;
  auto* bytes = new char[size];
  Vylo_StringToUTF8(url, bytes, size);
  bool taken = false;
  std::thread second([bytes, &taken] {
    vylo::platform::SingleInstance instance(vylo::platform::homeDirectory());
    taken = instance.acquire() == vylo::platform::SingleInstance::Role::kSecond &&
            instance.send(vylo::host::kForwardInstallUrl, bytes) == vylo::platform::SingleInstance::Answer::kTaken;
  });
  second.join();
  delete[] bytes;
  return taken ? 1 : 0;
}
