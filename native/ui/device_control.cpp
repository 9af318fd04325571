#include "native/ui/device_control.h"

#include <thread>

#include "platform/event.h"
#include "platform/vibrator.h"
#include "vm/upcalls.h"

namespace {

constexpr int32_t kVibrator = 1;
constexpr int32_t kBacklight = 6;
constexpr int32_t kNoFunction = 8;
constexpr int32_t kIllegalArgument = 17;

// The settings record of the handset's notification-LED driver; LED 1 is the motor.
struct LedSettings {
  int32_t led, state, totalCycleTime, onTime, offTime, metaCycleOn, metaCycleOff;
};
static_assert(sizeof(LedSettings) == 28, "seven words");

// The driver's set-device call, on the platform's vibrator.
bool ledSetDevice(const LedSettings& settings) {
  if (settings.led != 1) return false;
  vylo::platform::Vibrator::set(settings.state == 1);
  return true;
}

// Only the VM thread touches these (the natives are synchronized on their class).
vylo::platform::Event* vibrateEvent = nullptr;
std::thread* vibrationThread = nullptr;

void vibrateThread(vylo::platform::Event* event, int32_t n) {
  event->wait(n < 0 ? vylo::platform::Event::kInfinite : n);
  OPL_dev_vibratorOff();
}

}  // namespace

int32_t OPL_dev_setState(int32_t id, int32_t on) {
  if (id == kVibrator) {
    OPL_dev_vibrate(on == 1 ? -1 : 0);
  } else if (id != kBacklight) {
    Vylo_ThrowByKind(kIllegalArgument);
  }
  return 1;
}

int32_t OPL_dev_setStateFor(int32_t id, int32_t ms) {
  if (id == kVibrator) {
    if (ms > 0) OPL_dev_vibrate(ms);
  } else if (id != kBacklight && id != kNoFunction) {
    Vylo_ThrowByKind(kIllegalArgument);
  }
  return 1;
}

int32_t OPL_dev_getInfo(int32_t) { Vylo_ThrowByKind(kIllegalArgument); }

int32_t OPL_dev_isSupported(int32_t id) { return id == kVibrator ? 1 : 0; }

void OPL_dev_vibrate(int32_t n) {
  OPL_dev_stopVibration();
  if (n != 0) OPL_dev_startVibration(n);
}

int32_t OPL_dev_startVibration(int32_t n) {
  if (!ledSetDevice(LedSettings{1, 1, 0, n, 0, 1, 0})) return 0;
  vibrateEvent = new vylo::platform::Event(true, false);  // "Vibrate Event", auto-reset
  vibrationThread = new std::thread(vibrateThread, vibrateEvent, n);
  return 1;
}

void OPL_dev_vibratorOff() { ledSetDevice(LedSettings{1, 0, 0, 0, 0, 0, 0}); }

void OPL_dev_stopVibration() {
  if (vibrationThread == nullptr) {
    OPL_dev_vibratorOff();
    return;
  }
  vibrateEvent->set();
  vibrationThread->join();
  delete vibrationThread;
  delete vibrateEvent;
  vibrationThread = nullptr;
  vibrateEvent = nullptr;
}

int32_t OPL_dev_vibrationThreadRunning() { return vibrationThread != nullptr ? 1 : 0; }
