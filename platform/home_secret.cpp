#include "platform/home_secret.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/home_dir.h"
#include "platform/os_random.h"

namespace vylo::platform {
namespace {

// 1 read, 0 missing, -1 present but not a secret of ours.
int readSecret(const std::string& path, uint8_t* out, size_t length) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? 0 : -1;
  struct stat st;
  bool ours = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) == 0 && st.st_uid == getuid() &&
              st.st_size == static_cast<off_t>(length);
  size_t done = 0;
  while (ours && done < length) {
    ssize_t n = read(fd, out + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  return ours && done == length ? 1 : -1;
}

// A new secret written beside the path, then linked to it: of two runs
// making one at once, the first link wins and both read that one.
bool makeSecret(const std::string& path, size_t length) {
  uint8_t fresh[64];
  if (length > sizeof fresh || !osRandomBytes(fresh, length)) return false;
  std::string temp = path + ".new" + std::to_string(getpid());
  unlink(temp.c_str());
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  bool written = fd >= 0;
  size_t done = 0;
  while (written && done < length) {
    ssize_t n = write(fd, fresh + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) written = false;
    else done += static_cast<size_t>(n);
  }
  std::memset(fresh, 0, sizeof fresh);
  if (fd >= 0) written = fsync(fd) == 0 && close(fd) == 0 && written;
  bool linked = written && (link(temp.c_str(), path.c_str()) == 0 || errno == EEXIST);
  unlink(temp.c_str());
  return linked;
}

}  // namespace

bool homeSecret(const char* name, uint8_t* out, size_t length) {
  std::string home = homeDirectory();
  if (home.empty()) return false;
  std::string path = home + "/" + name;
  for (int attempt = 0; attempt < 2; attempt++) {
    int found = readSecret(path, out, length);
    if (found == 1) return true;
    if (found < 0 && unlink(path.c_str()) != 0 && errno != ENOENT) return false;
    if (!makeSecret(path, length)) return false;
  }
  return false;
}

}  // namespace vylo::platform
