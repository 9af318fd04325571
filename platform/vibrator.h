// The handset's vibrator as a platform device: it only records whether it
// runs, and when it was switched, so that tests can watch it; an observer
// (the X11 window's title) is told of each change.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace vylo::platform {

struct VibratorSwitch {
  bool on;
  int64_t atMillis;  // monotonic clock
};

class Vibrator {
 public:
  // Switches the motor; a switch to the state it already has is recorded too.
  static void set(bool on);
  static bool on();
  // Every switch since the last clear, oldest first.
  static std::vector<VibratorSwitch> history();
  static void clearHistory();
  // Called on the switching thread after each change of state; null removes it.
  static void setObserver(std::function<void(bool on)> observer);
};

}  // namespace vylo::platform
