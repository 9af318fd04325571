/*
 * Each query or change reads the directory's list afresh, as nothing is kept in memory between
 * calls. A change edits that copy of the names and writes all of them back, so the file on disk is
 * the only state.
 */
#include "platform/hidden_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace vylo::platform {

namespace {

// The names of the list; a missing or unreadable list holds none.
std::vector<std::string> readNames(const std::string& path) {
  std::vector<std::string> names;
  // O_NOFOLLOW makes the open fail on a symbolic link, which then reads as an empty list.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return names;
  std::string text;
  char buffer[512];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  size_t start = 0;
  // Only text ended by a newline counts, and empty lines are skipped: "a\n\nb\nc" gives a and b.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    if (end > start) names.push_back(text.substr(start, end - start));
  }
  return names;  // an unfinished last line is not a name
}

bool writeNames(const HiddenList& list, const std::vector<std::string>& names) {
  // A list already gone counts as removed.
  if (names.empty()) return unlink(list.path.c_str()) == 0 || errno == ENOENT;
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  int fd = ::open(list.temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // The close comes first in the test so that the descriptor is released even after a short write.
  written = ::close(fd) == 0 && written;
  if (written && ::rename(list.temporary.c_str(), list.path.c_str()) == 0) return true;
  unlink(list.temporary.c_str());
  return false;
}

}  // namespace

bool isHiddenListName(const std::string& name) {
  return name == kHiddenListName || name == kHiddenListTemporary;
}

bool hiddenListHas(const HiddenList& list, const std::string& name) {
  std::vector<std::string> names = readNames(list.path);
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool setListedHidden(const HiddenList& list, const std::string& name, bool hidden) {
  // A name with a newline would read back as two; it can't be listed, so dropping it already
  // holds.
  if (name.empty() || name.find('\n') != std::string::npos) return !hidden;
  std::vector<std::string> names = readNames(list.path);
  auto found = std::find(names.begin(), names.end(), name);
  if ((found != names.end()) == hidden) return true;
  if (hidden) {
    names.push_back(name);
  } else {
    names.erase(found);
  }
  return writeNames(list, names);
}

}  // namespace vylo::platform
