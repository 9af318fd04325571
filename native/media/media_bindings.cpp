// The Java side's entries into the media natives (NativePlayerBridge): Java
// arrays are checked and unpacked, and the calls that may wait park the
// calling Java thread (the bridge repeats them through AsyncNative.step).
#include <cstdint>

#include "generated/rom_layout.h"
#include "native/media/media_natives.h"
#include "layout/object_layout.h"
#include "vm/upcalls.h"

using namespace vylo;

namespace {

namespace engineLayout = romlayout::NativePlayerEngine;
namespace wavLayout = romlayout::WavFileParser;

constexpr int32_t kWavCode = 3;

template <typename T>
T& javaField(ObjectHeader* object, int offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(object) + offset);
}

// The bytes [offset, offset + length) of a Java byte array, or nullptr when
// that is not a range of it. No array stands for no bytes.
const uint8_t* bytesOf(ArrayObject* array, int32_t offset, int32_t length, bool* ok) {
  *ok = false;
  if (offset < 0 || length < 0) return nullptr;
  if (array == nullptr) {
    *ok = length == 0;
    return nullptr;
  }
  if (offset > array->length - length) return nullptr;
  *ok = true;
  return arrayData<uint8_t>(array) + offset;
}

}  // namespace

extern "C" {

int32_t vylo_native_NativePlayerBridge_nativeServiceStart() { return CPL_media_serviceStart(); }

int32_t vylo_native_NativePlayerBridge_nativeServiceStop() { return CPL_media_serviceStop(); }

// 0 when no native player could be made.
int32_t vylo_native_NativePlayerBridge_nativeCreatePlayer(ObjectHeader*, int32_t code, ArrayObject* bytes,
                                                          int32_t length) {
  bool ok;
  const uint8_t* data = bytesOf(bytes, 0, length, &ok);
  return ok ? CPL_media_createPlayer(code, data, length) : 0;
}

// A WAV player opens its output in the PCM format of the engine's parser
// (the Java side passes only engines whose source is a WavFileParser).
int32_t vylo_native_NativePlayerBridge_nativePrefetch(ObjectHeader* engine, int32_t code, int32_t handle,
                                                      ArrayObject* bytes, int32_t length) {
  bool ok;
  const uint8_t* data = bytesOf(bytes, 0, length, &ok);
  if (!ok || engine == nullptr) return -1;
  int32_t rate = 0, bits = 0, channels = 0;
  if (code == kWavCode) {
    ObjectHeader* parser = javaField<ObjectHeader*>(engine, engineLayout::field_source);
    if (parser == nullptr) return -1;
    rate = javaField<int32_t>(parser, wavLayout::field_sampleRate);
    bits = javaField<int32_t>(parser, wavLayout::field_bitsPerSample);
    channels = javaField<int32_t>(parser, wavLayout::field_channels);
  }
  return CPL_media_prefetch(code, handle, rate, bits, channels, data, length, nullptr);
}

int32_t vylo_native_NativePlayerBridge_nativeStreamWrite(int32_t handle, ArrayObject* bytes, int32_t offset,
                                                         int32_t length, int32_t endFlag) {
  bool ok;
  const uint8_t* data = bytesOf(bytes, offset, length, &ok);
  return ok ? CPL_media_streamWrite(handle, data, length, endFlag, nullptr) : -1;
}

int32_t vylo_native_NativePlayerBridge_nativeCommand(int32_t handle, int32_t code, int32_t command,
                                                     int32_t argument) {
  return CPL_media_command(handle, code, command, argument, nullptr);
}

// Why the last player creation failed, or null.
VyloString vylo_native_NativePlayerBridge_nativeRefusal() {
  const std::string& why = vylo::media::lastRefusal();
  return why.empty() ? nullptr : Vylo_NewStringUTF(why.c_str());
}

int32_t vylo_native_NativePlayerBridge_nativeQuery(int32_t code, int32_t property) {
  return CPL_media_query(code, property);
}

int32_t vylo_native_NativePlayerBridge_nativeShortMidiEvent(int32_t handle, int32_t type, int32_t data1,
                                                            int32_t data2) {
  return CPL_media_shortMidiEvent(handle, type, data1, data2);
}

int32_t vylo_native_NativePlayerBridge_nativeLongMidiEvent(int32_t handle, ArrayObject* bytes, int32_t offset,
                                                           int32_t length) {
  bool ok;
  const uint8_t* data = bytesOf(bytes, offset, length, &ok);
  return ok ? CPL_media_longMidiEvent(handle, data, 0, length) : -1;
}

}  // extern "C"
