// Natives of com.vylo.io.NativeFile over the file back end (host/host_files.h).
// Each answers the back end's code and never throws: the Java side turns a
// failure into an IOException carrying the path. Paths arrive as Strings,
// buffers as arrays whose ranges the Java side checked; they are checked
// here again so that a bad call fails instead of touching memory.
#include <cstdint>

#include "generated/rom_layout.h"
#include "host/host_files.h"
#include "vm/native_call_state.h"

using namespace vylo;
namespace layout = vylo::romlayout::NativeFile;

namespace {

// The offset counts bytes from the start of the object, and T must match the field's stored width:
// the flags below are read as uint8_t and the handle as int32_t. A wider T would also read or
// overwrite the neighbouring bytes.
template <typename T>
T& fieldOf(ObjectHeader* object, int offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(object) + offset);
}

// Together with countOf this turns a null String into a null pointer with count 0, so the natives
// below pass paths on without a check of their own and leave the answer for a null path to the
// back end.
const uint16_t* charsOf(const StringObject* s) { return s == nullptr ? nullptr : stringChars(s); }
int32_t countOf(const StringObject* s) { return s == nullptr ? 0 : s->count; }

// The test subtracts instead of adding, because offset + count could overflow: offset 2147483647
// with count 1 would wrap to a negative sum and pass. With length 10 and count 4, offset 6 passes
// and 7 fails. Count 0 at offset == length is accepted. The null test must come first, since the
// last term reads a->length.
bool inRange(const ArrayObject* a, int32_t offset, int32_t count) {
  return a != nullptr && offset >= 0 && count >= 0 && offset <= a->length - count;
}

}  // namespace

extern "C" {

// Takes the path and the forMidlet flag from the object's own fields and writes the handle back
// there. The fields change only when the back end answers 0, so after a failure isOpen and the
// handle keep their earlier values.
int32_t vylo_native_NativeFile_nativeOpen(ObjectHeader* self, int32_t mode) {
  // Kept where it is while the back end runs.
  uint32_t* top = NativeCalls::top();
  // The root is the address of the parameter itself, and self is used again after the open to
  // store the handle.
  NativeCalls::pushRoot(&self);
  auto* path = fieldOf<StringObject*>(self, layout::field_path);
  int32_t handle = 0;
  // The boolean becomes one bit beside the mode, whereas delete, rename and mkdir pass forMidlet
  // as a separate argument.
  int32_t flags = mode | (fieldOf<uint8_t>(self, layout::field_forMidlet) != 0 ? kOpenForMidlet : 0);
  int32_t result = OPL_file_open(charsOf(path), countOf(path), flags, &handle);
  if (result == 0) {
    fieldOf<int32_t>(self, layout::field_handle) = handle;
    fieldOf<uint8_t>(self, layout::field_isOpen) = 1;
  }
  // Reached after success and failure alike. An early return added above would leave a root that
  // points into a finished stack frame.
  NativeCalls::restoreTop(top);
  return result;
}

// The isOpen flag makes a repeated call harmless: the second one finds it clear and does not close
// the same handle twice. The result of the close is dropped.
void vylo_native_NativeFile_nativeRelease(ObjectHeader* self) {
  if (fieldOf<uint8_t>(self, layout::field_isOpen) == 0) return;
  OPL_file_close(fieldOf<int32_t>(self, layout::field_handle));
  fieldOf<uint8_t>(self, layout::field_isOpen) = 0;
}

// The offset is in bytes, as the data is addressed as uint8_t. A bad range answers -1 before the
// back end is called.
int32_t vylo_native_NativeFile_nativeRead(int32_t handle, ArrayObject* buffer, int32_t offset, int32_t count) {
  if (!inRange(buffer, offset, count)) return -1;
  return OPL_file_read(handle, arrayData<uint8_t>(buffer) + offset, count);
}

int32_t vylo_native_NativeFile_nativeWrite(int32_t handle, ArrayObject* buffer, int32_t offset, int32_t count) {
  if (!inRange(buffer, offset, count)) return -1;
  return OPL_file_write(handle, arrayData<uint8_t>(buffer) + offset, count);
}

// Works on the bare handle and does not touch the object's isOpen field. The Java side has to
// clear that flag itself, or a later nativeRelease closes the handle again.
int32_t vylo_native_NativeFile_nativeClose(int32_t handle) { return OPL_file_close(handle); }

int32_t vylo_native_NativeFile_nativeTruncate(int32_t handle, int32_t length) {
  return OPL_file_truncate(handle, length);
}

int32_t vylo_native_NativeFile_nativeSeek(int32_t handle, int32_t position) { return OPL_file_seek(handle, position); }

int32_t vylo_native_NativeFile_nativeFlush(int32_t handle) { return OPL_file_flush(handle); }

int32_t vylo_native_NativeFile_nativeSize(StringObject* path) { return OPL_file_size(charsOf(path), countOf(path)); }

int32_t vylo_native_NativeFile_nativeKind(StringObject* path) { return OPL_file_kind(charsOf(path), countOf(path)); }

int32_t vylo_native_NativeFile_nativeDelete(StringObject* path, int32_t forMidlet) {
  return OPL_file_delete(charsOf(path), countOf(path), forMidlet);
}

int32_t vylo_native_NativeFile_nativeRename(StringObject* from, StringObject* to, int32_t forMidlet) {
  return OPL_file_rename(charsOf(from), countOf(from), charsOf(to), countOf(to), forMidlet);
}

int32_t vylo_native_NativeFile_nativeRenameReplacing(StringObject* from, StringObject* to) {
  return OPL_file_renameReplacing(charsOf(from), countOf(from), charsOf(to), countOf(to));
}

int32_t vylo_native_NativeFile_nativeMkdir(StringObject* path, int32_t forMidlet) {
  return OPL_file_mkdir(charsOf(path), countOf(path), forMidlet);
}

// The directory argument is unused here; the prefix goes to nativeListNext instead. The same state
// array, at least two ints long, must be passed to open, next and close.
int32_t vylo_native_NativeFile_nativeListOpen(StringObject*, ArrayObject* state) {
  if (!inRange(state, 0, 2)) return -1;
  return OPL_file_listOpen(arrayData<int32_t>(state));
}

// The name array is the output buffer, and its length is passed as the capacity in UTF-16 units,
// not bytes.
int32_t vylo_native_NativeFile_nativeListNext(StringObject* prefix, ArrayObject* state, ArrayObject* name) {
  if (!inRange(state, 0, 2) || name == nullptr) return -1;
  return OPL_file_listNext(charsOf(prefix), countOf(prefix), arrayData<uint16_t>(name), name->length,
                           arrayData<int32_t>(state));
}

int32_t vylo_native_NativeFile_nativeListClose(ArrayObject* state) {
  if (!inRange(state, 0, 2)) return -1;
  return OPL_file_listClose(arrayData<int32_t>(state));
}

int32_t vylo_native_NativeFile_nativeTotalSize(StringObject* path) {
  return OPL_file_totalSize(charsOf(path), countOf(path));
}

int32_t vylo_native_NativeFile_nativeFreeQuota(StringObject* path) {
  return OPL_file_freeQuota(charsOf(path), countOf(path));
}

int32_t vylo_native_NativeFile_nativeDirectorySize(StringObject* path, int32_t recursive) {
  return OPL_file_directorySize(charsOf(path), countOf(path), recursive);
}

int64_t vylo_native_NativeFile_nativeLastModified(StringObject* path) {
  return OPL_file_lastModified(charsOf(path), countOf(path));
}

int32_t vylo_native_NativeFile_nativeSetHidden(StringObject* path, int32_t flag, int32_t forMidlet) {
  return OPL_file_setHidden(charsOf(path), countOf(path), flag, forMidlet);
}

int32_t vylo_native_NativeFile_nativeSetWritable(StringObject* path, int32_t flag, int32_t forMidlet) {
  return OPL_file_setWritable(charsOf(path), countOf(path), flag, forMidlet);
}

int32_t vylo_native_NativeFile_nativeSetReadable(StringObject* path, int32_t flag) {
  return OPL_file_setReadable(charsOf(path), countOf(path), flag);
}

int32_t vylo_native_NativeFile_nativeIsHidden(StringObject* path) {
  return OPL_file_isHidden(charsOf(path), countOf(path));
}

int32_t vylo_native_NativeFile_nativeCanWrite(StringObject* path) {
  return OPL_file_canWrite(charsOf(path), countOf(path));
}

int32_t vylo_native_NativeFile_nativeCanRead(StringObject* path) {
  return OPL_file_canRead(charsOf(path), countOf(path));
}

int32_t vylo_native_NativeFile_nativeCheckName(StringObject* name, int32_t mode) {
  return OPL_file_checkName(charsOf(name), countOf(name), mode);
}

int32_t vylo_native_NativeFile_nativeAccessMode(StringObject* path) {
  return OPL_file_accessMode(charsOf(path), countOf(path));
}

int32_t vylo_native_NativeFile_nativeStaysBelow(StringObject* path, StringObject* directory) {
  return OPL_file_staysBelow(charsOf(path), countOf(path), charsOf(directory), countOf(directory));
}

}  // extern "C"
