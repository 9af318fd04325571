#include "platform/os_random.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vylo::platform {
namespace {

// Through syscall: the C library of older devices may lack the wrapper.
bool fromGetrandom(uint8_t* out, size_t length, bool* missing) {
#ifdef SYS_getrandom
  size_t done = 0;
  while (done < length) {
    long n = syscall(SYS_getrandom, out + done, length - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      *missing = errno == ENOSYS;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
#else
  (void)out;
  (void)length;
  *missing = true;
  return false;
#endif
}

bool fromDevice(uint8_t* out, size_t length) {
  int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < length) {
    ssize_t n = read(fd, out + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  return done == length;
}

}  // namespace

bool osRandomBytes(uint8_t* out, size_t length) {
  if (const char* source = std::getenv("VYLO_RANDOM_SOURCE"); source != nullptr && std::strcmp(source, "none") == 0) {
    return false;
  }
  bool missing = false;
  if (fromGetrandom(out, length, &missing)) return true;
  return missing && fromDevice(out, length);
}

}  // namespace vylo::platform
