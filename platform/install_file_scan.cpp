#include "platform/install_file_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "platform/file_paths.h"

namespace vylo::platform {

namespace {

enum class Kind { kOther, kDirectory, kFile };

struct Entry {
  std::string name;
  Kind kind;
};

bool endsWithIgnoringCase(const std::u16string& name, const char* suffix) {
  size_t n = std::char_traits<char>::length(suffix);
  if (name.size() < n) return false;
  for (size_t i = 0; i < n; i++) {
    char16_t c = name[name.size() - n + i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != static_cast<char16_t>(suffix[i])) return false;
  }
  return true;
}

// Links are neither directories nor files here: the walk never follows them.
Kind kindOf(int directory, const char* name) {
  struct stat st;
  if (fstatat(directory, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return Kind::kOther;
  if (S_ISDIR(st.st_mode)) return Kind::kDirectory;
  return S_ISREG(st.st_mode) ? Kind::kFile : Kind::kOther;
}

// The entries in name order; the directory's descriptor stays open.
std::vector<Entry> entriesOf(int directory) {
  std::vector<Entry> entries;
  int copy = dup(directory);
  DIR* dir = copy >= 0 ? fdopendir(copy) : nullptr;
  if (dir == nullptr) {
    if (copy >= 0) close(copy);
    return entries;
  }
  while (struct dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    entries.push_back({name, kindOf(directory, e->d_name)});
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

class Walk {
 public:
  explicit Walk(const HiddenFlag& hidden) : hidden_(hidden) {}

  void directory(int fd, const std::u16string& path, int32_t depth) {
    for (const Entry& e : entriesOf(fd)) {
      if (e.name.find_first_of(";\\") != std::string::npos) continue;
      std::optional<std::u16string> name = utf16FromUtf8(e.name);
      if (!name) continue;
      std::u16string child = path + u"/" + *name;
      bool shortName = name->size() <= static_cast<size_t>(kInstallScanNameChars);
      if (e.kind == Kind::kDirectory) {
        if (shortName && depth < kInstallScanDepth && !isHidden(*name, child)) enter(fd, e.name, child, depth + 1);
      } else if (e.kind == Kind::kFile) {
        bool jar = endsWithIgnoringCase(*name, ".jar");
        bool jad = endsWithIgnoringCase(*name, ".jad") && shortName && !isHidden(*name, child);
        if (jar || jad) take(child);
      }
    }
  }

  void enter(int parent, const std::string& name, const std::u16string& path, int32_t depth) {
    int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    directory(fd, path, depth);
    close(fd);
  }

  InstallFileScan result;

 private:
  bool isHidden(const std::u16string& name, const std::u16string& path) {
    return name[0] == u'.' || (hidden_ && hidden_(path));
  }

  // Below the bound, so that the text and its end fit the platform's buffer.
  void take(const std::u16string& path) {
    if (result.text.size() + path.size() + 1 < static_cast<size_t>(kInstallScanChars)) {
      result.text += path + u";";
    } else {
      result.skipped.push_back(path);
    }
  }

  const HiddenFlag& hidden_;
};

}  // namespace

InstallFileScan scanInstallFiles(const std::string& fileRoot, const std::vector<std::string>& cards,
                                 const HiddenFlag& hidden) {
  Walk walk(hidden);
  if (fileRoot.empty()) return walk.result;
  int root = open(fileRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) return walk.result;
  for (auto card = cards.rbegin(); card != cards.rend(); ++card) {
    std::optional<std::u16string> name = utf16FromUtf8(*card);
    if (name && card->find_first_of(";\\/") == std::string::npos) walk.enter(root, *card, u"/" + *name, 0);
  }
  close(root);
  return walk.result;
}

}  // namespace vylo::platform
