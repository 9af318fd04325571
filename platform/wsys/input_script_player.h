// Plays a parsed input script into the installed InputSink, on the calling
// thread (the headless front end's). Waits sleep on the monotonic clock;
// "idle" polls a probe until it reports idle or a time-out passes, then
// fails saying what was still busy (an application that never goes idle
// needs "wait"). The run
// level and system event lines go past the window system to the host,
// through the actions the host installs (this layer cannot call it).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/wsys/input_script.h"

namespace vylo::wsys {

// What the host does for "runlevel" and "sysevent".
struct ScriptHostActions {
  std::function<void(int32_t level)> setRunLevel;
  std::function<void(int32_t code)> postSystemEvent;
};

// Installed once the host can take them (before the front end starts);
// empty actions remove them.
void setScriptHostActions(ScriptHostActions actions);

struct ScriptPlayerHooks {
  // True when idle, else false with what is busy; systemIdle unless set.
  std::function<bool(std::string* busy)> idle;
  int32_t idleTimeoutMs = 10000;
  // Writes a shot; returns "" or why it failed. wsys_saveScreenPNG unless set.
  std::function<std::string(const std::string& path)> shot;
  // The installed ScriptHostActions unless set; a line finding neither fails.
  ScriptHostActions host;
};

class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(ScriptPlayerHooks hooks);

  // "" when every command ran, else "line N: ..." of the one that failed.
  std::string play(const std::vector<ScriptCommand>& commands);

  // From another thread: play returns "stopped" at its next step.
  void stop();

 private:
  // Sleeps; false when stopped meanwhile.
  bool pause(int32_t milliseconds);
  bool stopped();
  std::string run(const ScriptCommand& command);
  // The hooks' actions, else the installed ones.
  ScriptHostActions hostActions();

  ScriptPlayerHooks hooks_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool stopped_ = false;
};

}  // namespace vylo::wsys
