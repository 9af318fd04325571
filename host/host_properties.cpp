/*
 * Keeps string properties in a linked list that is pushed to at the head and searched from there,
 * and derives the file roots from them. The command line, the registry and the root set-up all
 * write through the same setter, and the newest value of a key wins. The roots are worked out once
 * from what the store holds at that moment, so settings meant to affect them must be stored first.
 * The corrected paths are then written back, so that property readers see them too.
 */
#include "host/host_properties.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/registry_file.h"
#include "vm/upcalls.h"

namespace {

// Header of a single allocation: the key's characters start right behind it and the value follows
// the key's terminator, so one free releases all three.
struct PropertyNode {
  PropertyNode* next;
  const char* key() const { return reinterpret_cast<const char*>(this + 1); }
  const char* value() const { return key() + std::strlen(key()) + 1; }
};

std::atomic<PropertyNode*> newest{nullptr};

struct Builtin {
  const char* key;
  const char* value;
};
constexpr Builtin kBuiltins[] = {
    {"file.separator", "\\"},
    {"vm.buildID", "20070802.2.1"},
    {"File.basedir", "/Mini SD/VYlo/JAR/"},
    {"File.rootdir", "/Windows/"},
    {"File.localroots", "/"},
    {"microedition.platform", "Vylo"},
    {"com.vylo.imagebufferlimit", "2M"},
};

// Heap copies indexed by FileRoot, null until set. Setting or freeing a root invalidates pointers
// fileRoot gave out earlier.
char* roots[4];

std::string withTrailingSlash(std::string path) {
  if (path.empty() || (path.back() != '/' && path.back() != '\\')) path += '/';
  return path;
}

// A root of "/" is read as "/Windows/"; an empty setting becomes "/".
std::string rootDirSetting() {
  const char* value = OPL_os_getProperty("File.rootdir");
  std::string root = value != nullptr ? value : "";
  if (root == "/") root = "/Windows";
  return withTrailingSlash(root);
}

void setRoot(vylo::host::FileRoot which, const std::string& path) {
  char*& slot = roots[static_cast<int>(which)];
  std::free(slot);
  slot = strdup(path.c_str());
}

}  // namespace

const char* OPL_os_setProperty(const char* key, const char* value) {
  size_t keyBytes = std::strlen(key) + 1, valueBytes = std::strlen(value) + 1;
  void* block = std::malloc(sizeof(PropertyNode) + keyBytes + valueBytes);
  if (block == nullptr) return nullptr;
  // This next is a first guess: a failed exchange below stores the current head into it, and the
  // loop tries again.
  auto* node = new (block) PropertyNode{newest.load(std::memory_order_relaxed)};
  char* text = reinterpret_cast<char*>(node + 1);
  std::memcpy(text, key, keyBytes);
  std::memcpy(text + keyBytes, value, valueBytes);
  // Writers are the start-up threads, one at a time; readers only need the
  // node complete before they see it.
  while (!newest.compare_exchange_weak(node->next, node, std::memory_order_release)) {
  }
  return text + keyBytes;
}

// The first match is the latest set, which also lets a stored value override a built-in one. The
// pointer stays valid while the store is not cleared, because nodes are neither changed nor
// removed.
const char* OPL_os_getProperty(const char* key) {
  for (PropertyNode* n = newest.load(std::memory_order_acquire); n != nullptr; n = n->next) {
    if (std::strcmp(n->key(), key) == 0) return n->value();
  }
  for (const Builtin& b : kBuiltins) {
    if (std::strcmp(b.key, key) == 0) return b.value;
  }
  return nullptr;
}

const char* OPL_os_getBaseDir() { return OPL_os_getProperty("File.basedir"); }

int32_t OPL_os_loadRegistryProperties() {
  vylo::platform::RegistryFile registry(vylo::platform::RegistryFile::defaultPath());
  switch (registry.openKey(vylo::host::kPropertiesKey, true)) {
    case vylo::platform::RegistryFile::Open::kFailed:
      return 0;
    case vylo::platform::RegistryFile::Open::kCreated:
      return 1;
    case vylo::platform::RegistryFile::Open::kExisted:
      break;
  }
  for (const auto& value : registry.values()) {
    // Binary values and the key's unnamed value are not text properties and are skipped.
    if (!value.binary && !value.name.empty()) OPL_os_setProperty(value.name.c_str(), value.data.c_str());
  }
  return 1;
}

void OPL_os_initFileRoots() {
  using vylo::host::FileRoot;
  // The root comes first: the base directory and both install folders may be built on it.
  std::string root = rootDirSetting();
  OPL_os_setProperty("File.rootdir", root.c_str());
  setRoot(FileRoot::kRoot, root);

  const char* baseValue = OPL_os_getProperty("File.basedir");
  std::string base = vylo::host::baseDirSetting();
  // Only this placeholder is rewritten in the store. With the default root it becomes
  // "/Windows/appdb/"; another value keeps its text there, while the file root gets the trailing
  // slash.
  if (baseValue != nullptr && std::strcmp(baseValue, "/Installed/") == 0) {
    OPL_os_setProperty("File.basedir", base.c_str());
  }
  setRoot(FileRoot::kBase, base);

  struct Derived {
    FileRoot which;
    const char* key;
    const char* folder;
  };
  for (const Derived& d : {Derived{FileRoot::kLocalInstall, "Ams.local-install-dir", "LocalInstall/"},
                           Derived{FileRoot::kPendingInstall, "Ams.pending-install-dir", "PendingInstall/"}}) {
    const char* value = OPL_os_getProperty(d.key);
    // An explicit setting wins; otherwise the folder goes under the root, for example
    // "/Windows/LocalInstall/".
    std::string path = value != nullptr ? withTrailingSlash(value) : root + d.folder;
    OPL_os_setProperty(d.key, path.c_str());
    setRoot(d.which, path);
  }
}

void OPL_os_freeFileRoots() {
  for (char*& root : roots) {
    std::free(root);
    root = nullptr;
  }
}

vylo::StringObject* OPL_os_getSystemProperty(vylo::StringObject* key) {
  if (key == nullptr) return nullptr;
  char utf8[128];
  // The buffer bounds the key; a failed conversion counts as not found.
  if (Vylo_StringToUTF8(key, utf8, sizeof utf8) < 0) return nullptr;
  const char* value = OPL_os_getProperty(utf8);
  return value == nullptr ? nullptr : Vylo_NewStringUTF(value);
}

namespace vylo::host {

const char* fileRoot(FileRoot which) { return roots[static_cast<int>(which)]; }

std::string baseDirSetting() {
  const char* value = OPL_os_getProperty("File.basedir");
  std::string base = value != nullptr ? value : "";
  if (base == "/Installed/") return rootDirSetting() + "appdb/";
  return withTrailingSlash(base);
}

void clearPropertiesForTests() {
  // Detaches the whole list before freeing it. No reader may still be walking it or holding a
  // value from it.
  PropertyNode* n = newest.exchange(nullptr);
  while (n != nullptr) {
    PropertyNode* next = n->next;
    std::free(n);
    n = next;
  }
}

}  // namespace vylo::host
