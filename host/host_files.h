// The file layer's back end as C functions: device paths arrive as UTF-16
// characters and a count, and every call answers a code (0 or a count,
// -1 failure, -3 end of file). They work on one process-wide
// platform::FileSystem over the file root, whose quota and base directory
// come from the properties "File.maxStorageSize" and "File.basedir".
// forMidlet (and bit 2 of the open flags) marks a change made for a MIDlet:
// it may not reach the closed folders (platform/file_system.h), and a
// refused change answers -2.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/file_system.h"

constexpr int32_t kOpenForMidlet = 4;  // open flag: made for a MIDlet

extern "C" {
// Start and end of the run loop: the file system over the root is made,
// and dropped with its open handles.
void OPL_file_initialize();
void OPL_file_finalize();

int32_t OPL_file_open(const uint16_t* path, int32_t count, int32_t flags, int32_t* handle);
int32_t OPL_file_read(int32_t handle, uint8_t* buffer, int32_t count);
int32_t OPL_file_write(int32_t handle, const uint8_t* buffer, int32_t count);
int32_t OPL_file_close(int32_t handle);
int32_t OPL_file_truncate(int32_t handle, int32_t length);
int32_t OPL_file_seek(int32_t handle, int32_t position);
int32_t OPL_file_flush(int32_t handle);

int32_t OPL_file_size(const uint16_t* path, int32_t count);
int32_t OPL_file_kind(const uint16_t* path, int32_t count);
int32_t OPL_file_delete(const uint16_t* path, int32_t count, int32_t forMidlet);
int32_t OPL_file_rename(const uint16_t* from, int32_t fromCount, const uint16_t* to, int32_t toCount, int32_t forMidlet);
int32_t OPL_file_renameReplacing(const uint16_t* from, int32_t fromCount, const uint16_t* to, int32_t toCount);
int32_t OPL_file_mkdir(const uint16_t* path, int32_t count, int32_t forMidlet);

int32_t OPL_file_listOpen(int32_t* state);
// The entry into name (capacity characters), its length; 0 at the end.
int32_t OPL_file_listNext(const uint16_t* prefix, int32_t count, uint16_t* name, int32_t capacity, int32_t* state);
int32_t OPL_file_listClose(int32_t* state);

int32_t OPL_file_totalSize(const uint16_t* path, int32_t count);
int32_t OPL_file_freeQuota(const uint16_t* path, int32_t count);
int32_t OPL_file_directorySize(const uint16_t* path, int32_t count, int32_t recursive);
int64_t OPL_file_lastModified(const uint16_t* path, int32_t count);

int32_t OPL_file_setHidden(const uint16_t* path, int32_t count, int32_t hidden, int32_t forMidlet);
int32_t OPL_file_setWritable(const uint16_t* path, int32_t count, int32_t writable, int32_t forMidlet);
int32_t OPL_file_setReadable(const uint16_t* path, int32_t count, int32_t readable);
int32_t OPL_file_isHidden(const uint16_t* path, int32_t count);
int32_t OPL_file_canWrite(const uint16_t* path, int32_t count);
int32_t OPL_file_canRead(const uint16_t* path, int32_t count);

int32_t OPL_file_checkName(const uint16_t* name, int32_t count, int32_t mode);
int32_t OPL_file_accessMode(const uint16_t* path, int32_t count);
int32_t OPL_file_staysBelow(const uint16_t* path, int32_t count, const uint16_t* directory, int32_t directoryCount);

int32_t OPL_file_maxStorage();
int32_t OPL_file_quotaLeft();
}

namespace vylo::host {

// The process-wide file system, made on first use when the run loop did
// not make it.
platform::FileSystem& fileSystem();
// Another file system over the same root, set up as the process's own, for a
// thread that must not share it; property answers its property look-ups.
std::unique_ptr<platform::FileSystem> newFileSystem(std::function<const char*(const char*)> property);

}  // namespace vylo::host
