// Display settings from the environment, read once at start-up:
//   VYLO_SCREEN=WIDTHxHEIGHT   screen size, 240x320 unless set (480x640 for the large bars)
//   VYLO_SCALE=N               the X11 window's pixels per screen pixel, 1..8, 2 unless set
//   VYLO_HEADLESS=1            no window even when DISPLAY is set (0 or unset: a window when DISPLAY is set)
//   VYLO_INPUT_SCRIPT=PATH     input script the headless front end plays (input_script.h)
//   VYLO_IDLE_TIMEOUT_MS=N     how long the script's "idle" waits before it fails, 10000 unless set
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vylo::wsys {

struct DisplaySettings {
  int32_t width = 240;
  int32_t height = 320;
  int32_t scale = 2;
  bool headless = false;  // true: headless even with DISPLAY set
  std::string inputScript;
  int32_t idleTimeoutMs = 10000;
};

// Reads the settings through lookup (getenv unless given). A bad value
// leaves its default and is described in *error ("VYLO_SCALE: ...").
DisplaySettings displaySettingsFromEnvironment(std::string* error,
                                               const std::function<const char*(const char*)>& lookup = nullptr);

// Whether to run headless: asked for, or no DISPLAY.
bool useHeadless(const DisplaySettings& settings, const char* display);

}  // namespace vylo::wsys
