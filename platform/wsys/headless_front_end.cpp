/*
 * Sizes the shared framebuffer and, when a script is set, parses the whole of it before playing it
 * on a thread of its own. stop() and waitForScript() both join that thread, and the join is what
 * lets them read result_ without a lock.
 */
#include "platform/wsys/headless_front_end.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

#include "platform/wsys/edit_control.h"
#include "platform/wsys/framebuffer.h"

namespace vylo::wsys {

HeadlessFrontEnd::~HeadlessFrontEnd() { stop(); }

// A thread whose script has ended still counts as joinable, so another start() is refused until
// stop() or waitForScript() has joined it.
bool HeadlessFrontEnd::start(const DisplaySettings& settings, ScriptEnd onEnd, std::string* error) {
  if (thread_.joinable()) {  // a second player would replace the running one's thread
    *error = "the headless front end is already playing a script";
    return false;
  }
  {
    Framebuffer& fb = Framebuffer::screen();
    std::lock_guard<std::mutex> hold(fb.lock());
    if (fb.width() != settings.width || fb.height() != settings.height) fb.resize(settings.width, settings.height);
  }
  setEditCaretBlinks(false);  // shots must not catch the caret half way through a blink
  if (settings.inputScript.empty()) return true;
  const std::string& path = settings.inputScript;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "input script " + path + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  ParsedScript script = parseInputScript(text.str());
  if (!script.error.empty()) {
    *error = "input script " + path + ": " + script.error;
    return false;
  }
  ScriptPlayerHooks hooks;
  hooks.idleTimeoutMs = settings.idleTimeoutMs;
  player_ = std::make_unique<InputScriptPlayer>(hooks);
  // The lambda holds its own copies of path and commands because start() returns before the script
  // ends. onEnd runs on this thread, so it must not call stop() or waitForScript(), which join it.
  thread_ = std::thread([this, path, commands = std::move(script.commands), onEnd = std::move(onEnd)] {
    const std::string problem = player_->play(commands);
    result_ = problem.empty() ? "" : "input script " + path + ": " + problem;
    if (onEnd) onEnd(result_);
  });
  return true;
}

std::string HeadlessFrontEnd::waitForScript() {
  if (thread_.joinable()) thread_.join();
  return result_;
}

void HeadlessFrontEnd::stop() {
  // The player is told first, or the join would wait for the whole script.
  if (player_) player_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace vylo::wsys
