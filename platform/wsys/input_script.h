// The headless front end's input script: one command a line, played in
// order by the front end's thread into the installed InputSink.
//   key NAME           press and release (NAME below)
//   keydown NAME       press (again: an auto-repeat)
//   keyup NAME         release
//   char C             one character without a key of its own (UTF-8, one code point below U+10000)
//   pen down|move|up X Y   framebuffer coordinates
//   rotate DEGREES     0, 90, 180 or 270
//   wait MS            sleep
//   idle               wait until the system is idle: no input, message,
//                      send or repaint pending in any window queue, the VM
//                      asleep until an event comes (every Java thread, the
//                      display's among them, waiting without a time-out) and
//                      no native call under way. It fails after
//                      VYLO_IDLE_TIMEOUT_MS, saying what was busy. An
//                      application that never goes idle (a running Timer, an
//                      animation, a Gauge that keeps running) needs "wait MS"
//                      instead, long enough for what it waits for
//   shot FILE.png      write the screen as PNG (relative to the working directory)
//   close              the user closed the window
//   runlevel 0|1|3     the host's run level, set as the main window sets it
//                      when deactivated (1) or activated (3), or as an exit
//                      request does (0)
//   sysevent CODE      posts the system event 0x39 (show the task manager),
//                      0x1039 (switch to the background) or 0x2039 (return)
// Key names: left right up down select(Return) soft1(F1) soft2(F2) call(F3)
// end(F4) back 0-9 a-z(the letter keys 'A'-'Z') star pound shift
// action(the pad's centre). Blank lines and lines starting with '#' are
// skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wsys/input.h"

namespace vylo::wsys {

enum class ScriptOp { kKey, kKeyDown, kKeyUp, kChar, kPen, kRotate, kWait, kIdle, kShot, kClose, kRunLevel, kSystemEvent };

struct ScriptCommand {
  ScriptOp op = ScriptOp::kIdle;
  int32_t line = 0;
  int32_t value = 0;  // virtual key, character, degrees, milliseconds, run level or event code
  PenAction pen = PenAction::kDown;
  int32_t x = 0;
  int32_t y = 0;
  std::string path;  // shot
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::string error;  // "line N: ..." for the first bad line; empty when all were read
};

ParsedScript parseInputScript(const std::string& text);

// The virtual key of a script key name; false for an unknown name.
bool scriptKeyByName(const std::string& name, int32_t* virtualKey);

}  // namespace vylo::wsys
