/*
 * Builds and compares the verifier's types. Type codes, pool entries and names are turned into
 * types through class lookups; a class that cannot be linked becomes null, the type that fits
 * every class, instead of an error. isAssignable decides whether a value of one type may stand
 * where another is expected.
 */
#include "compiler/verifier_types.h"

#include <string>

#include "compiler/class_registry.h"
#include "compiler/constant_pool.h"
#include "compiler/descriptors.h"
#include "compiler/link_error.h"
#include "compiler/linker.h"

namespace vylo {
namespace VerifierTypes {

namespace {
// Runs a lookup; a linking error other than lack of memory makes the type null.
template <typename Lookup>
VType orNull(Lookup lookup) {
  try {
    ClassDescriptor* cls = lookup();
    return cls == nullptr || Linker::hasFailed(cls) ? vt::kNull : vt::of(cls);
  } catch (LinkError& e) {
    // Lack of memory says nothing about the class, so it must not turn into a type.
    if (e.kind == LinkError::kOutOfMemory) throw;
    return vt::kNull;
  }
}

bool isArrayClass(VType t) { return vt::isClass(t) && (vt::classOf(t)->flags & cls::kArray); }
}  // namespace

void fail(int code) { raise(linkerr::verifyError(code)); }

bool isAssignable(VType actual, VType expected) {
  if (actual == expected || expected == vt::kTop) return true;
  if (expected == vt::kAnyReference) {
    return actual == vt::kNull || actual == vt::kUninitializedThis || actual >= vt::kFirstClass;
  }
  if (!vt::isClass(expected)) return false;
  if (actual == vt::kNull) return true;
  if (!vt::isClass(actual)) return false;
  ClassDescriptor* to = vt::classOf(expected);
  // An interface accepts any class type, related or not; what the class implements is not looked
  // at here.
  if (to->flags & cls::kInterface) return true;
  return Descriptors::isAssignable(to, vt::classOf(actual));
}

VType ofTypeCode(int code) {
  switch (code) {
    case type::kBoolean:
    case type::kByte:
    case type::kChar:
    case type::kShort:
    case type::kInt: return vt::kInt;
    case type::kFloat: return vt::kFloat;
    case type::kDouble: return vt::kDouble;
    case type::kLong: return vt::kLong;
    default: break;
  }
  ClassDescriptor* cls = code >= type::kFirstRomClass || code < 0 ? ClassRegistry::byId(code) : nullptr;
  return cls == nullptr || Linker::hasFailed(cls) ? vt::kNull : vt::of(cls);
}

VType ofClassEntry(ConstantPool& pool, int index) {
  if (index >= pool.count()) fail(120);
  if (!pool.has(index, cp::kClass)) fail(11);
  return orNull([&] { return pool.resolveClass(index, true); });
}

VType ofClassNamed(const char* name) {
  return orNull([&] { return ClassRegistry::findByName(name, true); });
}

VType arrayOf(VType element) {
  if (!vt::isClass(element)) return vt::kNull;
  const ClassDescriptor* cls = vt::classOf(element);
  // java.lang.String gives [Ljava.lang.String; while an element that is itself an array, such as
  // [I, only gains a bracket: [[I.
  std::string elementName(Linker::nameOf(cls));
  std::string name = (cls->flags & cls::kArray) ? "[" + elementName : "[L" + elementName + ";";
  return orNull([&] { return Linker::findClass(name, false, true); });
}

int dimensions(VType t) {
  if (!vt::isClass(t)) return 0;
  int n = 0;
  // An array class keeps its element class in superclass, so int[][] steps to int[] and then to
  // int, which is no array: 2.
  for (const ClassDescriptor* c = vt::classOf(t); c != nullptr && (c->flags & cls::kArray); c = c->superclass) n++;
  return n;
}

VType referenceElementOf(VType array) {
  if (!isArrayClass(array)) return vt::kTop;
  const ClassDescriptor* element = vt::classOf(array)->superclass;
  // int[] has no reference element and answers top; int[][] answers int[].
  if (element == nullptr || (element->flags & cls::kPrimitive)) return vt::kTop;
  return vt::of(element);
}

bool isArrayOfPrimitive(VType t, int typeCode) {
  if (!isArrayClass(t)) return false;
  const ClassDescriptor* element = vt::classOf(t)->superclass;
  // A primitive's class id is compared directly with the type code.
  return element != nullptr && (element->flags & cls::kPrimitive) && element->classId == typeCode;
}

}  // namespace VerifierTypes
}  // namespace vylo
