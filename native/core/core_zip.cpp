// Natives of com.vylo.zip: the CRC-32 of a byte range and the zlib streams
// of InflaterInputStream and DeflaterOutputStream. A stream's z_stream is C
// memory named by an int field of the Java object; the natives check every
// array range before zlib sees a pointer into it, and allocate nothing on
// the Java heap, so the arrays stay put while zlib works on them.
#include <cstdint>
#include <cstdlib>

#include "generated/rom_layout.h"
#include "native/file/vylo_zip.h"
#include "vm/host_text.h"
#include "vm/upcalls.h"

using namespace vylo;

namespace {

constexpr int32_t kNullPointer = 0;
constexpr int32_t kArrayIndexOutOfBounds = 1;
constexpr int32_t kIllegalArgument = 17;
constexpr int32_t kIOException = 19;
constexpr int32_t kIndexOutOfBounds = 20;

int32_t* intField(ObjectHeader* object, int offset) {
  return reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(object) + offset);
}

// The bytes of array[offset, offset + length), after the checks.
uint8_t* rangeOf(ArrayObject* array, int32_t offset, int32_t length, int32_t outOfBoundsKind) {
  if (array == nullptr) Vylo_ThrowByKind(kNullPointer);
  if (offset < 0 || length < 0 || offset > array->length - length) Vylo_ThrowByKind(outOfBoundsKind);
  return arrayData<uint8_t>(array) + offset;
}

z_stream* streamOf(int32_t handle) {
  // An ended stream is 0: using it again is the caller's I/O error.
  if (handle == 0) Vylo_ThrowByKind(kIOException);
  return reinterpret_cast<z_stream*>(handle);
}

z_stream* newStream() { return static_cast<z_stream*>(std::calloc(1, sizeof(z_stream))); }

void endInflater(int32_t handle) {
  if (handle == 0) return;
  z_stream* stream = reinterpret_cast<z_stream*>(handle);
  Vylo_inflateEnd(stream);
  std::free(stream);
}

void endDeflater(int32_t handle) {
  if (handle == 0) return;
  z_stream* stream = reinterpret_cast<z_stream*>(handle);
  Vylo_deflateEnd(stream);
  std::free(stream);
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------- ZipArchive

int32_t vylo_native_ZipArchive_crc32(ArrayObject* bytes, int32_t offset, int32_t length) {
  const uint8_t* data = rangeOf(bytes, offset, length, kIndexOutOfBounds);
  return static_cast<int32_t>(Vylo_crc32(0, data, static_cast<uint32_t>(length)));
}

int32_t vylo_native_ZipArchive_crc32Continued(int32_t crc, ArrayObject* bytes, int32_t offset, int32_t length) {
  const uint8_t* data = rangeOf(bytes, offset, length, kIndexOutOfBounds);
  return static_cast<int32_t>(Vylo_crc32(static_cast<uint32_t>(crc), data, static_cast<uint32_t>(length)));
}

// ---------------------------------------------------------------- InflaterInputStream

int32_t vylo_native_InflaterInputStream_nativeCreate() {
  z_stream* stream = newStream();
  if (stream == nullptr) return 0;
  if (Vylo_inflateInit(stream, 0) != 0) {
    std::free(stream);
    return 0;
  }
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(stream));
}

int32_t vylo_native_InflaterInputStream_nativeInflate(ObjectHeader* self, int32_t handle, ArrayObject* input,
                                                      int32_t inputOffset, int32_t inputLength, ArrayObject* output,
                                                      int32_t outputOffset, int32_t outputLength) {
  namespace f = romlayout::InflaterInputStream;
  z_stream* stream = streamOf(handle);
  const uint8_t* in = rangeOf(input, inputOffset, inputLength, kArrayIndexOutOfBounds);
  uint8_t* out = rangeOf(output, outputOffset, outputLength, kArrayIndexOutOfBounds);
  int32_t consumed = 0;
  int32_t produced = 0;
  int32_t result = Vylo_inflate(stream, in, inputLength, out, outputLength, &consumed, &produced);
  *intField(self, f::field_consumed) = consumed;
  *intField(self, f::field_produced) = produced;
  return result;
}

void vylo_native_InflaterInputStream_nativeEnd(int32_t handle) { endInflater(handle); }

void vylo_native_InflaterInputStream_release(ObjectHeader* self) {
  int32_t* handle = intField(self, romlayout::InflaterInputStream::field_stream);
  int32_t stream = *handle;
  *handle = 0;
  endInflater(stream);
}

// ---------------------------------------------------------------- DeflaterOutputStream

int32_t vylo_native_DeflaterOutputStream_nativeCreate() {
  z_stream* stream = newStream();
  if (stream == nullptr) return 0;
  if (Vylo_deflateInit(stream, 3) != 0) {
    std::free(stream);
    return 0;
  }
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(stream));
}

int32_t vylo_native_DeflaterOutputStream_nativeDeflate(ObjectHeader* self, int32_t handle, ArrayObject* input,
                                                       int32_t inputOffset, int32_t inputLength, ArrayObject* output,
                                                       int32_t outputOffset, int32_t outputLength, int32_t flushMode) {
  namespace f = romlayout::DeflaterOutputStream;
  z_stream* stream = streamOf(handle);
  // No input is a flush or the finish: the array may then be null.
  const uint8_t* in = input == nullptr && inputLength == 0 && inputOffset == 0
                          ? nullptr
                          : rangeOf(input, inputOffset, inputLength, kArrayIndexOutOfBounds);
  uint8_t* out = rangeOf(output, outputOffset, outputLength, kArrayIndexOutOfBounds);
  if (flushMode < Z_NO_FLUSH || flushMode > Z_FINISH) Vylo_ThrowByKind(kIllegalArgument);
  int32_t consumed = 0;
  int32_t produced = 0;
  int32_t result = Vylo_deflate(stream, in, inputLength, out, outputLength, flushMode, &consumed, &produced);
  *intField(self, f::field_consumed) = consumed;
  *intField(self, f::field_produced) = produced;
  return result;
}

void vylo_native_DeflaterOutputStream_nativeEnd(int32_t handle) { endDeflater(handle); }

void vylo_native_DeflaterOutputStream_release(ObjectHeader* self) {
  int32_t* handle = intField(self, romlayout::DeflaterOutputStream::field_stream);
  int32_t stream = *handle;
  *handle = 0;
  endDeflater(stream);
}

}  // extern "C"
