/*
 * Backs the handset calls with POSIX means: a child process for the browser, the window system for
 * the orientation, the registry file for the network value, and a line on stderr for phone calls.
 * The only state held here is the toggle flag.
 */
#include "host/host_device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/registry_file.h"
#include "platform/spawn_attributes.h"
#include "platform/wsys/input_dispatch.h"
#include "vm/host_text.h"

extern char** environ;

namespace {
std::atomic<int32_t> toggleFlag{0};

// Needs a zero-terminated string. The converter runs twice, first without a buffer to learn the
// size and then to fill it; that size takes in a closing zero byte, which pop_back drops.
std::string utf8Of(const uint16_t* chars) {
  int32_t count = 0;
  while (chars[count] != 0) count++;
  std::string out(static_cast<size_t>(Vylo_utf16ToUtf8(chars, count, nullptr, 0)), '\0');
  Vylo_utf16ToUtf8(chars, count, out.data(), static_cast<int32_t>(out.size()));
  out.pop_back();
  return out;
}
}  // namespace

int32_t wince_launchBrowser(const uint16_t* url) {
  const char* browser = std::getenv("VYLO_BROWSER");
  // An empty variable counts as unset, so no spawn is tried.
  bool configured = browser != nullptr && *browser != '\0';
  if (configured) {
    std::string target = url == nullptr ? std::string() : utf8Of(url);
    char* withUrl[] = {const_cast<char*>(browser), target.data(), nullptr};
    char* withoutUrl[] = {const_cast<char*>(browser), nullptr};
    pid_t pid;
    vylo::platform::UnblockedSpawnAttributes attributes;
    // The program is looked up along PATH, and the whole variable is its name: options written
    // after it are not split off.
    if (posix_spawnp(&pid, browser, nullptr, attributes.get(), url == nullptr ? withoutUrl : withUrl, environ) == 0) {
      // Nobody asks how the browser ended; reap it so it leaves no zombie.
      std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
      return 0;
    }
  }
  // The message box of the handset, as a line on stderr. A start without a
  // URL (the manager's browser command) has none.
  if (url != nullptr) std::fprintf(stderr, "Sorry: PIE Invoke error\n");
  return -1;
}

// The orientation is the window system's: a rotation turns the screen.
int32_t wince_getOrientation() { return vylo::wsys::wsysOrientation(); }

void wince_setOrientation(int32_t degrees) { vylo::wsys::applyOrientation(degrees); }

void wince_setToggleFlag(int32_t flag) { toggleFlag.store(flag); }
int32_t wince_getToggleFlag() { return toggleFlag.load(); }

// Leaves guid untouched unless the key already exists and DestNet is binary with exactly 16 bytes.
int32_t wince_getDestinationNetwork(uint8_t* guid) {
  vylo::platform::RegistryFile registry(vylo::platform::RegistryFile::defaultPath());
  if (registry.openKey(vylo::host::kNetworkKey, false) != vylo::platform::RegistryFile::Open::kExisted) return 0;
  const auto* value = registry.find("DestNet");
  if (value == nullptr || !value->binary || value->data.size() != 16) return 0;
  std::memcpy(guid, value->data.data(), 16);
  return 1;
}

int32_t wince_makePhoneCall(const uint16_t*) {
  std::fprintf(stderr, "vylo: no telephony on this platform\n");
  return -1;
}

void OPL_os_flushInstructionCache(void* address, int32_t length) {
  // The builtin wants an end address, not a length, hence start + length.
  char* start = static_cast<char*>(address);
  __builtin___clear_cache(start, start + length);
}

void Vylo_flushInstructionCache(void* address, int32_t length) { OPL_os_flushInstructionCache(address, length); }
