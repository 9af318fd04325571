// Plays a parsed input script into the installed InputSink, on the calling
// thread (the headless front end's). Waits sleep on the monotonic clock;
// "idle" polls a probe until it reports idle or a time-out passes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/wsys/input_script.h"

namespace vylo::wsys {

struct ScriptPlayerHooks {
  std::function<bool()> idle;  // systemIdle unless set
  int32_t idleTimeoutMs = 10000;
  // Writes a shot; returns "" or why it failed. wsys_saveScreenPNG unless set.
  std::function<std::string(const std::string& path)> shot;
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

  ScriptPlayerHooks hooks_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool stopped_ = false;
};

}  // namespace vylo::wsys
