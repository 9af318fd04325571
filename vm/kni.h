// KNI: the checked native interface.
// Argument checks for native code that stop the virtual machine with a message
// on any misuse, and the allocating routines that report a failure as the
// pending exception of the native call instead of throwing.
#pragma once

#include <cstdint>

#include "layout/object_layout.h"

namespace vylo {

class KNI {
 public:
  // Type letters: 'O' any object, 'S' a String, 'C' a Class, 'A' an array;
  // lower case: the same, or null.
  static void verifyObject(const ObjectHeader* object, char letter);
  // The field's address; fieldId is an instance offset, or a static field's
  // address when object is null. type 2 is a reference (value checked).
  static void* verifyField(ObjectHeader* object, int32_t fieldId, int type, ObjectHeader* value);
  static void setObjectField(ObjectHeader* object, int32_t fieldId, int type, ObjectHeader* value);
  static void* verifyArrayElement(ArrayObject* array, int32_t index, int type, ObjectHeader* value);
  static void verifyArraySetObj(ArrayObject* array, int32_t index, int type, ObjectHeader* value);
  // Copies count bytes at byte offset between a primitive array and a buffer.
  static void verifyArrayCopy(ArrayObject* array, int32_t offset, int32_t count, void* buffer, bool toArray);
  static void getStringRange(const StringObject* s, int32_t offset, int32_t count, uint16_t* buffer);
  // A field's offset (instance) or address (static), 0 when there is none.
  static int32_t getFieldID(const ClassDescriptor* cls, const char* name, const char* signature, bool isStatic);

  static StringObject* newString(const uint16_t* chars, int32_t count);
  static StringObject* newStringUtf(const char* bytes, bool slashToDot);
  // -1 when no such class is linked; else 0 with the exception pending.
  static int32_t throwNew(const StringObject* className, const StringObject* message);
  [[noreturn]] static void fatalError(const char* message);

  // The exception a native routine leaves for its caller to throw.
  static ObjectHeader* pendingException() { return pending_; }
  static ObjectHeader* takePendingException();
  // The collector's cleanup calls run natives of their own meanwhile.
  static void setPendingException(ObjectHeader* exception) { pending_ = exception; }
  static ObjectHeader** pendingSlot() { return &pending_; }

 private:
  static ObjectHeader* pending_;
};

}  // namespace vylo

extern "C" {
int32_t Vylo_ThrowNewPending(vylo::StringObject* className, vylo::StringObject* message);
int32_t Vylo_GetFieldID(vylo::ClassDescriptor* cls, const char* name, const char* signature, int32_t isStatic);
void Vylo_VerifyObject(vylo::ObjectHeader* object, int32_t letter);
void* Vylo_VerifyField(vylo::ObjectHeader* object, int32_t fieldId, int32_t type, vylo::ObjectHeader* value);
void Vylo_SetObjectField(vylo::ObjectHeader* object, int32_t fieldId, int32_t type, vylo::ObjectHeader* value);
void* Vylo_VerifyArrayElement(vylo::ArrayObject* array, int32_t index, int32_t type, vylo::ObjectHeader* value);
void Vylo_SetObjectArrayElement(vylo::ArrayObject* array, int32_t index, int32_t type, vylo::ObjectHeader* value);
void Vylo_CopyArrayRange(vylo::ArrayObject* array, int32_t offset, int32_t count, void* buffer, int32_t toArray);
void Vylo_GetStringRange(vylo::StringObject* s, int32_t offset, int32_t count, uint16_t* buffer);
vylo::StringObject* Vylo_NewStringChecked(const uint16_t* chars, int32_t count);
vylo::StringObject* Vylo_NewStringUTFChecked(const char* utf8, int32_t slashToDot);
[[noreturn]] void Vylo_FatalError(const char* message);
}
