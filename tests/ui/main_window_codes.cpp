// Runs the main window the way the runtime does (UI thread, front end) with
// no virtual machine, and prints every system event code it posts, in hex,
// one a line. Prints "window 0x..." first when the X11 front end shows it.
// Ends when the main window is destroyed (its exit request, code -1, is
// printed as "exit").
#include <cstdio>

#include "host/host_loop.h"
#include "native/ui/main_window.h"
#include "platform/event.h"
#include "platform/wsys/front_end.h"

namespace {

vylo::platform::Event ended(false, false);

void printCode(int32_t code) {
  if (code == -1) {
    std::printf("exit\n");
    std::fflush(stdout);
    ended.set();
    return;
  }
  std::printf("0x%08x\n", static_cast<unsigned>(code));
  std::fflush(stdout);
}

}  // namespace

int main() {
  vylo::host::observePostedEvents(printCode);
  OPL_ui_start();
  if (uint32_t window = vylo::wsys::frontEndWindow()) {
    std::printf("window 0x%x\n", window);
    std::fflush(stdout);
  }
  ended.wait(vylo::platform::Event::kInfinite);
  OPL_ui_stop();
  return 0;
}
