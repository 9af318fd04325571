/*
 * Carries out the device's file calls on a host directory: open files, renames, listings, sizes,
 * hidden marks and a storage quota. A path is first resolved below the root, for most calls by
 * hostPath; calls that change something then ask guard whether this caller may touch the place.
 * Open files and listings sit in slot tables, and a handle is the slot index plus one. quotaLeft_
 * is measured by summing the tree and then kept current by the calls that grow, shrink, remove or
 * replace files, so a new call of that sort must adjust it too.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vylo::platform {

namespace {

constexpr size_t kPathLimit = 259;     // device paths this long or longer are refused
constexpr size_t kSearchLimit = 260;   // a directory + "/*" must stay below this
constexpr size_t kPrefixLimit = 257;   // listing and quota prefixes
constexpr const char* kHiddenAttribute = "user.vylo.hidden";

// Caps the upper end only; the callers pass values that are not negative.
int32_t clampToInt(int64_t value) { return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value); }

// Counts UTF-16 units, as Java does, because the path limits are in those units. A name that is
// not UTF-8 counts by its bytes.
size_t javaLength(const std::string& utf8Name) {
  std::optional<std::u16string> u = utf16FromUtf8(utf8Name);
  return u ? u->size() : utf8Name.size();
}

bool isDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Where user attributes are not supported, the hidden lists stand in.
bool attributesUnsupported(int error) {
#if EOPNOTSUPP != ENOTSUP
  if (error == EOPNOTSUPP) return true;
#endif
  return error == ENOTSUP;
}

// A directory that holds nothing but a hidden list (its files removed by
// other means) is empty to the file layer: the list goes.
bool removeLoneHiddenList(const std::string& directory) {
  // Serves remove after rmdir found the directory not empty: true means that only list files were
  // there and rmdir is worth another try. With any other entry present nothing is deleted.
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return false;
  bool lone = true;
  while (struct dirent* e = readdir(dir)) lone &= isDotOrDotDot(e->d_name) || isHiddenListName(e->d_name);
  closedir(dir);
  if (lone) {
    unlink((directory + "/" + kHiddenListName).c_str());
    unlink((directory + "/" + kHiddenListTemporary).c_str());
  }
  return lone;
}

// A rename is on the disk once its directory is: a power cut after it then
// finds the new file in place, never the old one back.
void syncDirectoryOf(const std::string& path) {
  // The rename has already happened, so a failure here is not reported.
  int fd = ::open(path.substr(0, path.rfind('/')).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

// inner is outer or lies below it, ignoring ASCII case as the device's
// names do.
bool isWithin(const std::string& inner, const std::string& outer, const std::string& root) {
  // The character after the prefix must be a slash, so /r/ab is not within /r/a. Resolved paths
  // all lie below the root, so for the root itself the prefix is enough.
  return inner.size() >= outer.size() && equalIgnoringAsciiCase(inner.substr(0, outer.size()), outer) &&
         (inner.size() == outer.size() || inner[outer.size()] == '/' || outer == root);
}

}  // namespace

FileSystem::FileSystem(const std::string& root, std::function<const char*(const char*)> property)
    : property_(std::move(property)) {
  // The root is kept with its links resolved and without a final slash, because resolved paths are
  // compared with it as a text prefix. If realpath fails, the text is used as given.
  char* real = realpath(root.c_str(), nullptr);
  root_ = real != nullptr ? real : root;
  std::free(real);
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

FileSystem::~FileSystem() {
  for (OpenFile& f : files_) {
    if (f.fd >= 0) ::close(f.fd);
  }
  for (Listing& l : listings_) {
    if (l.dir != nullptr) closedir(l.dir);
  }
}

// Reads a whole number with an optional K or M in either case and nothing after it: "64K" gives 64
// * 1024 = 65536. Null, zero, a sign, a leading space or a number above INT32_MAX gives the
// default.
int32_t FileSystem::parseMaxStorage(const char* text) {
  if (text == nullptr || *text < '0' || *text > '9') return kDefaultQuota;
  int64_t value = 0;
  const char* p = text;
  for (; *p >= '0' && *p <= '9'; p++) {
    value = value * 10 + (*p - '0');
    // Tested after each digit, so value cannot overflow 64 bits however long the text is.
    if (value > INT32_MAX) return kDefaultQuota;
  }
  int64_t unit = 1;
  if (*p == 'K' || *p == 'k') {
    unit = 1024;
    p++;
  } else if (*p == 'M' || *p == 'm') {
    unit = 1048576;
    p++;
  }
  if (*p != '\0' || value <= 0) return kDefaultQuota;
  return value * unit > INT32_MAX ? static_cast<int32_t>(value) : static_cast<int32_t>(value * unit);
}

// Refuses empty, overlong and climbing paths. With followLast false a link in last place is not
// resolved, so the caller acts on the link itself and not on its target.
std::optional<std::string> FileSystem::hostPath(const std::u16string& path, bool followLast) {
  if (path.empty() || path.size() >= kPathLimit) return std::nullopt;
  std::optional<Components> components = devicePathComponents(path);
  if (!components) return std::nullopt;
  std::optional<std::string> host = resolveBelowRoot(root_, *components, followLast);
  // Tested on the resolved name, so the layer's own list files cannot be reached through a link
  // either.
  if (host && isHiddenListName(host->substr(host->rfind('/') + 1))) return std::nullopt;
  return host;
}

// Gives null for a handle out of range or closed. The pointer is good only until open grows
// files_.
FileSystem::OpenFile* FileSystem::fileOf(int32_t handle) {
  if (handle < 1 || static_cast<size_t>(handle) > files_.size()) return nullptr;
  OpenFile* f = &files_[static_cast<size_t>(handle) - 1];
  return f->fd >= 0 ? f : nullptr;
}

// Does nothing while the quota is unmeasured (negative), since the measurement to come will find
// the space free anyway.
void FileSystem::credit(int64_t bytes) {
  if (quotaLeft_ >= 0 && bytes > 0) quotaLeft_ = clampToInt(quotaLeft_ + bytes);
}

int32_t FileSystem::maxStorage() {
  // 0 means not read yet. Once read, the limit stays, whatever the property says later.
  if (quota_ == 0) quota_ = parseMaxStorage(property_("File.maxStorageSize"));
  return quota_;
}

// Everything below the root counts, whichever run wrote it.
int32_t FileSystem::measureQuotaLeft() {
  // The root's device path is "/", hence the length of 1. If the root cannot be read the sum is -1
  // and no quota is left, so writes that grow a file fail.
  int64_t sum = sumDirectory(root_, 1, true);
  int64_t free = sum < 0 ? 0 : maxStorage() - sum;
  quotaLeft_ = free < 0 ? 0 : static_cast<int32_t>(free);
  return quotaLeft_;
}

int32_t FileSystem::quotaLeft() { return quotaLeft_ < 0 ? measureQuotaLeft() : quotaLeft_; }

// ---------------------------------------------------------------- files

int32_t FileSystem::open(const std::u16string& path, int32_t flags, int32_t* handle, Caller caller) {
  // Bit 1 asks for reading, bit 2 for writing.
  if ((flags & 3) == 0) return -1;
  bool write = (flags & 2) != 0;
  // Makes sure that quotaLeft_ is measured before a writable handle exists, since write, seek and
  // truncate subtract from it.
  if (write) quotaLeft();
  std::optional<std::string> host = hostPath(path, true);
  if (!host || *host == root_) return -1;
  // Comes before the look at the file, so a closed place answers kRefused whether or not the file
  // exists.
  if (guard(*host, caller, false) != 0) return kRefused;
  struct stat st;
  bool exists = lstat(host->c_str(), &st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) return -1;
    // The owner's bit is tested here because a process running as the superuser could open a
    // read-only file for writing.
    if (write && (st.st_mode & S_IWUSR) == 0) return -1;  // read-only
  }
  int access = !write ? O_RDONLY : (flags & 1) != 0 ? O_RDWR : O_WRONLY;
  // Non-blocking so that a FIFO cannot hold the open; it is refused below.
  int fd = ::open(host->c_str(), access | (write ? O_CREAT : 0) | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return -1;
  // The type is checked again on the descriptor, as the name may stand for something else since
  // the lstat, or the file may be new.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  if (!exists) setListed(*host, false);  // a name listed by a file removed by other means
  // The lowest free slot is taken, so the handle number of a closed file comes back.
  size_t slot = 0;
  while (slot < files_.size() && files_[slot].fd >= 0) slot++;
  if (slot == files_.size()) files_.resize(slot + 1);
  files_[slot] = OpenFile{fd, 0, write};
  *handle = static_cast<int32_t>(slot + 1);
  return 0;
}

int32_t FileSystem::read(int32_t handle, uint8_t* buffer, int32_t count) {
  OpenFile* f = fileOf(handle);
  if (f == nullptr || count < 0) return -1;
  ssize_t n = pread(f->fd, buffer, static_cast<size_t>(count), f->position);
  if (n < 0) return -1;
  if (n == 0) return kEndOfFile;
  f->position += n;
  return static_cast<int32_t>(n);
}

int32_t FileSystem::write(int32_t handle, const uint8_t* buffer, int32_t count) {
  OpenFile* f = fileOf(handle);
  struct stat st;
  if (f == nullptr || count < 0 || !f->writable || fstat(f->fd, &st) != 0) return -1;
  // Only bytes past the present end use quota: 100 bytes at position 950 of a 1000-byte file grow
  // it by 50.
  int64_t growth = f->position + count - st.st_size;
  if (growth > 0 && growth > quotaLeft()) return -1;
  ssize_t n = pwrite(f->fd, buffer, static_cast<size_t>(count), f->position);
  if (n < 0) return -1;
  // Worked out again from n, because pwrite may store fewer bytes than asked and only those are
  // charged.
  int64_t grown = f->position + n - st.st_size;
  if (grown > 0) quotaLeft_ -= static_cast<int32_t>(grown);
  f->position += n;
  return static_cast<int32_t>(n);
}

int32_t FileSystem::seek(int32_t handle, int32_t position) {
  OpenFile* f = fileOf(handle);
  struct stat st;
  if (f == nullptr || position < 0 || fstat(f->fd, &st) != 0) return -1;
  // Seeking past the end of a writable file extends it with zeros right away and charges the
  // growth. A read-only handle just takes the position, and a read there gives kEndOfFile.
  if (position > st.st_size && f->writable) {
    int64_t growth = position - st.st_size;
    if (growth > quotaLeft() || ftruncate(f->fd, position) != 0) return -1;
    quotaLeft_ -= static_cast<int32_t>(growth);
  }
  f->position = position;
  return 0;
}

int32_t FileSystem::truncate(int32_t handle, int32_t length) {
  OpenFile* f = fileOf(handle);
  struct stat before, after;
  if (f == nullptr || length < 0 || fstat(f->fd, &before) != 0) return -1;
  if (length > before.st_size && length - before.st_size > quotaLeft()) return -1;
  if (ftruncate(f->fd, length) != 0) return -1;
  // The quota follows the size the file really has now; the requested length stands in if that
  // cannot be read.
  int64_t now = fstat(f->fd, &after) == 0 ? after.st_size : length;
  if (now < before.st_size) credit(before.st_size - now);
  if (now > before.st_size) quotaLeft_ -= static_cast<int32_t>(now - before.st_size);
  // Pulled back to the new end, otherwise the next write would leave a gap of zeros.
  if (f->position > length) f->position = length;
  return 0;
}

int32_t FileSystem::flush(int32_t handle) {
  OpenFile* f = fileOf(handle);
  if (f == nullptr) return -1;
  // A file system that cannot sync has nothing to flush.
  return fsync(f->fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == EROFS ? 0 : -1;
}

int32_t FileSystem::close(int32_t handle) {
  OpenFile* f = fileOf(handle);
  if (f == nullptr) return -1;
  // The slot is given up even when close reports an error: on Linux the descriptor is gone either
  // way, and its number may soon belong to another file.
  int rc = ::close(f->fd);
  f->fd = -1;
  return rc == 0 ? 0 : -1;
}

// ---------------------------------------------------------------- paths

int32_t FileSystem::size(const std::u16string& path) {
  std::optional<std::string> host = hostPath(path, true);
  struct stat st;
  if (!host || lstat(host->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return clampToInt(st.st_size);
}

// 2 for a directory, 1 for anything else that exists, -1 for nothing there or a refused path.
int32_t FileSystem::kind(const std::u16string& path) {
  std::optional<std::string> host = hostPath(path, true);
  struct stat st;
  if (!host || lstat(host->c_str(), &st) != 0) return -1;
  return S_ISDIR(st.st_mode) ? 2 : 1;
}

int32_t FileSystem::remove(const std::u16string& path, Caller caller) {
  // Measures while the file still counts, so that the credit below goes to a known figure.
  quotaLeft();
  std::optional<std::string> host = hostPath(path, false);
  struct stat st;
  if (!host || *host == root_) return -1;
  if (guard(*host, caller, true) != 0) return kRefused;
  if (lstat(host->c_str(), &st) != 0) return -1;
  if (S_ISDIR(st.st_mode)) {
    if (rmdir(host->c_str()) != 0 &&
        (errno != ENOTEMPTY || !removeLoneHiddenList(*host) || rmdir(host->c_str()) != 0)) {
      return -1;
    }
  } else {
    if (unlink(host->c_str()) != 0) return -1;
    // Only regular files enter the sum, so removing a link or a special file frees nothing.
    if (S_ISREG(st.st_mode)) credit(st.st_size);
  }
  // Without this, a later file of the same name would start out hidden.
  setListed(*host, false);
  return 0;
}

// Moves without overwriting. renameat2 does so in one step; where it is not supported (ENOSYS,
// EINVAL) or not wanted, a file is hard-linked to the new name, which fails if that name exists,
// and then unlinked from the old one.
int32_t FileSystem::renameWithoutReplacing(const std::string& from, const std::string& to, bool bySystemCall) {
  if (bySystemCall) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != ENOSYS && errno != EINVAL) return -1;
  }
  struct stat st;
  if (lstat(from.c_str(), &st) != 0) return -1;
  if (S_ISDIR(st.st_mode)) {
    // A directory cannot be linked: checked, then moved.
    if (lstat(to.c_str(), &st) == 0 || errno != ENOENT) return -1;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : -1;
  }
  if (link(from.c_str(), to.c_str()) != 0) return -1;
  if (unlink(from.c_str()) != 0) {
    // Takes the new name back, so that a failed move leaves the file under its old name only.
    unlink(to.c_str());
    return -1;
  }
  return 0;
}

int32_t FileSystem::rename(const std::u16string& from, const std::u16string& to, Caller caller) {
  std::optional<std::string> source = hostPath(from, false), target = hostPath(to, false);
  struct stat st;
  if (!source || !target || *source == root_ || *target == root_) return -1;
  // Both ends must pass: the source leaves its folder and the target appears in another.
  if (guard(*source, caller, true) != 0 || guard(*target, caller, true) != 0) return kRefused;
  if (lstat(source->c_str(), &st) != 0 || lstat(target->c_str(), &st) == 0) return -1;
  if (renameWithoutReplacing(*source, *target, true) != 0) return -1;
  moveListed(*source, *target);
  return 0;
}

int32_t FileSystem::renameReplacing(const std::u16string& from, const std::u16string& to, Caller caller) {
  std::optional<std::string> source = hostPath(from, false), target = hostPath(to, false);
  struct stat st;
  if (!source || !target || *source == root_ || *target == root_) return -1;
  if (guard(*source, caller, true) != 0 || guard(*target, caller, true) != 0) return kRefused;
  if (lstat(source->c_str(), &st) != 0) return -1;
  // Read before the rename, as the replaced file is gone afterwards. A missing target, or one that
  // is no regular file, gives 0.
  int64_t replaced = lstat(target->c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
  if (::rename(source->c_str(), target->c_str()) != 0) return -1;
  syncDirectoryOf(*target);
  credit(replaced);
  moveListed(*source, *target);
  return 0;
}

int32_t FileSystem::mkdir(const std::u16string& path, Caller caller) {
  std::optional<std::string> host = hostPath(path, false);
  if (!host || *host == root_) return -1;
  if (guard(*host, caller, false) != 0) return kRefused;
  if (::mkdir(host->c_str(), 0777) != 0) return -1;
  // An entry left by something of the same name must not hide the new directory.
  setListed(*host, false);
  return 0;
}

// ---------------------------------------------------------------- listings

void FileSystem::listOpen(int32_t* state) {
  // state[1] is the listing's handle. It stays -1 until the first listNext opens the directory,
  // which also sets state[0] to 0.
  state[0] = 1;
  state[1] = -1;
}

// Returns the length of the next entry, 0 at the end and -1 on an error. The prefix is split at
// its last separator: "/a/b" looks in "/a/" for names that start with "b", and "/a/" gives all its
// names. Entries carry the directory in front, and subdirectories a final "/".
int32_t FileSystem::listNext(const std::u16string& prefix, int32_t* state, std::u16string* entry,
                             int32_t capacity) {
  entry->clear();
  if (prefix.empty() || prefix.size() > kPrefixLimit) return -1;
  std::u16string directory = directoryPart(prefix);
  std::optional<std::string> start = utf8FromUtf16(prefix.substr(directory.size()));
  if (!start) return -1;
  if (state[1] < 1) {
    std::optional<Components> components = devicePathComponents(directory);
    std::optional<std::string> host = components ? resolveBelowRoot(root_, *components, true) : std::nullopt;
    DIR* dir = host ? opendir(host->c_str()) : nullptr;
    if (dir == nullptr) return -1;
    size_t slot = 0;
    while (slot < listings_.size() && listings_[slot].dir != nullptr) slot++;
    if (slot == listings_.size()) listings_.resize(slot + 1);
    listings_[slot].dir = dir;
    state[0] = 0;
    state[1] = static_cast<int32_t>(slot + 1);
  }
  if (static_cast<size_t>(state[1]) > listings_.size()) return -1;
  DIR* dir = listings_[static_cast<size_t>(state[1]) - 1].dir;
  if (dir == nullptr) return -1;
  for (;;) {
    // readdir returns null both at the end and on an error; only errno, cleared beforehand, tells
    // them apart.
    errno = 0;
    struct dirent* e = readdir(dir);
    if (e == nullptr) return errno == 0 ? 0 : -1;
    if (isDotOrDotDot(e->d_name) || isHiddenListName(e->d_name) ||
        std::strncmp(e->d_name, start->c_str(), start->size()) != 0) {
      continue;
    }
    bool isDirectory = e->d_type == DT_DIR;
    // Some file systems do not fill in the type, so the entry itself is asked.
    if (e->d_type == DT_UNKNOWN) {
      struct stat st;
      isDirectory = fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    }
    std::optional<std::u16string> name = utf16FromUtf8(e->d_name);
    if (!name) continue;
    std::u16string result = directory + *name + (isDirectory ? u"/" : u"");
    // An entry longer than the caller's buffer is left out, not cut short.
    if (result.size() > static_cast<size_t>(capacity)) continue;
    *entry = result;
    return static_cast<int32_t>(result.size());
  }
}

int32_t FileSystem::listClose(int32_t* state) {
  // A handle already closed or out of range is accepted. With state[1] back at -1, another
  // listNext would open the directory afresh.
  if (state[1] >= 1 && static_cast<size_t>(state[1]) <= listings_.size()) {
    Listing& l = listings_[static_cast<size_t>(state[1]) - 1];
    if (l.dir != nullptr) closedir(l.dir);
    l.dir = nullptr;
  }
  state[1] = -1;
  return 0;
}

// ---------------------------------------------------------------- sizes and attributes

// Sums the plain files of a directory (and of its subdirectories when
// recursive), never through a link. pathChars: the device path's length
// with its final separator.
int64_t FileSystem::sumDirectory(const std::string& host, size_t pathChars, bool recursive) {
  // One more character, the "*" of a search, must fit: a length of 258 passes and 259 is refused.
  if (pathChars + 1 >= kSearchLimit) return -1;
  struct Pending {
    std::string host;
    size_t chars;
  };
  // A work list in place of recursion, so a deep tree does not use up the stack.
  std::vector<Pending> pending{{host, pathChars}};
  int64_t total = 0;
  bool top = true;
  while (!pending.empty()) {
    Pending p = std::move(pending.back());
    pending.pop_back();
    int fd = ::open(p.host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (dir == nullptr) {
      if (fd >= 0) ::close(fd);
      // Only the directory asked for can fail the whole sum, and if it does not exist it counts as
      // 0.
      if (top) return errno == ENOENT ? 0 : -1;
      continue;  // a subdirectory that fails adds nothing
    }
    top = false;
    while (struct dirent* e = readdir(dir)) {
      // The hidden lists belong to the layer itself and are not charged to the quota.
      if (isDotOrDotDot(e->d_name) || isHiddenListName(e->d_name)) continue;
      struct stat st;
      if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISREG(st.st_mode)) {
        total += st.st_size;
      } else if (S_ISDIR(st.st_mode) && recursive) {
        // The subdirectory's name and its separator are added. One whose path grows past the
        // search limit is left out of the sum.
        size_t chars = p.chars + javaLength(e->d_name) + 1;
        if (chars + 1 < kSearchLimit) pending.push_back({p.host + "/" + e->d_name, chars});
      }
    }
    closedir(dir);
  }
  return total;
}

int32_t FileSystem::directorySize(const std::u16string& path, bool recursive) {
  std::optional<std::string> host = hostPath(path, true);
  if (!host) return -1;
  // Brings both spellings to the length with a separator: "/a" and "/a/" each give 3. back() needs
  // a path that is not empty, which hostPath has made sure of.
  size_t chars = path.size() + (path.back() == u'/' || path.back() == u'\\' ? 0 : 1);
  int64_t sum = sumDirectory(*host, chars, recursive);
  return sum < 0 ? -1 : clampToInt(sum);
}

// One budget for the whole root: the answer is what a write may still use,
// wherever the path lies.
int32_t FileSystem::freeQuota(const std::u16string& path) {
  if (path.empty() || path.size() > kPrefixLimit) return -1;
  std::optional<Components> components = devicePathComponents(directoryPart(path));
  std::optional<std::string> directory = components ? resolveBelowRoot(root_, *components, true) : std::nullopt;
  struct stat st;
  // A directory that does not exist yet is accepted; something else in its place is not.
  if (!directory || (lstat(directory->c_str(), &st) == 0 && !S_ISDIR(st.st_mode))) return -1;
  // Measured anew instead of taking the running figure, so files added or removed by other means
  // count.
  return measureQuotaLeft();
}

int32_t FileSystem::totalSize(const std::u16string& path) {
  std::optional<std::string> host = hostPath(path, true);
  if (!host) return -1;
  // The volume of the nearest existing directory on the way.
  std::string existing = *host;
  struct stat st;
  // Drops one component at a time and stops at the root at the latest: if only /r/a exists,
  // /r/a/b/c becomes /r/a/b and then /r/a.
  while (existing.size() > root_.size() && lstat(existing.c_str(), &st) != 0) {
    existing.resize(existing.rfind('/'));
  }
  struct statvfs volume;
  if (statvfs(existing.c_str(), &volume) != 0) return -1;
  uint64_t total = static_cast<uint64_t>(volume.f_blocks) * volume.f_frsize;
  int32_t quota = maxStorage();
  // The device never sees more than its quota, which also keeps the answer within 32 bits.
  return total < static_cast<uint64_t>(quota) ? static_cast<int32_t>(total) : quota;
}

int64_t FileSystem::lastModified(const std::u16string& path) {
  std::optional<std::string> host = hostPath(path, true);
  struct stat st;
  if (!host || lstat(host->c_str(), &st) != 0) return -1;
  // A time of exactly zero answers -1, the same as a missing file.
  if (st.st_mtim.tv_sec == 0 && st.st_mtim.tv_nsec == 0) return -1;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

int32_t FileSystem::setHidden(const std::u16string& path, bool hidden, Caller caller) {
  std::optional<std::string> host = hostPath(path, true);
  struct stat st;
  if (!host) return -1;
  if (guard(*host, caller, false) != 0) return kRefused;
  if (lstat(host->c_str(), &st) != 0) return -1;
  // The extended attribute comes first. The directory's hidden list is used only where attributes
  // are unsupported or hiddenListsOnly_ is set; any other error ends the call.
  if (!hiddenListsOnly_) {
    const char* at = host->c_str();
    int rc = hidden ? setxattr(at, kHiddenAttribute, "1", 1, 0) : removexattr(at, kHiddenAttribute);
    // Unhiding a file that has no mark (ENODATA) counts as done.
    if (rc == 0 || (!hidden && errno == ENODATA)) return 0;
    if (!attributesUnsupported(errno)) return -1;
  }
  return setListed(*host, hidden) ? 0 : -1;
}

int32_t FileSystem::isHidden(const std::u16string& path) {
  std::optional<std::string> host = hostPath(path, true);
  if (!host) return -1;
  if (!hiddenListsOnly_) {
    char value;
    // The attribute's presence is the mark, whatever its value. 0 means hidden; -1 means not
    // hidden or not found.
    if (getxattr(host->c_str(), kHiddenAttribute, &value, 1) >= 0) return 0;
    if (!attributesUnsupported(errno)) return -1;
  }
  struct stat st;
  return lstat(host->c_str(), &st) == 0 && listedHidden(*host) ? 0 : -1;
}

// ---------------------------------------------------------------- hidden lists

// The list of the directory holding host, resolved like every path.
std::optional<HiddenList> FileSystem::hiddenListOf(const std::string& host, std::string* name) {
  size_t slash = host.rfind('/');
  // The root itself is turned away here: its last slash lies before root_.size(), and the list it
  // would need is outside.
  if (slash == std::string::npos || slash < root_.size() || host.compare(0, root_.size(), root_) != 0) {
    return std::nullopt;
  }
  *name = host.substr(slash + 1);
  Components components;
  for (size_t start = root_.size() + 1, end; start <= slash; start = end + 1) {
    end = host.find('/', start);
    components.push_back(host.substr(start, end - start));
  }
  components.push_back(kHiddenListName);
  std::optional<std::string> path = resolveBelowRoot(root_, components, false);
  components.back() = kHiddenListTemporary;
  std::optional<std::string> temporary = resolveBelowRoot(root_, components, false);
  if (!path || !temporary) return std::nullopt;
  return HiddenList{*path, *temporary};
}

bool FileSystem::listedHidden(const std::string& host) {
  std::string name;
  std::optional<HiddenList> list = hiddenListOf(host, &name);
  return list && hiddenListHas(*list, name);
}

bool FileSystem::setListed(const std::string& host, bool hidden) {
  std::string name;
  std::optional<HiddenList> list = hiddenListOf(host, &name);
  return list && setListedHidden(*list, name, hidden);
}

// A renamed file keeps its own hidden entry and never inherits the
// entry of the file it replaced.
void FileSystem::moveListed(const std::string& from, const std::string& to) {
  // Read before the next step clears it.
  bool hidden = listedHidden(from);
  setListed(from, false);
  setListed(to, hidden);
}

int32_t FileSystem::setWritable(const std::u16string& path, bool writable, Caller caller) {
  std::optional<std::string> host = hostPath(path, true);
  struct stat st;
  if (!host) return -1;
  if (guard(*host, caller, false) != 0) return kRefused;
  if (lstat(host->c_str(), &st) != 0) return -1;
  mode_t mode = st.st_mode & 07777;
  // Read-only takes the write bit from all three classes, but writable gives back the owner's
  // alone: 0664 becomes 0444, and then 0644.
  mode = writable ? mode | S_IWUSR : mode & ~(S_IWUSR | S_IWGRP | S_IWOTH);
  return chmod(host->c_str(), mode) == 0 ? 0 : -1;
}

// Goes by the mode bit, so that the answer agrees with the test in open even when the process
// itself could write anywhere.
int32_t FileSystem::canWrite(const std::u16string& path) {
  std::optional<std::string> host = hostPath(path, true);
  struct stat st;
  return host && lstat(host->c_str(), &st) == 0 && (st.st_mode & S_IWUSR) != 0 ? 0 : -1;
}

int32_t FileSystem::checkName(const std::u16string& name, int32_t mode) {
  if (name.empty() || name.size() > kPathLimit) return -1;
  for (size_t i = 0; i < name.size(); i++) {
    char16_t c = name[i];
    // A colon may stand only in second place, as in "c:", and "*" is allowed only with mode 3. "/"
    // is accepted.
    if (c == 0 || c == u'\\' || (c == u'*' && mode != 3) || (c == u':' && i != 1)) return -1;
  }
  return 0;
}

// Besides the installed suites, the security files and the trusted-root
// directories are closed: a suite that could write there could plant a
// root certificate or a policy granting itself anything. So are the
// install folders, where it could place a suite for the manager to install.
std::vector<std::string> FileSystem::closedFolders() {
  const char* baseDir = property_("File.basedir");
  // Without a base directory the list is empty, which standing takes as everything being closed.
  if (baseDir == nullptr) return {};
  const char* securityRoot = property_("Ams.securityroot");
  const char* rootDir = property_("File.rootdir");
  std::string certBase = rootDir != nullptr ? rootDir : "/";
  std::vector<std::string> folders = {baseDir,
                                      securityRoot != nullptr ? securityRoot : baseDir,
                                      certBase + "certs/SIM/WIM/trustedCertificates/",
                                      certBase + "certs/SIM/DF/trustedCertificates/",
                                      certBase + "certs/DEVICE/",
                                      kPreinstallFolder};
  for (const char* key : {"Ams.pending-install-dir", "Ams.local-install-dir"}) {
    const char* folder = property_(key);
    // An unset or empty folder must not enter the list: hostPath refuses an empty path, and
    // standing would then close everything.
    if (folder != nullptr && *folder != '\0') folders.push_back(folder);
  }
  return folders;
}

// Tells in bits how host lies to the closed folders. With /r/x closed, /r/x gives kIsOne, /r/x/a
// kInsideOne, /r kHoldsOne and /r/y 0. Several bits can be set at once, as the folders may be
// nested.
uint32_t FileSystem::standing(const std::string& host) {
  std::vector<std::string> folders = closedFolders();
  // Counts as inside, not as being one: midlets are kept out, while other callers may still move
  // and remove.
  if (folders.empty()) return kInsideOne;
  uint32_t result = 0;
  for (const std::string& folder : folders) {
    std::optional<std::u16string> device = utf16FromUtf8(folder);
    std::optional<std::string> resolved = device ? hostPath(*device, true) : std::nullopt;
    if (!resolved) return kIsOne;  // one that cannot be resolved closes everything
    if (isWithin(host, *resolved, root_)) result |= host.size() == resolved->size() ? kIsOne : kInsideOne;
    else if (isWithin(*resolved, host, root_)) result |= kHoldsOne;
  }
  return result;
}

// A midlet is refused as soon as host is, lies in or holds a closed folder. Other callers may work
// inside the folders and are refused only a move or removal that would take a closed folder away,
// directly or with its parent.
int32_t FileSystem::guard(const std::string& host, Caller caller, bool movesOrRemoves) {
  uint32_t s = standing(host);
  if (caller == Caller::kMidlet) return s == 0 ? 0 : kRefused;
  return movesOrRemoves && (s & (kIsOne | kHoldsOne)) != 0 ? kRefused : 0;
}

int32_t FileSystem::accessMode(const std::u16string& path) {
  std::optional<std::string> host = hostPath(path, true);
  if (!host) return 0;  // what cannot be resolved is not reachable
  // A directory that merely holds a closed folder still answers 3, although guard refuses a
  // midlet's changes to it.
  return (standing(*host) & (kIsOne | kInsideOne)) != 0 ? 0 : 3;
}

int32_t FileSystem::staysBelow(const std::u16string& path, const std::u16string& directory) {
  std::optional<std::string> host = hostPath(path, true);
  std::optional<std::string> below = hostPath(directory, true);
  if (!host || !below) return -1;
  // hostPath lets nothing out of the root, so whatever it resolved lies below.
  if (*below == root_) return 0;
  // Both paths are resolved, so a link counts by where it leads. Unlike isWithin, this compares
  // the case exactly.
  bool inside = host->compare(0, below->size(), *below) == 0 &&
                (host->size() == below->size() || (*host)[below->size()] == '/');
  return inside ? 0 : -1;
}

}  // namespace vylo::platform
