// vylo-java-run: runs one VM run the way the host does, for the Java test
// programs until the host process lands. Options "-Dkey=value" form its
// property store; every other argument reaches the application manager.
//
//   vylo-java-run -Dcom.vylo.ams.Main.manager=Hello [arguments...]
//
// The process ends with the run's exit code.
#include <time.h>

#include <map>
#include <string>
#include <vector>

#include "vm/vm_start.h"

namespace {

std::map<std::string, std::string>& properties() {
  static std::map<std::string, std::string> all;
  return all;
}

bool lookup(const std::string& key, std::string* value) {
  auto it = properties().find(key);
  if (it == properties().end()) return false;
  *value = it->second;
  return true;
}

void sleepMillis(int32_t ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&t, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<const char*> arguments;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    size_t equals = a.find('=');
    if (a.rfind("-D", 0) == 0 && equals != std::string::npos) {
      properties()[a.substr(2, equals - 2)] = a.substr(equals + 1);
    } else {
      arguments.push_back(argv[i]);
    }
  }
  vylo::VM::setHostPropertyLookup(&lookup);
  vylo::VM::start(static_cast<int>(arguments.size()), arguments.data());
  for (;;) {
    int32_t r = vylo::VM::runForHost(100);
    if (r == -3) break;
    if (r > 0) sleepMillis(r < 100 ? r : 100);
  }
  int32_t code = vylo::VM::exitCode();
  vylo::VM::shutdown();
  return code;
}
