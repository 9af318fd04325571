#include "host/host_main.h"

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "host/host_command_line.h"
#include "host/host_first_start.h"
#include "host/host_forward.h"
#include "host/host_locale.h"
#include "host/host_loop.h"
#include "host/host_neighbours.h"
#include "host/host_options.h"
#include "host/host_properties.h"
#include "host/host_stop_signals.h"
#include "platform/event.h"
#include "platform/home_dir.h"
#include "platform/single_instance.h"
#include "vm/exit_status.h"

namespace vylo::host {

namespace {

constexpr size_t kVmThreadStack = 2 * 1024 * 1024;

struct HostArguments {
  int32_t argc;
  const char* const* argv;
};

// Set once before the VM thread starts, read by it.
std::atomic<bool> testRunnerBuilt{false};

// The status word of the process (exit_status::ofRun), set by the manager.
std::atomic<int32_t> statusWord{exit_status::kNoWord};

std::mutex forwardedLock;
std::string forwardedUrl;
bool forwardedWaiting = false;

// The answer the later start gets: true only when the request was taken.
bool receiveForwarded(uint32_t kind, const std::string& payload, void*) {
  if (kind != kForwardInstallUrl && kind != kForwardActivate) return false;
  // The form window takes it when there is one; without it an install URL
  // goes to the manager's channel all the same, which keeps it until it opens.
  int32_t byWindow = OPL_ui_forwardRequest(kind, payload.data(), static_cast<uint32_t>(payload.size()));
  if (byWindow >= 0) return byWindow == 1;
  if (kind == kForwardInstallUrl) return OPL_ams_postInstallRequest(payload.c_str()) == 1;
  OPL_os_wakeVM();  // no window to raise: the running instance is all there is
  return true;
}

void* OPL_os_vmThreadMain(void* parameter) {
  const auto* record = static_cast<const HostArguments*>(parameter);
  reserveHeapRegion();  // the region of every run; a VM start that finds none stops
  OPL_os_initFileRoots();
  OPL_os_runVM(record->argc, record->argv);
  OPL_os_freeFileRoots();
  platform::Event::named("vyloclose", true, false)->set();
  return nullptr;
}

bool OPL_os_startVMThread(HostArguments* record) {
  setHeapSizeSetting(kDefaultHeapSetting);  // the option only sizes the memory check
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kVmThreadStack);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  bool started = pthread_create(&thread, &attributes, OPL_os_vmThreadMain, record) == 0;
  pthread_attr_destroy(&attributes);
  return started;
}

}  // namespace

HostStart defaultStart(const VmRunHooks& vm) {
  return {&vm, platform::freePhysicalMemory, platform::homeDirectory()};
}

bool enoughMemory(uint64_t available, int32_t setting) {
  int64_t need = static_cast<int64_t>(setting) + kMemoryMargin;
  int32_t avail = available > INT32_MAX ? INT32_MAX : static_cast<int32_t>(available);
  if (avail > need) return true;
  std::printf("Memory not enough : avil %d, need %d\n", avail, static_cast<int32_t>(need));
  std::fflush(stdout);
  return false;
}

void keepForwardedInstall(const std::string& url) {
  {
    std::lock_guard<std::mutex> guard(forwardedLock);
    forwardedUrl = url;
    forwardedWaiting = true;
  }
  OPL_os_wakeVM();  // a step about to open the channel looks again
}

bool takeForwardedInstall(std::string& url) {
  std::lock_guard<std::mutex> guard(forwardedLock);
  if (!forwardedWaiting) return false;
  url = forwardedUrl;
  forwardedWaiting = false;
  return true;
}

int OPL_os_main(std::vector<std::string> args, const HostStart& start) {
  statusWord.store(exit_status::kNoWord, std::memory_order_release);
  createWakeupEvent();
  platform::SingleInstance instance(start.home);
  platform::SingleInstance::Role role = instance.acquire();
  if (role == platform::SingleInstance::Role::kFailed) {
    std::fprintf(stderr, "vylo: cannot take the instance lock in \"%s\"\n", start.home.c_str());
    return exit_status::kStartFailed;
  }
  if (role == platform::SingleInstance::Role::kUnreachable) {
    std::fprintf(stderr, "vylo: another instance holds \"%s\" but does not answer\n", instance.lockPath().c_str());
    return exit_status::kFirstUnreachable;
  }

  if (role == platform::SingleInstance::Role::kSecond) return forwardToFirst(instance, args);
  for (size_t i = 1; i + 1 < args.size(); i++) {
    if (args[i] == "-ginstall") {
      args[i + 1] = installUrl(args[i + 1]);
      break;
    }
  }
  if (!instance.listen(receiveForwarded, nullptr)) {
    std::fprintf(stderr, "vylo: cannot listen on \"%s\"; requests of later starts are lost\n",
                 instance.socketPath().c_str());
  }

  int32_t setting = kDefaultHeapSetting;
  // The module sets the locale's encoding; a -D option given here must win
  // over it, also when the form window's texts load it at once.
  OPL_res_loadLanguageModule();
  std::vector<std::string> kept = OPL_os_parseArguments(args, setting);
  setHeapSizeSetting(setting);
  if (!enoughMemory(start.freePhysicalMemory(), setting)) return exit_status::kMemoryShort;

  std::vector<const char*> argv;
  for (const std::string& arg : kept) argv.push_back(arg.c_str());
  HostArguments record = {static_cast<int32_t>(argv.size()), argv.data()};
  platform::Event* close = platform::Event::named("vyloclose", true, false);
  useVmHooks(start.vm);
  stopSignalsEndTheRun();
  if (!OPL_os_startVMThread(&record)) {
    std::fprintf(stderr, "vylo: cannot start the VM thread\n");
    return exit_status::kStartFailed;
  }
  close->wait(platform::Event::kInfinite);
  return exit_status::ofRun(lastEndReason(), statusWord.load(std::memory_order_acquire));
}

int WinMain(int argc, const char* const* argv, const HostStart& start) {
  testRunnerBuilt.store(start.testRunner, std::memory_order_release);
  OPL_os_loadRegistryProperties();
  return OPL_os_main(startArguments(argc, argv), start);
}

}  // namespace vylo::host

void OPL_os_setExitStatus(int32_t status) { vylo::host::statusWord.store(status, std::memory_order_release); }

int32_t OPL_os_testRunnerBuilt() { return vylo::host::testRunnerBuilt.load(std::memory_order_acquire) ? 1 : 0; }
