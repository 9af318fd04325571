/*
 * Turns the C calls of the file layer into calls on one FileSystem. Paths given as characters and
 * a count are copied into strings, a MIDlet mark becomes a Caller, and the FileSystem's answer
 * goes back as it came. The object is made by the first call that needs it and lives until
 * OPL_file_finalize.
 */
#include "host/host_files.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "host/host_properties.h"
#include "platform/home_dir.h"

namespace vylo::host {

namespace {

std::unique_ptr<platform::FileSystem> current;

platform::Caller callerOf(int32_t forMidlet) {
  return forMidlet != 0 ? platform::Caller::kMidlet : platform::Caller::kSystem;
}

// A null pointer or a count of zero or less gives an empty path. The count alone bounds the copy,
// so chars needs no closing zero.
std::u16string text(const uint16_t* chars, int32_t count) {
  if (chars == nullptr || count <= 0) return std::u16string();
  return std::u16string(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(count));
}

}  // namespace

// The caller owns the result. The process's own object is made here too, so the hidden-list
// setting applies alike to it and to those of other threads.
std::unique_ptr<platform::FileSystem> newFileSystem(std::function<const char*(const char*)> property) {
  auto made = std::make_unique<platform::FileSystem>(platform::fileRootDirectory(), std::move(property));
  // Tests run the hidden lists where the file system has attributes.
  if (const char* lists = std::getenv("VYLO_HIDDEN_LISTS"); lists != nullptr && *lists == '1') {
    made->useHiddenListsOnly();
  }
  return made;
}

// The reference is good only until OPL_file_finalize, so fetch it anew for each call, as the
// functions below do.
platform::FileSystem& fileSystem() {
  if (current == nullptr) current = newFileSystem(OPL_os_getProperty);
  return *current;
}

}  // namespace vylo::host

using vylo::host::fileSystem;
using vylo::host::callerOf;
using vylo::host::text;

// Called for its side effect; does nothing when an earlier call already made the file system.
void OPL_file_initialize() { fileSystem(); }

// A later file call does not fail for want of the object: fileSystem() makes a fresh one, without
// the handles dropped here.
void OPL_file_finalize() { vylo::host::current.reset(); }

int32_t OPL_file_open(const uint16_t* path, int32_t count, int32_t flags, int32_t* handle) {
  // Bits 0 and 1 go on as the open mode and bit 2 picks the caller: flags 6 opens with mode 2 for
  // a MIDlet.
  return fileSystem().open(text(path, count), flags & 3, handle, callerOf(flags & kOpenForMidlet));
}

int32_t OPL_file_read(int32_t handle, uint8_t* buffer, int32_t count) {
  return fileSystem().read(handle, buffer, count);
}

int32_t OPL_file_write(int32_t handle, const uint8_t* buffer, int32_t count) {
  return fileSystem().write(handle, buffer, count);
}

int32_t OPL_file_close(int32_t handle) { return fileSystem().close(handle); }

int32_t OPL_file_truncate(int32_t handle, int32_t length) { return fileSystem().truncate(handle, length); }

int32_t OPL_file_seek(int32_t handle, int32_t position) { return fileSystem().seek(handle, position); }

int32_t OPL_file_flush(int32_t handle) { return fileSystem().flush(handle); }

int32_t OPL_file_size(const uint16_t* path, int32_t count) { return fileSystem().size(text(path, count)); }

int32_t OPL_file_kind(const uint16_t* path, int32_t count) { return fileSystem().kind(text(path, count)); }

int32_t OPL_file_delete(const uint16_t* path, int32_t count, int32_t forMidlet) {
  return fileSystem().remove(text(path, count), callerOf(forMidlet));
}

// The one mark goes with both paths, the source and the target.
int32_t OPL_file_rename(const uint16_t* from, int32_t fromCount, const uint16_t* to, int32_t toCount,
                        int32_t forMidlet) {
  return fileSystem().rename(text(from, fromCount), text(to, toCount), callerOf(forMidlet));
}

// Takes no MIDlet mark and passes no caller, unlike OPL_file_rename.
int32_t OPL_file_renameReplacing(const uint16_t* from, int32_t fromCount, const uint16_t* to, int32_t toCount) {
  return fileSystem().renameReplacing(text(from, fromCount), text(to, toCount));
}

int32_t OPL_file_mkdir(const uint16_t* path, int32_t count, int32_t forMidlet) {
  return fileSystem().mkdir(text(path, count), callerOf(forMidlet));
}

int32_t OPL_file_listOpen(int32_t* state) {
  // listOpen is static, so starting a listing does not make the file system; the first listNext
  // does if need be.
  vylo::platform::FileSystem::listOpen(state);
  return 0;
}

int32_t OPL_file_listNext(const uint16_t* prefix, int32_t count, uint16_t* name, int32_t capacity, int32_t* state) {
  std::u16string entry;
  int32_t n = fileSystem().listNext(text(prefix, count), state, &entry, capacity);
  // A zero or negative n skips the loop and leaves name alone. No closing zero is written, so the
  // caller must go by the returned length.
  for (int32_t i = 0; i < n; i++) name[i] = entry[static_cast<size_t>(i)];
  return n;
}

int32_t OPL_file_listClose(int32_t* state) { return fileSystem().listClose(state); }

int32_t OPL_file_totalSize(const uint16_t* path, int32_t count) { return fileSystem().totalSize(text(path, count)); }

int32_t OPL_file_freeQuota(const uint16_t* path, int32_t count) { return fileSystem().freeQuota(text(path, count)); }

int32_t OPL_file_directorySize(const uint16_t* path, int32_t count, int32_t recursive) {
  return fileSystem().directorySize(text(path, count), recursive != 0);
}

int64_t OPL_file_lastModified(const uint16_t* path, int32_t count) {
  return fileSystem().lastModified(text(path, count));
}

int32_t OPL_file_setHidden(const uint16_t* path, int32_t count, int32_t hidden, int32_t forMidlet) {
  return fileSystem().setHidden(text(path, count), hidden != 0, callerOf(forMidlet));
}

int32_t OPL_file_setWritable(const uint16_t* path, int32_t count, int32_t writable, int32_t forMidlet) {
  return fileSystem().setWritable(text(path, count), writable != 0, callerOf(forMidlet));
}

// Every file is readable.
int32_t OPL_file_setReadable(const uint16_t*, int32_t, int32_t) { return 0; }

int32_t OPL_file_isHidden(const uint16_t* path, int32_t count) { return fileSystem().isHidden(text(path, count)); }

int32_t OPL_file_canWrite(const uint16_t* path, int32_t count) { return fileSystem().canWrite(text(path, count)); }

// Answers 0 without looking at the path, so one that does not exist gets 0 too.
int32_t OPL_file_canRead(const uint16_t*, int32_t) { return 0; }

int32_t OPL_file_checkName(const uint16_t* name, int32_t count, int32_t mode) {
  // Static as well: a name can be checked before the file system is made.
  return vylo::platform::FileSystem::checkName(text(name, count), mode);
}

int32_t OPL_file_accessMode(const uint16_t* path, int32_t count) {
  return fileSystem().accessMode(text(path, count));
}

int32_t OPL_file_staysBelow(const uint16_t* path, int32_t count, const uint16_t* directory, int32_t directoryCount) {
  return fileSystem().staysBelow(text(path, count), text(directory, directoryCount));
}

int32_t OPL_file_maxStorage() { return fileSystem().maxStorage(); }

int32_t OPL_file_quotaLeft() { return fileSystem().quotaLeft(); }
