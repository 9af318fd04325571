#include "platform/home_dir.h"

#include <sys/stat.h>
#include <sys/sysinfo.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace vylo::platform {

std::string homeDirectory() {
  std::string home;
  if (const char* own = std::getenv("VYLO_HOME"); own != nullptr && *own != '\0') {
    home = own;
  } else if (const char* user = std::getenv("HOME"); user != nullptr && *user != '\0') {
    home = std::string(user) + "/.vylo";
  } else {
    return "";
  }
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  if (mkdir(home.c_str(), 0700) != 0 && errno != EEXIST) return "";
  return home;
}

std::string fileRootDirectory() {
  std::string home = homeDirectory();
  if (home.empty()) return "";
  std::string root = home + "/files";
  if (mkdir(root.c_str(), 0700) != 0 && errno != EEXIST) return "";
  return root;
}

std::string devicePath(const std::string& path) {
  std::string out = fileRootDirectory();
  size_t i = 0;
  while (i < path.size() && (path[i] == '\\' || path[i] == '/')) i++;
  out += '/';
  for (; i < path.size(); i++) out += path[i] == '\\' ? '/' : path[i];
  return out;
}

int32_t pathKind(const std::string& hostPath) {
  struct stat st;
  if (stat(hostPath.c_str(), &st) != 0) return -1;
  return S_ISDIR(st.st_mode) ? 2 : 1;
}

// /proc/meminfo first: it counts in kB, room enough. sysinfo's counts are
// 32-bit words in this 32-bit program, and an emulator on a host with more
// than 4 GB free hands them on cut to their low 32 bits.
uint64_t freePhysicalMemory() {
  if (std::FILE* file = std::fopen("/proc/meminfo", "r")) {
    char line[128];
    unsigned long long kilobytes = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, file) != nullptr) {
      found = std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1;
    }
    std::fclose(file);
    if (found) return static_cast<uint64_t>(kilobytes) * 1024;
  }
  struct sysinfo info;
  if (sysinfo(&info) != 0) return 0;
  return (static_cast<uint64_t>(info.freeram) + info.bufferram) * info.mem_unit;
}

}  // namespace vylo::platform
