// Natives of com.vylo.ams.HostFileReader: a user-given "file:///" URL names a
// file of the host, outside the runtime's home. Only regular files are read,
// never written; each call opens and closes the file, so nothing stays open.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "generated/rom_layout.h"
#include "vm/host_text.h"
#include "layout/object_layout.h"

using namespace vylo;

namespace {

// The path in UTF-8, or "" when it is null, empty or holds a zero.
std::string hostPath(const StringObject* s) {
  if (s == nullptr || s->count <= 0) return "";
  const uint16_t* chars = stringChars(s);
  for (int32_t i = 0; i < s->count; i++) {
    if (chars[i] == 0) return "";
  }
  int32_t size = Vylo_utf16ToUtf8(chars, s->count, nullptr, 0);
  if (size <= 0) return "";
  std::string text(static_cast<size_t>(size), '\0');
  if (Vylo_utf16ToUtf8(chars, s->count, &text[0], size) < 0) return "";
  text.resize(size - 1);
  return text;
}

}  // namespace

extern "C" {

// The size of a regular file, or -1 (missing, a directory, a device, too large).
int32_t vylo_native_HostFileReader_size(StringObject* path) {
  std::string p = hostPath(path);
  struct stat st;
  if (p.empty() || stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > INT32_MAX) return -1;
  return static_cast<int32_t>(st.st_size);
}

// Up to count bytes from position into buffer[offset...]: the count read,
// 0 at the end, -1 on any failure.
int32_t vylo_native_HostFileReader_read(StringObject* path, int32_t position, ArrayObject* buffer, int32_t offset,
                                        int32_t count) {
  if (buffer == nullptr || position < 0 || offset < 0 || count < 0 || offset > buffer->length - count) return -1;
  std::string p = hostPath(path);
  if (p.empty()) return -1;
  int fd = open(p.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  ssize_t n = -1;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    n = pread(fd, arrayData<uint8_t>(buffer) + offset, static_cast<size_t>(count), position);
  }
  close(fd);
  return n < 0 ? -1 : static_cast<int32_t>(n);
}

}  // extern "C"
