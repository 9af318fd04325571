// Process entry of the runtime.
#include <cstdio>
#include <cstring>

#include "host/host.h"
#include "host/host_stop_signals.h"

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "-help") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    // Only the options this build carries out: the test runner's are the test image's.
    std::printf(
        "usage: vylo [-heapsize <size>[K|M]] [-orientation 0|90|180|270] [-D<key>=<value>]\n"
#ifdef VYLO_TEST_RUNNER
        "            [-tck|-autotest|-tck1 <url>]\n"
#endif
        "            [-ginstall <url>] [manager options]\n"
        "A second start forwards \"-ginstall\" to the running instance and ends.\n");
    return 0;
  }
  vylo::host::watchStopSignals();  // first: every thread started later keeps the signals blocked
  vylo::host::HostStart start = vylo::host::defaultStart(vylo::host::vmRunHooks());
#ifdef VYLO_TEST_RUNNER
  start.testRunner = true;  // the test image; never the shipped runtime
#endif
  const int status = vylo::host::WinMain(argc, argv, start);
  vylo::host::endAsSignalled();
  return status;
}
