// Natives of the ScreenAndDevices test program: what the platform's
// vibrator did, seen from Java.
#include <cstdint>

#include "platform/vibrator.h"

using vylo::platform::Vibrator;

extern "C" {

void vylo_test_ScreenAndDevices_clearVibrator() { Vibrator::clearHistory(); }

int32_t vylo_test_ScreenAndDevices_vibratorOn() { return Vibrator::on() ? 1 : 0; }

// Milliseconds from the last switch on to the switch off after it; -1 when
// the vibrator has not been switched on and then off since the last clear.
int32_t vylo_test_ScreenAndDevices_lastVibrationMillis() {
  const auto history = Vibrator::history();
  for (size_t i = history.size(); i-- > 0;) {
    if (!history[i].on) continue;
    if (i + 1 == history.size()) return -1;
    return static_cast<int32_t>(history[i + 1].atMillis - history[i].atMillis);
  }
  return -1;
}

}  // extern "C"
