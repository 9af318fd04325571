/*
 * Runs parsed commands one at a time on the calling thread. play checks the stop flag and hands
 * each command to run, which turns it into a sink call, a sleep, a poll, a screenshot or a host
 * action; the first non-empty string run returns ends the script with the command's line number
 * put before it. Host actions are looked up when a command needs them, from the player's own hooks
 * first, then from a process-wide slot with its own lock. lock_ guards the stop flag and wake_
 * cuts a sleep short; nothing clears the flag, so a stopped player stays stopped.
 */
#include "platform/wsys/input_script_player.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/wsys/headless_idle.h"
#include "platform/wsys/png_writer.h"

namespace vylo::wsys {

namespace {

constexpr int32_t kIdlePollMs = 5;

std::mutex hostActionsLock;
// The caller must hold hostActionsLock, since the reference leads straight to the shared slot.
ScriptHostActions& installedHostActions() {
  static auto* actions = new ScriptHostActions();  // the front end's thread may outlive static destruction
  return *actions;
}

std::string saveShot(const std::string& path) {
  if (wsys_saveScreenPNG(path.c_str())) return "";
  return std::string("cannot write ") + path + ": " + std::strerror(errno);
}

}  // namespace

void setScriptHostActions(ScriptHostActions actions) {
  std::lock_guard<std::mutex> hold(hostActionsLock);
  installedHostActions() = std::move(actions);
}

InputScriptPlayer::InputScriptPlayer(ScriptPlayerHooks hooks) : hooks_(std::move(hooks)) {
  if (!hooks_.idle) hooks_.idle = [](std::string* busy) { return systemIdle(busy); };
  if (!hooks_.shot) hooks_.shot = saveShot;
}

// Fills each action separately, so hooks may supply one and leave the other to the installed set.
// It returns a copy, which lets run call the action after the lock is released; an action may then
// install new ones without a deadlock.
ScriptHostActions InputScriptPlayer::hostActions() {
  ScriptHostActions actions = hooks_.host;
  std::lock_guard<std::mutex> hold(hostActionsLock);
  if (!actions.setRunLevel) actions.setRunLevel = installedHostActions().setRunLevel;
  if (!actions.postSystemEvent) actions.postSystemEvent = installedHostActions().postSystemEvent;
  return actions;
}

void InputScriptPlayer::stop() {
  std::lock_guard<std::mutex> hold(lock_);
  stopped_ = true;
  wake_.notify_all();
}

bool InputScriptPlayer::stopped() {
  std::lock_guard<std::mutex> hold(lock_);
  return stopped_;
}

// The predicate is tested before sleeping and after each wake-up, so a spurious wake-up does not
// shorten the wait and an earlier stop ends it at once.
bool InputScriptPlayer::pause(int32_t milliseconds) {
  std::unique_lock<std::mutex> hold(lock_);
  // steady_clock: the monotonic clock, blind to changes of the wall clock.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  return !wake_.wait_until(hold, until, [this] { return stopped_; });
}

std::string InputScriptPlayer::play(const std::vector<ScriptCommand>& commands) {
  for (const ScriptCommand& command : commands) {
    // A stop noticed here comes back without a line number; one that cuts a sleep short goes
    // through run and gets one.
    if (stopped()) return "stopped";
    const std::string problem = run(command);
    if (!problem.empty()) return "line " + std::to_string(command.line) + ": " + problem;
  }
  return "";
}

std::string InputScriptPlayer::run(const ScriptCommand& c) {
  InputSink* sink = inputSink();  // none installed: input is dropped, as by a front end
  switch (c.op) {
    case ScriptOp::kKey:
      if (sink != nullptr) sink->key(c.value, true);
      if (sink != nullptr) sink->key(c.value, false);
      return "";
    case ScriptOp::kKeyDown:
    case ScriptOp::kKeyUp:
      if (sink != nullptr) sink->key(c.value, c.op == ScriptOp::kKeyDown);
      return "";
    case ScriptOp::kChar:
      if (sink != nullptr) sink->character(static_cast<uint16_t>(c.value));
      return "";
    case ScriptOp::kPen:
      if (sink != nullptr) sink->pen(c.pen, c.x, c.y);
      return "";
    case ScriptOp::kRotate:
      if (sink != nullptr) sink->rotate(c.value);
      return "";
    case ScriptOp::kClose:
      if (sink != nullptr) sink->close();
      return "";
    case ScriptOp::kRunLevel: {
      const ScriptHostActions host = hostActions();
      if (!host.setRunLevel) return "runlevel: no host runs to take it";
      host.setRunLevel(c.value);
      return "";
    }
    case ScriptOp::kSystemEvent: {
      const ScriptHostActions host = hostActions();
      if (!host.postSystemEvent) return "sysevent: no host runs to take it";
      host.postSystemEvent(c.value);
      return "";
    }
    case ScriptOp::kWait:
      return pause(c.value) ? "" : "stopped";
    case ScriptOp::kShot:
      return hooks_.shot(c.path);
    case ScriptOp::kIdle: {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(hooks_.idleTimeoutMs);
      std::string busy;
      while (!hooks_.idle(&busy)) {
        // The deadline is checked only after a failed probe, so even a time-out of 0 probes once.
        if (std::chrono::steady_clock::now() >= deadline) {
          return "idle: still busy after " + std::to_string(hooks_.idleTimeoutMs) + " ms: " +
                 (busy.empty() ? std::string("something runs") : busy) +
                 ". An application that never goes idle (a running Timer or animation) needs \"wait MILLISECONDS\" "
                 "instead";
        }
        // Cleared so that a time-out message names only what the latest probe found.
        busy.clear();
        if (!pause(kIdlePollMs)) return "stopped";
      }
      return "";
    }
  }
  return "";
}

}  // namespace vylo::wsys
