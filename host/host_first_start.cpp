/*
 * Chooses the arguments the process starts with. A start without arguments on a home not yet set
 * up makes sure the preinstall folder is there, filling it with the demo suite when it is absent,
 * and swaps in the preinstall command. Otherwise, or when the folder cannot be had, the process's
 * own arguments stand.
 */
#include "host/host_first_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/host_command_line.h"
#include "host/host_properties.h"
#include "platform/home_dir.h"

namespace vylo::host {

namespace {

constexpr int kKindFile = 1;
constexpr int kKindDirectory = 2;

// mkdir -p, every folder it makes with mode 0700.
bool makeFolders(const std::string& path) {
  size_t slash = 0;
  do {
    // Searching from one past the last slash keeps a leading slash from yielding an empty prefix:
    // /a/b makes /a, then /a/b.
    slash = path.find('/', slash + 1);
    std::string prefix = path.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
  } while (slash != std::string::npos);
  // mkdir answers EEXIST for a plain file as well, so the final path is checked once more.
  if (platform::pathKind(path) == kKindDirectory) return true;
  errno = ENOTDIR;
  return false;
}

bool writeAll(int fd, const unsigned char* bytes, size_t size) {
  while (size > 0) {
    ssize_t done = write(fd, bytes, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes += done;
    size -= static_cast<size_t>(done);
  }
  return true;
}

// A reader of the folder never sees a partly written file under its name.
bool writeFileSafely(const std::string& path, const unsigned char* bytes, size_t size) {
  // The temporary file lies in the same folder because rename works only within one file system.
  std::string temporary = path + ".part";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool written = writeAll(fd, bytes, size) && fsync(fd) == 0;
  // close and unlink may overwrite errno, which writeDemoSuite prints, so the first failure is
  // kept.
  int failure = errno;
  if (close(fd) != 0 && written) {
    written = false;
    failure = errno;
  }
  if (written && rename(temporary.c_str(), path.c_str()) == 0) return true;
  if (written) failure = errno;
  unlink(temporary.c_str());
  errno = failure;
  return false;
}

}  // namespace

// Either one missing is enough. The marker may be of any kind, but the registry must be a plain
// file.
bool isFirstStart() {
  std::string base = baseDirSetting();
  return platform::pathKind(platform::devicePath(base + kPreinstallMarker)) == -1 ||
         platform::pathKind(platform::devicePath(base + kRegistryFile)) != kKindFile;
}

bool writeDemoSuite(const std::string& folder) {
  bool existed = platform::pathKind(folder) == kKindDirectory;
  std::string jar = folder + "/Demo.jar";
  std::string jad = folder + "/Demo.jad";
  // The archive first: a descriptor never lies in the folder without it.
  bool jarWritten = makeFolders(folder) && writeFileSafely(jar, kDemoJar, kDemoJarSize);
  if (jarWritten && writeFileSafely(jad, kDemoJad, kDemoJadSize)) return true;
  std::fprintf(stderr, "vylo: cannot write the demo suite to \"%s\": %s\n", folder.c_str(), std::strerror(errno));
  if (jarWritten) unlink(jar.c_str());
  if (!existed) rmdir(folder.c_str());  // the next first start tries again
  return false;
}

std::vector<std::string> startArguments(int argc, const char* const* argv) {
  // Without a home the device paths would name the host's own folders.
  if (argc > 1 || platform::fileRootDirectory().empty() || !isFirstStart()) return argumentsOfProcess(argc, argv);
  std::string folder = platform::devicePath(kPreinstallFolder);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  int kind = platform::pathKind(folder);
  // Only an absent folder gets the demo; an existing one is used as it is, and a plain file in its
  // place leads to the ordinary arguments.
  if (kind == -1 && writeDemoSuite(folder)) kind = kKindDirectory;
  if (kind != kKindDirectory) return argumentsOfProcess(argc, argv);
  return wince_commandLineToArgv(kPreinstallCommand);
}

}  // namespace vylo::host
