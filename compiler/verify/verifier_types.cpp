#include "compiler/verify/verifier_types.h"

#include <string>

#include "classes/class_info.h"
#include "classes/class_registry.h"
#include "classes/class_space.h"
#include "classes/constant_pool.h"
#include "classes/descriptors.h"
#include "classes/link_error.h"
#include "classes/linker.h"

namespace vylo {
namespace VerifierTypes {

namespace {
const ClassDescriptor* gObject = nullptr;  // java.lang.Object while a class is verified

const ClassDescriptor* objectClass() { return gObject != nullptr ? gObject : Linker::objectClass(); }

bool isArrayClass(VType t) { return vtype::isClass(t) && (vtype::classOf(t)->flags & cls::kArray); }

bool isDefined(const ClassDescriptor* c) { return !Linker::isPlaceholder(c) && !Linker::hasFailed(c); }

// Whether a class's supertypes are known: it was defined, or it failed only
// after its superclass and interfaces were linked (in verification, say).
// Classes are linked before any is verified, so this does not depend on
// which classes were verified first.
bool hasSupertypes(const ClassDescriptor* c) {
  return !Linker::isPlaceholder(c) && (!Linker::hasFailed(c) || (c->flags & cls::kPrepared));
}

// The class registered under a name the resolver refused, or kUnnamedClass.
VType registeredOrUnnamed(std::string_view name) {
  ClassDescriptor* cls = ClassRegistry::findByName(name, ClassSpace::current().romMode);
  return cls != nullptr ? vtype::of(cls) : vtype::kUnnamedClass;
}

// Runs a lookup; a linking error other than lack of memory answers the class by name.
template <typename Lookup>
VType orRegistered(std::string_view name, Lookup lookup) {
  try {
    ClassDescriptor* cls = lookup();
    return cls == nullptr ? vtype::kUnnamedClass : vtype::of(cls);
  } catch (LinkError& e) {
    if (e.kind == LinkError::kOutOfMemory) throw;
    return registeredOrUnnamed(name);
  }
}

// The run-time rule between two classes, where a class known only by name
// is assignable to itself and java.lang.Object alone.
bool classAssignable(const ClassDescriptor* to, const ClassDescriptor* from) {
  if (to == from) return true;
  if (to == objectClass()) return !(from->flags & cls::kPrimitive);
  if ((to->flags & cls::kArray) && (from->flags & cls::kArray)) {
    const ClassDescriptor* toElement = to->superclass;
    const ClassDescriptor* fromElement = from->superclass;
    if (toElement == nullptr || fromElement == nullptr || (fromElement->flags & cls::kPrimitive)) return false;
    return classAssignable(toElement, fromElement);
  }
  if (!hasSupertypes(to) || !hasSupertypes(from)) return false;
  return Descriptors::isAssignable(to, from);
}

// The class of the value whose unknown supertypes made classAssignable
// answer false, when it failed after its class file was parsed; null when
// the answer did not hang on them (an array is never a plain class's
// supertype, and a subclass of a failed expected class fails too).
const ClassDescriptor* failedWithoutSupertypes(const ClassDescriptor* to, const ClassDescriptor* from) {
  if ((to->flags & cls::kArray) && (from->flags & cls::kArray)) {
    const ClassDescriptor* toElement = to->superclass;
    const ClassDescriptor* fromElement = from->superclass;
    if (toElement == nullptr || fromElement == nullptr || (fromElement->flags & cls::kPrimitive)) return nullptr;
    return failedWithoutSupertypes(toElement, fromElement);
  }
  if ((to->flags & cls::kArray) || to == objectClass() || hasSupertypes(from)) return nullptr;
  return Linker::hasFailed(from) && ClassInfo::of(from) != nullptr ? from : nullptr;
}
}  // namespace

void fail(int code) { raise(linkerr::verifyError(code)); }

ObjectClassScope::ObjectClassScope() { gObject = Linker::objectClass(); }
ObjectClassScope::~ObjectClassScope() { gObject = nullptr; }

bool isAssignable(VType actual, VType expected) {
  if (actual == expected || expected == vtype::kTop) return true;
  if (expected == vtype::kAnyReference) {
    return actual == vtype::kNull || actual == vtype::kUninitializedThis || actual >= vtype::kFirstClass;
  }
  if (expected == vtype::kReference) return actual == vtype::kNull || vtype::isObject(actual);
  if (!vtype::isObject(expected)) return false;
  if (actual == vtype::kNull) return true;
  if (!vtype::isObject(actual) || expected == vtype::kUnnamedClass) return false;
  ClassDescriptor* to = vtype::classOf(expected);
  if (to->flags & cls::kInterface) return true;
  if (actual == vtype::kUnnamedClass) return to == objectClass();
  return classAssignable(to, vtype::classOf(actual));
}

bool isUnresolved(VType t) {
  if (t == vtype::kUnnamedClass) return true;
  if (!vtype::isClass(t)) return false;
  const ClassDescriptor* c = vtype::classOf(t);
  while ((c->flags & cls::kArray) && c->superclass != nullptr) c = c->superclass;
  return !isDefined(c);
}

void requireAssignable(VType actual, VType expected, int code) {
  if (isAssignable(actual, expected)) return;
  if (vtype::isClass(actual) && vtype::isClass(expected)) {
    // The check needed the supertypes of a class that failed before they
    // were linked: its own error says why, a bare code would hide it.
    const ClassDescriptor* failed = failedWithoutSupertypes(vtype::classOf(expected), vtype::classOf(actual));
    const LinkError* error = failed != nullptr ? Linker::failureOf(failed) : nullptr;
    if (error != nullptr && !error->message.empty()) raise(*error);
  }
  fail(code);
}

VType ofTypeCode(int code) {
  switch (code) {
    case type::kBoolean:
    case type::kByte:
    case type::kChar:
    case type::kShort:
    case type::kInt: return vtype::kInt;
    case type::kFloat: return vtype::kFloat;
    case type::kDouble: return vtype::kDouble;
    case type::kLong: return vtype::kLong;
    default: break;
  }
  ClassDescriptor* cls = code >= type::kFirstRomClass || code < 0 ? ClassRegistry::byId(code) : nullptr;
  return cls == nullptr ? vtype::kUnnamedClass : vtype::of(cls);
}

VType ofClassEntry(ConstantPool& pool, int index) {
  if (index >= pool.count()) fail(120);
  if (!pool.has(index, cp::kClass)) fail(11);
  return orRegistered(pool.classNameAt(index), [&] { return pool.resolveClass(index, true); });
}

VType ofClassNamed(const char* name) {
  ClassDescriptor* cls = ClassRegistry::findByName(name, true);
  return cls == nullptr ? vtype::kNull : vtype::of(cls);
}

VType arrayOf(VType element) {
  if (!vtype::isClass(element)) return vtype::kUnnamedClass;
  const ClassDescriptor* cls = vtype::classOf(element);
  std::string elementName(Linker::nameOf(cls));
  std::string name = (cls->flags & cls::kArray) ? "[" + elementName : "[L" + elementName + ";";
  return orRegistered(name, [&] { return Linker::findClass(name, false, true); });
}

int dimensions(VType t) {
  if (!vtype::isClass(t)) return 0;
  int n = 0;
  for (const ClassDescriptor* c = vtype::classOf(t); c != nullptr && (c->flags & cls::kArray); c = c->superclass) n++;
  return n;
}

VType referenceElementOf(VType array) {
  if (!isArrayClass(array)) return vtype::kTop;
  const ClassDescriptor* element = vtype::classOf(array)->superclass;
  if (element == nullptr || (element->flags & cls::kPrimitive)) return vtype::kTop;
  return vtype::of(element);
}

bool isArrayOfPrimitive(VType t, int typeCode) {
  if (!isArrayClass(t)) return false;
  const ClassDescriptor* element = vtype::classOf(t)->superclass;
  return element != nullptr && (element->flags & cls::kPrimitive) && element->classId == typeCode;
}

}  // namespace VerifierTypes
}  // namespace vylo
