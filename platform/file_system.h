// The device's file system as the file layer sees it: files below one root
// directory, named by device paths (platform/file_paths.h), and one storage
// quota over everything written through it.
//
// Results are codes: 0 success or a count, -1 failure, -3 end of file.
// Every path is refused (-1) when it is empty, has 259 characters or more,
// or does not stay below the root. The quota ("File.maxStorageSize",
// 16 MB unless set) is charged with every byte a file grows by and credited
// with every byte a file loses; what is left starts as the quota less every
// file below the root, so one budget holds across runs and what
// freeQuota answers is what a write may still use. A file whose owner write bit is clear is
// read-only: it opens for reading only. Hidden is the extended attribute
// "user.vylo.hidden"; where the file system has no user attributes, the
// name is kept in its directory's hidden list (platform/hidden_list.h),
// which follows removes and renames.
//
// Handles and listings are small positive numbers naming entries of tables,
// so a stale or made-up number gives -1.
//
// The closed folders (see accessMode) hold what the runtime trusts: its
// suites and registry, the security files, the trusted roots and the
// install folders. Every change that would move, replace or remove one of
// them, or an ancestor of one, is refused (kRefused) whoever asks: a folder
// renamed into their place would bring its own contents along. A change
// made for a MIDlet (Caller::kMidlet) reaches nothing in them either: no
// open, creation, deletion, rename or attribute change of a path that is a
// closed folder, lies inside one or holds one.
#pragma once

#include <dirent.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_paths.h"
#include "platform/hidden_list.h"

namespace vylo::platform {

// The folder a first start preinstalls from: a suite placed there would be
// installed without a question.
constexpr const char* kPreinstallFolder = "/Windows/VPreinstall/";

// Who a change is made for: the runtime itself, or a MIDlet through its
// file connection.
enum class Caller { kSystem, kMidlet };

class FileSystem {
 public:
  static constexpr int32_t kDefaultQuota = 16 * 1024 * 1024;
  static constexpr int32_t kEndOfFile = -3;
  static constexpr int32_t kRefused = -2;  // the change would touch a closed folder

  // property: the value of a property, or null when unset.
  FileSystem(const std::string& root, std::function<const char*(const char*)> property);
  ~FileSystem();
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  // "File.maxStorageSize": decimal, optional K or M; a product beyond 31
  // bits keeps the plain number; missing, non-positive or unreadable gives
  // the default.
  static int32_t parseMaxStorage(const char* text);

  // Files. flags: bit 0 read, bit 1 write (creates a missing file).
  int32_t open(const std::u16string& path, int32_t flags, int32_t* handle, Caller caller = Caller::kSystem);
  int32_t read(int32_t handle, uint8_t* buffer, int32_t count);
  int32_t write(int32_t handle, const uint8_t* buffer, int32_t count);
  int32_t seek(int32_t handle, int32_t position);
  int32_t truncate(int32_t handle, int32_t length);
  int32_t flush(int32_t handle);
  int32_t close(int32_t handle);

  // Paths.
  int32_t size(const std::u16string& path);
  int32_t kind(const std::u16string& path);  // -1 missing, 1 file, 2 directory
  int32_t remove(const std::u16string& path, Caller caller = Caller::kSystem);
  // Never replaces: fails when `to` exists.
  int32_t rename(const std::u16string& from, const std::u16string& to, Caller caller = Caller::kSystem);
  // Replaces `to` in one step (a file written under a temporary name).
  int32_t renameReplacing(const std::u16string& from, const std::u16string& to, Caller caller = Caller::kSystem);
  int32_t mkdir(const std::u16string& path, Caller caller = Caller::kSystem);

  // Listing: the entries of the prefix's directory whose names begin with
  // the rest of the prefix, as the prefix's directory part + name, a
  // directory's with "/" after it. state: {first call, listing number}.
  static void listOpen(int32_t* state);
  // The entry's length, 0 at the end, -1 on failure; entries longer than
  // capacity are skipped.
  int32_t listNext(const std::u16string& prefix, int32_t* state, std::u16string* entry, int32_t capacity);
  int32_t listClose(int32_t* state);

  int32_t totalSize(const std::u16string& path);
  int32_t freeQuota(const std::u16string& path);
  int32_t directorySize(const std::u16string& path, bool recursive);
  int64_t lastModified(const std::u16string& path);

  int32_t setHidden(const std::u16string& path, bool hidden, Caller caller = Caller::kSystem);
  int32_t setWritable(const std::u16string& path, bool writable, Caller caller = Caller::kSystem);
  int32_t isHidden(const std::u16string& path);  // 0 yes, -1 no
  int32_t canWrite(const std::u16string& path);  // 0 yes, -1 no
  // Keeps hidden names in the lists even where attributes work (tests).
  void useHiddenListsOnly() { hiddenListsOnly_ = true; }

  // 0 legal, -1 not: 1 to 259 characters, no NUL or "\", "*" only with
  // mode 3, ":" only as the second character.
  static int32_t checkName(const std::u16string& name, int32_t mode);
  // 0 for the base directory, the security root ("Ams.securityroot", else
  // the base directory), the three trusted-root directories under
  // "File.rootdir" ("/" unless set), the install folders
  // ("Ams.pending-install-dir", "Ams.local-install-dir" and
  // kPreinstallFolder) and everything below them (compared after resolving
  // both), or when there is no base directory; else 3.
  int32_t accessMode(const std::u16string& path);
  // 0 when path, its links followed, is directory or lies below it (both
  // resolved); -1 otherwise, and when either cannot be resolved.
  int32_t staysBelow(const std::u16string& path, const std::u16string& directory);

  int32_t maxStorage();
  int32_t quotaLeft();  // computes it first when unknown
  int32_t measureQuotaLeft();  // the quota less every file below the root, from the disk

  // The rename that never replaces, by the system call or by link and unlink.
  static int32_t renameWithoutReplacing(const std::string& from, const std::string& to, bool bySystemCall);

 private:
  struct OpenFile {
    int fd = -1;
    int64_t position = 0;
    bool writable = false;
  };
  struct Listing {
    DIR* dir = nullptr;
  };

  // Where a resolved path stands against the closed folders: bits of the
  // ones it is, lies inside, or holds (an ancestor); 0 when it is clear of all.
  static constexpr uint32_t kIsOne = 1, kInsideOne = 2, kHoldsOne = 4;

  std::optional<std::string> hostPath(const std::u16string& path, bool followLast);
  // The closed folders as device paths; empty without a base directory.
  std::vector<std::string> closedFolders();
  // kIsOne or kInsideOne also when a closed folder cannot be resolved, or
  // there is no base directory: then nothing is clear.
  uint32_t standing(const std::string& host);
  // 0 when the change of host may be made for caller; kRefused otherwise.
  // Moving or removing reaches the closed folders themselves and what holds
  // them; writing and creating do not.
  int32_t guard(const std::string& host, Caller caller, bool movesOrRemoves);
  OpenFile* fileOf(int32_t handle);
  int64_t sumDirectory(const std::string& host, size_t pathChars, bool recursive);
  void credit(int64_t bytes);
  std::optional<HiddenList> hiddenListOf(const std::string& host, std::string* name);
  bool listedHidden(const std::string& host);
  bool setListed(const std::string& host, bool hidden);
  void moveListed(const std::string& from, const std::string& to);

  std::string root_;
  std::function<const char*(const char*)> property_;
  std::vector<OpenFile> files_;
  std::vector<Listing> listings_;
  int32_t quota_ = 0;       // 0 until computed
  int32_t quotaLeft_ = -1;  // -1 until computed
  bool hiddenListsOnly_ = false;
};

}  // namespace vylo::platform
