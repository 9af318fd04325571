// The headless front end: no window; the screen lives only in the
// framebuffer (shots write it as PNG), and input comes from the input
// script, played on the front end's own thread into the installed sink.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/wsys/headless_settings.h"
#include "platform/wsys/input_script_player.h"

namespace vylo::wsys {

class HeadlessFrontEnd {
 public:
  // Called on the front end's thread when the script has ended: "" when
  // every line ran, else "input script PATH: line N: ...".
  using ScriptEnd = std::function<void(const std::string& error)>;

  HeadlessFrontEnd() = default;
  ~HeadlessFrontEnd();
  HeadlessFrontEnd(const HeadlessFrontEnd&) = delete;
  HeadlessFrontEnd& operator=(const HeadlessFrontEnd&) = delete;

  // Sizes the screen and starts playing settings.inputScript, if any. False,
  // with *error, when the script cannot be read or has a bad line (nothing runs then).
  bool start(const DisplaySettings& settings, ScriptEnd onEnd, std::string* error);

  // Stops the script at its next step and joins the thread.
  void stop();

  // Blocks until the script has ended; its error or "".
  std::string waitForScript();

 private:
  std::unique_ptr<InputScriptPlayer> player_;
  std::thread thread_;
  std::string result_;
};

}  // namespace vylo::wsys
