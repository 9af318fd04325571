// Starting the window system's front end. startFrontEnd installs the window
// input sink and the window system's idle probe, sizes the screen from the
// settings (environment, headless_settings.h), then shows the X11 window when
// DISPLAY is set and headless is not asked for; when X11 cannot start (one
// line on stderr) or is not wanted, the headless front end plays the input
// script, if any.
#pragma once

#include <cstdint>
#include <string>

#include "platform/wsys/headless_front_end.h"

namespace vylo::wsys {

// False, with *error, when the input script cannot be read or has a bad line.
// onEnd is called on the front end's thread when a script has ended; it
// must not stop the front end (stopping joins that thread).
bool startFrontEnd(HeadlessFrontEnd::ScriptEnd onEnd, std::string* error);
// Stops whichever front end runs (joins its thread) and removes the sink and probe.
void stopFrontEnd();
// The X11 window's id, 0 when headless.
uint32_t frontEndWindow();
// While the vibrator runs the X11 window's title says so; nothing headless.
void showVibration(bool on);

}  // namespace vylo::wsys
