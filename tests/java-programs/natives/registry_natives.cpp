// Natives of the registry's test programs: a host property changed while
// the VM runs, and the process ended on the spot as a power cut would.
#include <signal.h>
#include <unistd.h>

#include <cstdint>

#include "host/host_properties.h"
#include "vm/upcalls.h"

extern "C" {

void vylo_test_AmsStorageCases_setHostProperty(vylo::StringObject* key, vylo::StringObject* value) {
  char k[128], v[256];
  if (key == nullptr || value == nullptr || Vylo_StringToUTF8(key, k, sizeof k) < 0 ||
      Vylo_StringToUTF8(value, v, sizeof v) < 0) {
    return;
  }
  OPL_os_setProperty(k, v);
}

void vylo_test_RegistryRuns_killProcess() { kill(getpid(), SIGKILL); }

}  // extern "C"
