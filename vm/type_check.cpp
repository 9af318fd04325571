/*
 * Answers the type questions of compiled code and native callers from class descriptors and
 * vtables. instanceOf runs the constant-time tests first, follows the interface-table chain for an
 * interface, and falls back to the recursive isAssignableFrom for arrays and for classes deeper
 * than the ancestor words reach. checkCast and arrayStore build on instanceOf and raise when it
 * answers no.
 */
#include "vm/type_check.h"

#include <cstddef>

#include "vm/asm_constants.h"
#include "vm/known_classes.h"
#include "vm/throw.h"

namespace vylo {

// The interface lookup (kernel_shims.S) walks these words itself.
static_assert(offsetof(ObjectHeader, vtable) == VYLO_OBJECT_VTABLE);
static_assert(offsetof(ObjectHeader, lock) == VYLO_OBJECT_LOCK);
static_assert(offsetof(VTable, interfaces) == VYLO_VTABLE_INTERFACES);
static_assert(offsetof(InterfaceTable, iface) == VYLO_ITABLE_INTERFACE);
static_assert(offsetof(InterfaceTable, next) == VYLO_ITABLE_NEXT);

namespace {
// While no Object class is registered the shape decides: depth 0 and none of the interface, array
// or primitive flags.
bool isObjectClass(const ClassDescriptor* cls) {
  ClassDescriptor* object = KnownClasses::find(KnownClass::Object);
  if (object != nullptr) return cls == object;
  return cls->depth == 0 && (cls->flags & (cls::kInterface | cls::kArray | cls::kPrimitive)) == 0;
}

// Searches the direct interfaces and, by recursion, the ones they extend. It does not look at
// superclasses; the loop in isAssignableFrom supplies those one at a time.
bool implementsInterface(const ClassDescriptor* cls, const ClassDescriptor* iface) {
  if (cls->interfaces == nullptr) return false;
  auto* const* direct = arrayData<ClassDescriptor*>(cls->interfaces);
  for (int32_t i = 0; i < cls->interfaces->length; i++) {
    if (direct[i] == iface || implementsInterface(direct[i], iface)) return true;
  }
  return false;
}
}  // namespace

bool TypeCheck::isAssignableFrom(const ClassDescriptor* target, const ClassDescriptor* from) {
  if (target == from) return true;
  // A primitive class matches only itself, which the identity test has already answered. This must
  // precede the Object test, or int[] would pass as Object[] once the recursion compares Object
  // with int.
  if ((target->flags & cls::kPrimitive) != 0 || (from->flags & cls::kPrimitive) != 0) return false;
  if (isObjectClass(target)) return true;
  if ((from->flags & cls::kArray) != 0) {
    // An array class's superclass field holds its element class.
    return (target->flags & cls::kArray) != 0 && isAssignableFrom(target->superclass, from->superclass);
  }
  bool toInterface = (target->flags & cls::kInterface) != 0;
  // Stops after the class at depth 1, since a target of Object was answered above. From depth 3
  // the loop visits depths 3, 2 and 1.
  for (const ClassDescriptor* c = from; c != nullptr; c = c->depth > 1 ? c->superclass : nullptr) {
    if (c == target) return true;
    if (toInterface && implementsInterface(c, target)) return true;
  }
  return false;
}

InterfaceTable* TypeCheck::interfaceTable(const ObjectHeader* object, const ClassDescriptor* iface) {
  for (InterfaceTable* t = object->vtable->interfaces; t != nullptr; t = t->next) {
    if (t->iface == iface) return t;
  }
  return nullptr;
}

bool TypeCheck::instanceOf(const ObjectHeader* object, const ClassDescriptor* cls) {
  if (object == nullptr) return false;
  const VTable* v = object->vtable;
  if (v == cls->vtable && v != nullptr) return true;
  int depth = cls->depth;
  // Must come before vtableAncestor, because the ancestor words end at kMaxAncestorDepth.
  if (depth > vt::kMaxAncestorDepth) return isAssignableFrom(cls, v->klass);
  if (isObjectClass(cls)) return true;
  // A class has one fixed depth, so a single compare of the word at that depth settles a subclass
  // test without a walk.
  if (depth > 0 && vtableAncestor(v, depth) == cls) return true;
  if ((cls->flags & cls::kInterface) != 0) return interfaceTable(object, cls) != nullptr;
  // Array covariance is not settled by the tests above: a String[] is an instance of Object[]
  // because their element classes are assignable.
  if (isArrayVTable(v)) return isAssignableFrom(cls, v->klass);
  return false;
}

ObjectHeader* TypeCheck::checkCast(ObjectHeader* object, const ClassDescriptor* cls) {
  if (object != nullptr && !instanceOf(object, cls)) Throw::raise(KnownClass::ClassCastException);
  return object;
}

void TypeCheck::arrayStore(ArrayObject* array, int32_t index, ObjectHeader* value) {
  if (array == nullptr) Throw::throwKindAt(static_cast<int>(TrapKind::NullPointer));
  // The index before the type, as every Java platform checks them.
  if (index < 0 || index >= array->length) Throw::raise(KnownClass::ArrayIndexOutOfBoundsException);
  // The array's run-time class decides, not the type the code sees: a String[] passed as Object[]
  // refuses an Integer. Null is stored without a type test.
  const ClassDescriptor* element = array->header.vtable->klass->superclass;
  if (value != nullptr && !instanceOf(value, element)) Throw::raise(KnownClass::ArrayStoreException);
  arrayData<ObjectHeader*>(array)[index] = value;
}

}  // namespace vylo

// Entries of compiled code (through the shims).
extern "C" int vylo_kernel_instance_of(vylo::ObjectHeader* object, vylo::ClassDescriptor* cls) {
  return vylo::TypeCheck::instanceOf(object, cls) ? 1 : 0;
}
extern "C" vylo::ObjectHeader* vylo_kernel_check_cast(vylo::ObjectHeader* object, vylo::ClassDescriptor* cls) {
  return vylo::TypeCheck::checkCast(object, cls);
}
extern "C" void vylo_kernel_array_store(vylo::ArrayObject* array, int32_t index, vylo::ObjectHeader* value) {
  vylo::TypeCheck::arrayStore(array, index, value);
}
