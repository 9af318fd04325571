/*
 * Loads the files of one directory into memory as raw bytes, without looking at their contents.
 * The names are collected and sorted first, then each file is read whole. Trouble with one file
 * drops that file alone, while a missing home or directory gives an empty list.
 */
#include "platform/root_certificates.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/home_dir.h"

namespace vylo::platform {

namespace {

constexpr off_t kMaxCertificateBytes = 1 << 20;  // far above any real root

bool readWhole(const std::string& path, std::vector<uint8_t>* out) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // The check is made on the open descriptor, so it applies to the very file that is read below.
  // The size is limited before the buffer is allocated.
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxCertificateBytes;
  if (ok) {
    out->resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (ok && done < out->size()) {
      ssize_t n = read(fd, out->data() + done, out->size() - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
      } else if (n == 0) {
        out->resize(done);  // cut short while we read: take what is there
        break;
      } else {
        ok = false;
      }
    }
  }
  close(fd);
  return ok;
}

}  // namespace

std::vector<RootCertificate> readRootCertificates() {
  std::vector<RootCertificate> roots;
  std::string home = homeDirectory();
  if (home.empty()) return roots;
  std::string directory = home + "/roots";
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return roots;
  std::vector<std::string> names;
  while (struct dirent* e = readdir(dir)) {
    if (e->d_name[0] != '.') names.emplace_back(e->d_name);
  }
  closedir(dir);
  // readdir() gives no fixed order; sorting makes the result the same on each run.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    RootCertificate root{"roots/" + name, {}};
    // Bytes read before a failure go away with the local root and never reach the caller.
    if (readWhole(directory + "/" + name, &root.der)) roots.push_back(std::move(root));
  }
  return roots;
}

}  // namespace vylo::platform
