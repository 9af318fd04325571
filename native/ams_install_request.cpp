// The application manager's install request, until the manager takes it:
// says on stderr what a later start asked to install and keeps it where the
// host's run loop looks for it.
#include <cstdio>
#include <string>

#include "host/host_main.h"

extern "C" void OPL_ams_postInstallRequest(const char* url) {
  if (url == nullptr) return;
  std::fprintf(stderr, "vylo: install request %s\n", url);
  vylo::host::keepForwardedInstall(url);
}
