// The test image's save points of pushlist.txt (native/ams/push_file.h):
// with VYLO_PUSH_SAVE_KILL=N the process kills itself (SIGKILL) at the Nth
// save point of its life, so a crash test can stop a save at any step.
#include <csignal>
#include <cstdint>
#include <cstdlib>

extern "C" void Vylo_pushSaveCheckpoint(int32_t) {
  static int32_t left = [] {
    const char* text = std::getenv("VYLO_PUSH_SAVE_KILL");
    return text != nullptr ? std::atoi(text) : 0;
  }();
  if (left > 0 && --left == 0) std::raise(SIGKILL);
}
