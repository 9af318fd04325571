// The device natives: the vibrator (device 1) switched through the platform's
// vibrator, timed by a vibration thread that waits on the "Vibrate Event";
// the backlight (6) accepted without effect; every other device refused.
#pragma once

#include <cstdint>

extern "C" {
// Raise IllegalArgumentException for the devices they do not take; 1 otherwise.
int32_t OPL_dev_setState(int32_t id, int32_t on);
int32_t OPL_dev_setStateFor(int32_t id, int32_t ms);
// Always IllegalArgumentException: no device information here.
int32_t OPL_dev_getInfo(int32_t id);
int32_t OPL_dev_isSupported(int32_t id);
// Stops a running vibration, then starts one of n ms (-1: until stopped) unless n is 0.
void OPL_dev_vibrate(int32_t n);
int32_t OPL_dev_startVibration(int32_t n);
void OPL_dev_stopVibration();
void OPL_dev_vibratorOff();
// True while the vibration thread exists.
int32_t OPL_dev_vibrationThreadRunning();
}
