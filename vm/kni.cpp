/*
 * Gives native code access to Java objects, strings and arrays through checks that stop the VM on
 * misuse. The verify routines test the object first, then the type of the field or element, and
 * only then return an address or copy data; the setters store through that address. An id from
 * getFieldID is what verifyField expects, and 0 means no field to both. Routines that make strings
 * or exceptions leave an exception in the single pending_ slot, which takePendingException
 * empties. The extern "C" functions forward to the class, turning int arguments into bool or char
 * where needed.
 */
#include "vm/kni.h"

#include <cstring>
#include <string>

#include "classes/class_members.h"
#include "classes/class_registry.h"
#include "classes/utf8.h"
#include "vm/heap.h"
#include "vm/java_string.h"
#include "vm/known_classes.h"
#include "vm/native_call_state.h"
#include "vm/throw.h"
#include "vm/type_check.h"
#include "vm/upcalls.h"
#include "vm/vm_start.h"

namespace vylo {

// One slot serves the whole process: null means nothing is pending, and a new exception replaces
// one that has not been taken yet.
ObjectHeader* KNI::pending_ = nullptr;

namespace {
constexpr int kReferenceType = 2;

[[noreturn]] void fail(const char* message, const ObjectHeader* object = nullptr) { VM::fatalError(message, object); }

// Follows two links: the object's vtable leads to its class descriptor, and that descriptor, being
// an object itself, must have a vtable that leads to java.lang.Class. Each link is tested for null
// before it is followed, but o itself must not be null.
bool isClassObject(const ObjectHeader* o) {
  const ClassDescriptor* classClass = KnownClasses::find(KnownClass::Class);
  return o->vtable != nullptr && o->vtable->klass != nullptr && o->vtable->klass->header.vtable != nullptr &&
         o->vtable->klass->header.vtable->klass == classClass;
}

bool isPrimitiveArray(const ArrayObject* a) {
  return (vtableSizeWord(a->header.vtable) & vt::kReferenceElements) == 0;
}

// An array class keeps its element class in the superclass field, so this is meaningful only for
// arrays; for other classes the same field is the real superclass that getFieldID walks.
ClassDescriptor* elementClass(const ArrayObject* a) { return a->header.vtable->klass->superclass; }

// The class id a field signature stands for; 0 when unknown.
int typeOfSignature(const char* signature) {
  // Primitive letters map straight to fixed class ids without a registry lookup. An empty
  // signature matches no case here and no branch below, so it ends as 0.
  switch (signature[0]) {
    case 'B': return type::kByte;
    case 'C': return type::kChar;
    case 'D': return type::kDouble;
    case 'F': return type::kFloat;
    case 'I': return type::kInt;
    case 'J': return type::kLong;
    case 'S': return type::kShort;
    case 'Z': return type::kBoolean;
    default: break;
  }
  std::string name;
  if (signature[0] == 'L') {
    const char* end = std::strchr(signature, ';');
    if (end == nullptr) return 0;
    // Takes the text between the L and the semicolon: "Ljava/lang/String;" gives
    // "java/lang/String", which the loop below turns into "java.lang.String". A signature without
    // the semicolon is unknown.
    name.assign(signature + 1, end);
  } else if (signature[0] == '[') {
    // An array keeps its brackets and semicolon because they belong to its class name:
    // "[Ljava/lang/String;" is looked up as "[Ljava.lang.String;".
    name = signature;
  } else {
    return 0;
  }
  for (char& c : name) {
    if (c == '/') c = '.';
  }
  ClassDescriptor* cls = ClassRegistry::findByName(name, true);
  return cls == nullptr ? 0 : cls->classId;
}
}  // namespace

ObjectHeader* KNI::takePendingException() {
  ObjectHeader* e = pending_;
  // Emptying the slot hands the exception over once; a second call returns null until another
  // failure is recorded.
  pending_ = nullptr;
  return e;
}

void KNI::verifyObject(const ObjectHeader* object, char letter) {
  // The case of the letter carries the null rule: 's' accepts null or a String, 'S' only a String.
  bool nullable = letter >= 'a' && letter <= 'z';
  if (object == nullptr) {
    if (nullable) return;
    fail("Invalid NULL pointer");
  }
  // A class's own vtable word must lead to java.lang.Class: anything else is not an object.
  if (!isClassObject(object)) fail("Object Invalid", object);
  const ClassDescriptor* cls = object->vtable->klass;
  // Setting bit 0x20 makes an ASCII capital lower case, so 'S' and 's' share one case. Null has
  // been dealt with by now, and 'o' needs no further test.
  switch (letter | 0x20) {
    case 's':
      // The class pointers must be identical; this is not an instanceof test.
      if (cls != KnownClasses::find(KnownClass::String)) fail("Object not of type java.lang.String", object);
      break;
    case 'c':
      if (cls != KnownClasses::find(KnownClass::Class)) fail("Object not of type java.lang.Class", object);
      break;
    case 'a':
      if (!isArrayVTable(object->vtable)) fail("Object not an array", object);
      break;
    default:
      break;
  }
}

// Returns the address only after the field's declared type has been compared with type. A null
// object selects the static case, where there is no object to verify. For a primitive type the
// value argument is ignored.
void* KNI::verifyField(ObjectHeader* object, int32_t fieldId, int type, ObjectHeader* value) {
  if (fieldId == 0) fail("Attempt to access field with a NULL KNI jfieldID");
  int fieldType;
  if (object == nullptr) {
    fieldType = ClassMembers::staticFieldType(static_cast<uint32_t>(fieldId));
  } else {
    verifyObject(object, 'O');
    fieldType = ClassMembers::instanceFieldType(object->vtable->klass, fieldId);
  }
  if (type == kReferenceType) {
    verifyObject(value, 'o');
    // A primitive field has no class to test against, so asking for a reference there ends in the
    // same fatal message as a value of the wrong class. A null value passes for a reference field.
    ClassDescriptor* fieldClass = type::isPrimitive(fieldType) ? nullptr : ClassRegistry::byId(fieldType);
    if (fieldClass == nullptr || (value != nullptr && !TypeCheck::instanceOf(value, fieldClass))) {
      fail("Field being set to Object of invalid type!", value);
    }
  } else if (fieldType != type) {
    fail("Field referenced as invalid primitive", object);
  }
  // A static field's id is already its address, while an instance id is a byte offset from the
  // start of the object: id 12 gives object + 12.
  if (object == nullptr) return reinterpret_cast<void*>(fieldId);
  return reinterpret_cast<uint8_t*>(object) + fieldId;
}

void KNI::setObjectField(ObjectHeader* object, int32_t fieldId, int type, ObjectHeader* value) {
  *static_cast<ObjectHeader**>(verifyField(object, fieldId, type, value)) = value;
}

void* KNI::verifyArrayElement(ArrayObject* array, int32_t index, int type, ObjectHeader* value) {
  verifyObject(&array->header, 'A');
  // The bounds test must come before the address is computed, since the caller reads or writes
  // there directly. For length 4 the valid indexes are 0 to 3.
  if (index < 0 || index >= array->length) fail("Array index out of bounds.", &array->header);
  int shift = vtableSizeWord(array->header.vtable) & vt::kShiftMask;
  if (!isPrimitiveArray(array)) {
    if (type != kReferenceType) fail("Attempting to store primitive in an object array", &array->header);
    verifyObject(value, 'o');
    if (value != nullptr && !TypeCheck::instanceOf(value, elementClass(array))) {
      fail("Array element being set to Object of invalid type!", value);
    }
  } else if (elementClass(array)->classId != type) {
    // Component types must match exactly; no widening is done between primitive types.
    fail("Array referenced with wrong component", &array->header);
  }
  // The shift is the log2 of the element size: with a shift of 2, index 3 lies 12 bytes into the
  // data.
  return arrayData<uint8_t>(array) + (static_cast<uint32_t>(index) << shift);
}

void KNI::verifyArraySetObj(ArrayObject* array, int32_t index, int type, ObjectHeader* value) {
  void* element = verifyArrayElement(array, index, type, value);
  verifyObject(value, 'O');
  if (!TypeCheck::instanceOf(value, elementClass(array))) fail("Attempt to set array element to wrong type", value);
  *static_cast<ObjectHeader**>(element) = value;
}

// Both offset and count are in bytes, not elements, and nothing requires them to fall on an
// element boundary. Arrays of references are refused because raw bytes would bypass the element
// type check.
void KNI::verifyArrayCopy(ArrayObject* array, int32_t offset, int32_t count, void* buffer, bool toArray) {
  verifyObject(&array->header, 'A');
  if (!isPrimitiveArray(array)) fail("raw array access is only for primitive types", &array->header);
  int shift = vtableSizeWord(array->header.vtable) & vt::kShiftMask;
  int64_t bytes = static_cast<int64_t>(array->length) << shift;
  // The sum is made in 64 bits so that two large int values cannot wrap round and pass. With 4
  // elements and a shift of 2 there are 16 bytes: offset 12 with count 4 fits, count 5 does not.
  if (offset < 0 || count < 0 || static_cast<int64_t>(offset) + count > bytes) {
    fail("Invalid array range", &array->header);
  }
  uint8_t* data = arrayData<uint8_t>(array) + offset;
  if (toArray) {
    std::memcpy(data, buffer, static_cast<size_t>(count));
  } else {
    std::memcpy(buffer, data, static_cast<size_t>(count));
  }
}

void KNI::getStringRange(const StringObject* s, int32_t offset, int32_t count, uint16_t* buffer) {
  verifyObject(&s->header, 'S');
  // Subtracting avoids the overflow that offset + count could have. For a string of 3 chars and
  // count 5 the limit is -2, so even offset 0 is refused.
  if (offset < 0 || count < 0 || offset > s->count - count) fail("Bad offset/index of string", &s->header);
  // Offset and count are in UTF-16 units, hence two bytes each; no terminator is written.
  std::memcpy(buffer, stringChars(s) + offset, static_cast<size_t>(count) * 2);
}

int32_t KNI::getFieldID(const ClassDescriptor* cls, const char* name, const char* signature, bool isStatic) {
  if (cls == nullptr || name == nullptr || signature == nullptr) return 0;
  SymbolId id = ClassMembers::symbolTable().lookupCString(name);
  if (id == 0) return 0;
  int type = typeOfSignature(signature);
  if (type == 0) return 0;
  // An instance field is searched for from cls up through its superclasses, so the nearest
  // declaration wins. A static field is looked for in cls alone.
  for (const ClassDescriptor* c = cls; c != nullptr; c = isStatic ? nullptr : c->superclass) {
    int32_t found = ClassMembers::fieldOffset(c, id, type, isStatic);
    // The per-class search reports a miss as -1, whereas this method reports it as 0, the id
    // verifyField rejects.
    if (found != -1) return found;
  }
  return 0;
}

StringObject* KNI::newString(const uint16_t* chars, int32_t count) {
  StringObject* s = count < 0 || chars == nullptr ? nullptr : JavaString::fromUtf16OrNull(chars, count);
  // A negative count or null chars ends here too, so each null result comes with the out-of-memory
  // error pending.
  if (s == nullptr) pending_ = Heap::outOfMemoryError();
  return s;
}

StringObject* KNI::newStringUtf(const char* bytes, bool slashToDot) {
  StringObject* s = Utf8::toJavaStringOrNull(bytes, -1, slashToDot);
  // Null bytes are not treated as an allocation failure: the slot keeps what it held.
  if (s == nullptr && bytes != nullptr) pending_ = Heap::outOfMemoryError();
  return s;
}

// Nothing is thrown here. The exception object is built and left in pending_ for the caller of the
// native routine; on -1 the slot is unchanged.
int32_t KNI::throwNew(const StringObject* className, const StringObject* message) {
  if (className == nullptr) return -1;
  std::string name;
  Utf8::append(name, stringChars(className), static_cast<size_t>(className->count));
  ClassDescriptor* cls = Upcall::findLinkedClass(name.c_str());
  if (cls == nullptr) return -1;
  pending_ = Throw::makeWithMessage(cls, reinterpret_cast<ObjectHeader*>(const_cast<StringObject*>(message)));
  return 0;
}

// The argument is unnamed and unused, so the VM stops with the same text whatever the caller
// passes.
void KNI::fatalError(const char*) { VM::fatalError("KNI_FatalError called"); }

}  // namespace vylo

using namespace vylo;

int32_t Vylo_ThrowNewPending(StringObject* className, StringObject* message) { return KNI::throwNew(className, message); }
int32_t Vylo_GetFieldID(ClassDescriptor* cls, const char* name, const char* signature, int32_t isStatic) {
  return KNI::getFieldID(cls, name, signature, isStatic != 0);
}
// The letter arrives as an int and is narrowed to the char that verifyObject decodes.
void Vylo_VerifyObject(ObjectHeader* object, int32_t letter) { KNI::verifyObject(object, static_cast<char>(letter)); }
void* Vylo_VerifyField(ObjectHeader* object, int32_t fieldId, int32_t type, ObjectHeader* value) {
  return KNI::verifyField(object, fieldId, type, value);
}
void Vylo_SetObjectField(ObjectHeader* object, int32_t fieldId, int32_t type, ObjectHeader* value) {
  KNI::setObjectField(object, fieldId, type, value);
}
void* Vylo_VerifyArrayElement(ArrayObject* array, int32_t index, int32_t type, ObjectHeader* value) {
  return KNI::verifyArrayElement(array, index, type, value);
}
void Vylo_SetObjectArrayElement(ArrayObject* array, int32_t index, int32_t type, ObjectHeader* value) {
  KNI::verifyArraySetObj(array, index, type, value);
}
void Vylo_CopyArrayRange(ArrayObject* array, int32_t offset, int32_t count, void* buffer, int32_t toArray) {
  KNI::verifyArrayCopy(array, offset, count, buffer, toArray != 0);
}
void Vylo_GetStringRange(StringObject* s, int32_t offset, int32_t count, uint16_t* buffer) {
  KNI::getStringRange(s, offset, count, buffer);
}
StringObject* Vylo_NewStringChecked(const uint16_t* chars, int32_t count) { return KNI::newString(chars, count); }
StringObject* Vylo_NewStringUTFChecked(const char* utf8, int32_t slashToDot) {
  return KNI::newStringUtf(utf8, slashToDot != 0);
}
void Vylo_FatalError(const char* message) { KNI::fatalError(message); }
