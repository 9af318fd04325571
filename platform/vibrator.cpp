#include "platform/vibrator.h"

#include <mutex>

#include "platform/clock.h"

namespace vylo::platform {

namespace {

std::mutex lock;
bool running = false;
std::vector<VibratorSwitch> switches;
std::function<void(bool)> watcher;

}  // namespace

void Vibrator::set(bool on) {
  std::function<void(bool)> tell;
  {
    std::lock_guard<std::mutex> held(lock);
    if (running != on) tell = watcher;
    running = on;
    switches.push_back(VibratorSwitch{on, monotonicMicros() / 1000});
  }
  if (tell) tell(on);
}

bool Vibrator::on() {
  std::lock_guard<std::mutex> held(lock);
  return running;
}

std::vector<VibratorSwitch> Vibrator::history() {
  std::lock_guard<std::mutex> held(lock);
  return switches;
}

void Vibrator::clearHistory() {
  std::lock_guard<std::mutex> held(lock);
  switches.clear();
}

void Vibrator::setObserver(std::function<void(bool on)> observer) {
  std::lock_guard<std::mutex> held(lock);
  watcher = std::move(observer);
}

}  // namespace vylo::platform
