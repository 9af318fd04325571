/*
 * Keeps every item as its own small text file, with the directory itself as the index, so root_ is
 * the only state held in memory. open() has to succeed first, because all paths are built from the
 * root it sets. A new item takes an id from allocateId() and is then stored under it by write().
 * Both go through writeFileDurably(), which never changes a file in place. Reading runs the other
 * way: storedIds() lists and sorts the names, and read() decodes one file at a time for ids() and
 * itemAfter().
 */
#include "platform/pim_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/home_dir.h"

namespace vylo::platform {

namespace {
const char* const kListNames[] = {"Contacts", "Events", "Tasks"};
const char kTempPrefix[] = ".tmp-";
const char kCounterFile[] = "next-id";

std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// Syncing a file covers its contents but not its name. A rename or an unlink is sure to survive a
// crash only once the directory has been synced too.
bool syncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // write() may accept only part of the text, so the loop goes on from the bytes already taken.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// When the open fails, errno is left for the caller: allocateId() uses it to tell a missing
// counter from one it cannot read.
bool readFile(const std::string& path, std::string& text) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  text.clear();
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  // The loop ends with 0 at the end of the file and with a negative count on an error, so a partly
  // read text is never reported as success.
  return n == 0;
}

bool makeDirectory(const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST; }

// An item file name: 1 to 8 lower-case hex digits without a leading zero.
bool parseItemName(const char* name, uint32_t& id) {
  size_t length = 0;
  uint32_t value = 0;
  for (const char* c = name; *c != '\0'; c++, length++) {
    int digit = *c >= '0' && *c <= '9' ? *c - '0' : *c >= 'a' && *c <= 'f' ? *c - 'a' + 10 : -1;
    // Eight digits of four bits fill a uint32_t exactly, so refusing a ninth keeps the shift below
    // from losing bits. "1f" gives 1, then 1 * 16 + 15 = 31.
    if (digit < 0 || length == 8) return false;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  // Without leading zeros each id has just one possible name, the one hexName() makes. This also
  // rules out id 0, which stands for "none" throughout the class.
  if (length == 0 || name[0] == '0') return false;
  id = value;
  return true;
}

std::string hexName(uint32_t id) {
  char text[9];
  std::snprintf(text, sizeof text, "%x", id);
  return text;
}
}  // namespace

bool writeFileDurably(const std::string& path, const std::string& text) {
  std::string dir = directoryOf(path);
  // The temporary lies beside its target because rename() is atomic only within one file system.
  // With process id 12, "pim/next-id" is written as "pim/.tmp-12-next-id".
  std::string temp = dir + "/" + kTempPrefix + std::to_string(::getpid()) + "-" + path.substr(dir.size() + 1);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  // The text must be on disk before the rename; otherwise a crash could leave the final name on an
  // empty or partial file.
  bool written = writeAll(fd, text) && ::fsync(fd) == 0;
  // close() comes first in the expression so that the descriptor is released even after a failed
  // write.
  written = ::close(fd) == 0 && written;
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return syncDirectory(dir);
}

const char* PimStore::listName(List list) { return kListNames[list]; }

std::string PimStore::defaultRoot() {
  std::string home = homeDirectory();
  return home.empty() ? "" : home + "/pim";
}

bool PimStore::open(const std::string& root) {
  root_ = root;
  if (root.empty() || !makeDirectory(root)) return false;
  for (int list = kContacts; list <= kTasks; list++) {
    std::string dir = listDir(static_cast<List>(list));
    if (!makeDirectory(dir)) return false;
  }
  // Leftovers of writes a crash cut short: the files they were to replace are whole.
  for (int list = -1; list <= kTasks; list++) {
    // The value -1 stands for the root itself, where the temporaries of the counter file are made.
    std::string dir = list < 0 ? root : listDir(static_cast<List>(list));
    DIR* handle = ::opendir(dir.c_str());
    if (handle == nullptr) return false;
    while (dirent* entry = ::readdir(handle)) {
      if (std::string(entry->d_name).compare(0, sizeof kTempPrefix - 1, kTempPrefix) == 0) {
        ::unlink((dir + "/" + entry->d_name).c_str());
      }
    }
    ::closedir(handle);
  }
  return true;
}

uint32_t PimStore::allocateId() {
  std::string path = root_ + "/" + kCounterFile;
  std::string text;
  uint32_t next = 1;
  if (readFile(path, text)) {
    char* end = nullptr;
    unsigned long value = std::strtoul(text.c_str(), &end, 10);
    // Only a decimal number from 1 to 0xFFFFFFFE, followed by a line feed or the end of the text,
    // is accepted. A damaged counter is left as it is, so no id is given out until it is mended or
    // removed.
    if (end == text.c_str() || (*end != '\n' && *end != '\0') || value == 0 || value >= 0xFFFFFFFFul) {
      std::fprintf(stderr, "pim: counter file %s is damaged\n", path.c_str());
      return 0;
    }
    next = static_cast<uint32_t>(value);
  } else if (errno != ENOENT) {
    return 0;
  }
  // Never below an id already on disk, whatever happened to the counter.
  for (int list = kContacts; list <= kTasks; list++) {
    std::vector<uint32_t> stored = storedIds(static_cast<List>(list));
    // If the counter says 5 and the highest item file is "1f" (31), next becomes 32 and the
    // counter file then holds 33. The counter is decimal, the item names are hex.
    if (!stored.empty() && stored.back() >= next) next = stored.back() + 1;
  }
  if (next == 0 || !writeFileDurably(path, std::to_string(next + 1ul) + "\n")) return 0;
  return next;
}

std::string PimStore::listDir(List list) const { return root_ + "/" + kListNames[list]; }

std::string PimStore::itemPath(List list, uint32_t id) const { return listDir(list) + "/" + hexName(id); }

bool PimStore::write(List list, uint32_t id, const PimProperties& item) {
  return id != 0 && writeFileDurably(itemPath(list, id), item.encode());
}

bool PimStore::read(List list, uint32_t id, PimProperties& item) const {
  std::string text;
  std::string path = itemPath(list, id);
  if (id == 0 || !readFile(path, text)) return false;
  if (item.decode(text)) return true;
  std::fprintf(stderr, "pim: skipping unreadable item file %s\n", path.c_str());
  return false;
}

bool PimStore::exists(List list, uint32_t id) const {
  struct stat info;
  // Tells only that a regular file has the name; read() can still fail on its contents.
  return id != 0 && ::stat(itemPath(list, id).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool PimStore::remove(List list, uint32_t id) {
  if (id == 0 || ::unlink(itemPath(list, id).c_str()) != 0) return false;
  return syncDirectory(listDir(list));
}

// Goes by file names alone and opens nothing. allocateId() relies on this: an item that cannot be
// decoded still occupies its id.
std::vector<uint32_t> PimStore::storedIds(List list) const {
  std::vector<uint32_t> found;
  DIR* handle = ::opendir(listDir(list).c_str());
  if (handle == nullptr) return found;
  while (dirent* entry = ::readdir(handle)) {
    uint32_t id;
    if (parseItemName(entry->d_name, id)) found.push_back(id);
  }
  ::closedir(handle);
  // readdir() gives no fixed order, and sorting the names as text would put "1f" (31) before "a"
  // (10). allocateId() and itemAfter() need ascending numbers.
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<uint32_t> PimStore::ids(List list) const {
  std::vector<uint32_t> readable;
  PimProperties item;
  for (uint32_t id : storedIds(list)) {
    if (read(list, id, item)) readable.push_back(id);
  }
  return readable;
}

// To walk a list, pass 0 and then each returned id until 0 comes back. The directory is scanned
// anew on each call, so removing the current item does not upset the walk.
uint32_t PimStore::itemAfter(List list, uint32_t after, PimProperties& item) const {
  for (uint32_t id : storedIds(list)) {
    if (id > after && read(list, id, item)) return id;
  }
  return 0;
}

}  // namespace vylo::platform
