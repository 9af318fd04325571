// The upcalls: the services native C code calls.
// They run on the VM thread inside a native routine that compiled code called
// after writing its register-save record, so a throwing upcall unwinds straight
// from that record into the compiled caller: its C frames are abandoned and it
// never returns. The OrNull forms return null instead of throwing.
//
// Throw kinds of Vylo_ThrowByKind: 0 NullPointerException, 1
// ArrayIndexOutOfBoundsException, 16 StringIndexOutOfBoundsException, 17
// IllegalArgumentException, 18 the preallocated OutOfMemoryError, 19
// java.io.IOException, 20 IndexOutOfBoundsException; other kinds are fatal.
#pragma once

#include <cstdint>

#include "layout/object_layout.h"

namespace vylo {
struct ThreadSync;
struct EventQueue;
}

extern "C" {
using VyloObject = vylo::ObjectHeader*;
using VyloClass = vylo::ClassDescriptor*;
using VyloArray = vylo::ArrayObject*;
using VyloString = vylo::StringObject*;

VyloArray Vylo_NewBooleanArray(int32_t n);
VyloArray Vylo_NewByteArray(int32_t n);
VyloArray Vylo_NewCharArray(int32_t n);
VyloArray Vylo_NewShortArray(int32_t n);
VyloArray Vylo_NewIntArray(int32_t n);
VyloArray Vylo_NewLongArray(int32_t n);
VyloArray Vylo_NewObjectArray(int32_t n);
VyloObject Vylo_NewObject(VyloClass cls);

VyloString Vylo_NewStringChars(const uint16_t* chars, int32_t count);
VyloString Vylo_NewStringCharsOrNull(const uint16_t* chars, int32_t count);
VyloString Vylo_NewStringUTF(const char* utf8);
VyloString Vylo_NewStringUTFOrNull(const char* utf8);
VyloString Vylo_NewStringUTFLen(const char* utf8, int32_t bytes);
VyloString Vylo_NewStringUTFLenOrNull(const char* utf8, int32_t bytes);
VyloString Vylo_NewStringOfLength(int32_t n);
VyloString Vylo_NewStringOfLengthOrNull(int32_t n);

// Modified UTF-8 with a NUL: bytes written with the NUL, -1 when cut short;
// with no buffer, the bytes needed.
int32_t Vylo_StringToUTF8(VyloString s, char* buffer, int32_t size);
int32_t Vylo_StringRangeToUTF8(VyloString s, int32_t start, int32_t count, char* buffer, int32_t size);
// Latin-1 with "?" for characters outside 1-255: count + 1, or -1 when cut short.
int32_t Vylo_StringToLatin1(VyloString s, char* buffer, int32_t size);
int32_t Vylo_StringRangeToLatin1(VyloString s, int32_t start, int32_t count, char* buffer, int32_t size);

// The interned String equal to the name (slashes read as dots when asked), or null.
VyloString Vylo_FindInternedUTF(const char* utf8, int32_t start, int32_t count, int32_t slashToDot);

void Vylo_CopyMemory(const void* source, void* destination, uint32_t n);

[[noreturn]] void Vylo_ThrowByKind(int32_t kind);
// These return (without throwing) when no such class is linked.
void Vylo_ThrowByClassName(const char* className);
void Vylo_ThrowByNameWithMessage(const char* className, VyloString message);
void Vylo_ThrowNew(const char* className, const char* messageUtf8);
[[noreturn]] void Vylo_Throw(VyloObject exception);

int32_t Vylo_IsAssignableFrom(VyloClass target, VyloClass from);
int32_t Vylo_IsInstance(VyloClass cls, VyloObject object);
VyloClass Vylo_FindLinkedClass(VyloString name);
void Vylo_ReclaimMemory(int32_t mode);
int32_t Vylo_ReturnZero1(uint32_t);
int32_t Vylo_ReturnZero2(uint32_t, uint32_t, uint32_t);
int32_t Vylo_ReturnZero3(uint32_t, uint32_t, uint32_t, uint32_t);
// The current thread's ThreadSync, made on first use (OutOfMemoryError).
vylo::ThreadSync* Vylo_GetCurrentThreadSync();

// Entries with no Java code below them. The signals and the slice expiry
// may be called from any native thread (timers, asynchronous calls, the
// UI thread): they only store words. Each signal has a second entry of the
// same effect (the B forms); WithValue stores the first result word,
// WithValue2 the second, before signalling.
void Vylo_Signal(vylo::ThreadSync* sync);
void Vylo_SignalB(vylo::ThreadSync* sync);
void Vylo_SignalWithValue(vylo::ThreadSync* sync, int32_t value);
void Vylo_SignalWithValueB(vylo::ThreadSync* sync, int32_t value);
void Vylo_SignalWithValue2(vylo::ThreadSync* sync, int32_t value);
void Vylo_SignalWithValue2B(vylo::ThreadSync* sync, int32_t value);
void Vylo_SliceExpired();
// Posts into the system event queue from any thread (dropped while it does
// not exist or is full); the first word is ignored. Key codes and values
// keep their low 28 bits, x and y 13 bits, the button 2 bits; PostKindEvent
// takes kinds 10 to 15 only. PostQueueEvent posts into the given queue.
void Vylo_PostSystemEvent(uint32_t, int32_t code);
void Vylo_PostRawEvent(uint32_t, int32_t code);
void Vylo_PostQueueEvent(vylo::EventQueue* queue, int32_t code);
void Vylo_PostKeyDown(uint32_t, int32_t keyCode);
void Vylo_PostKeyUp(uint32_t, int32_t keyCode);
void Vylo_PostPenDown(uint32_t, int32_t button, int32_t x, int32_t y);
void Vylo_PostPenUp(uint32_t, int32_t button, int32_t x, int32_t y);
void Vylo_PostPointer(uint32_t, int32_t x, int32_t y);
void Vylo_PostChannelEvent(uint32_t, int32_t channel, int32_t subChannel, int32_t value);
void Vylo_PostKindEvent(uint32_t, int32_t kind, int32_t value);
// The host loop's entries, on the VM thread: start a run (0), lend the
// processor for ms (-3 the run ended, -1 the time ran out, else ms to the
// next timed wake-up), end the run, and the code of its last exit.
int32_t Vylo_StartVM(int32_t argc, const char* const* argv);
int32_t Vylo_RunScheduler(int32_t ms);
void Vylo_ShutdownVM();
int32_t Vylo_GetExitCode();
}

namespace vylo {

class Upcall {
 public:
  // Writes characters start .. start+count-1 (see Vylo_StringRangeToUTF8).
  static int32_t toUtf8(const StringObject* s, int32_t start, int32_t count, char* buffer, int32_t size);
  static int32_t toLatin1(const StringObject* s, int32_t start, int32_t count, char* buffer, int32_t size);
  // The linked class of a modified UTF-8 name with "/" or "." separators.
  static ClassDescriptor* findLinkedClass(const char* className);
  // Set while the collector runs cleanup calls: reclaim requests are ignored then.
  static void setInCleanup(bool on) { inCleanup_ = on; }
  static bool inCleanup() { return inCleanup_; }

 private:
  static bool inCleanup_;
};

}  // namespace vylo
