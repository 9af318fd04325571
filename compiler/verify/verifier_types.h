// The verifier's types: one machine word per operand-stack word or local.
//
//   0 top (unusable)         1 int (boolean, byte, char, short too)
//   2 float                  3 then 10: double (first, second word)
//   4 then 9: long           5 null
//   6 uninitialized this (a constructor before its this/super "<init>")
//   14 only as an expected type: any reference, initialized or not
//   15 only as an expected type: an initialized reference (null or an object)
//   16 * (offset + 1) + 1    the uninitialized object of the `new` at offset (odd, >= 17)
//   18                       an object of a class that cannot be named (see below)
//   a class's address        an initialized reference of that class (multiple of 4, >= 16)
//
// Classes compare by address. A class that failed, or that is only
// registered (no class file), keeps its address, and the uses of its members
// are left to the translator, which makes them throw. Unless it failed after
// its supertypes were linked, such a reference is assignable only to itself,
// java.lang.Object and interfaces. A class
// with no descriptor at all (an array of a failed class, a descriptor's bad
// class id) is 18, equal only to itself. No object of either kind can be
// made at run time, so those values are null whenever the code runs.
// Violations end verification with raise(linkerr::verifyError(code)), or
// with the error of the failed class that decided an assignment.
#pragma once

#include <cstdint>

#include "layout/object_layout.h"

namespace vylo {

class ConstantPool;

using VType = uintptr_t;

namespace vtype {
constexpr VType kTop = 0;
constexpr VType kInt = 1;
constexpr VType kFloat = 2;
constexpr VType kDouble = 3;
constexpr VType kLong = 4;
constexpr VType kNull = 5;
constexpr VType kUninitializedThis = 6;
constexpr VType kLongSecond = 9;
constexpr VType kDoubleSecond = 10;
constexpr VType kAnyReference = 14;
constexpr VType kReference = 15;
constexpr VType kFirstClass = 16;
constexpr VType kUnnamedClass = 18;

constexpr bool isWide(VType t) { return t == kLong || t == kDouble; }
constexpr bool isSecondHalf(VType t) { return t == kLongSecond || t == kDoubleSecond; }
// The second word of a long or double.
constexpr VType secondHalf(VType t) { return t == kLong ? kLongSecond : kDoubleSecond; }
constexpr VType uninitializedAt(int offset) { return 16 * (static_cast<VType>(offset) + 1) + 1; }
constexpr bool isUninitialized(VType t) { return t >= 17 && (t & 1) != 0; }
constexpr int newOffsetOf(VType t) { return static_cast<int>((t - 1) / 16 - 1); }
constexpr bool isClass(VType t) { return t >= kFirstClass && (t & 3) == 0; }
// An initialized object of some class, named or not.
constexpr bool isObject(VType t) { return isClass(t) || t == kUnnamedClass; }
// A value the single-word moves may take (pop, dup, swap...).
constexpr bool isOneWord(VType t) {
  return t == kInt || t == kFloat || t == kNull || t == kUninitializedThis || t >= kFirstClass;
}

inline VType of(const ClassDescriptor* cls) { return reinterpret_cast<VType>(cls); }
inline ClassDescriptor* classOf(VType t) { return reinterpret_cast<ClassDescriptor*>(t); }
}  // namespace vtype

namespace VerifierTypes {
[[noreturn]] void fail(int code);

// Keeps java.lang.Object at hand while a class is verified: assignability
// asks for it at every comparison.
struct ObjectClassScope {
  ObjectClassScope();
  ~ObjectClassScope();
};

// Whether a value of type actual may stand where expected is wanted.
bool isAssignable(VType actual, VType expected);
// Fails with code unless it may; where a class that failed before its
// supertypes were linked decides, with that class's own error.
void requireAssignable(VType actual, VType expected, int code);

// The first word's type of a field or descriptor type code (4-11, or a class id).
VType ofTypeCode(int typeCode);
// The class of a Class entry at index: code 120 beyond the pool, code 11 for
// another kind of entry. A class that cannot be resolved stays that class
// (registered under its name) or, without a descriptor, kUnnamedClass.
VType ofClassEntry(ConstantPool& pool, int index);
// A class of the registry by name, hidden or not; null when there is none.
VType ofClassNamed(const char* name);
// The array class with element type element (a class, or kUnnamedClass).
VType arrayOf(VType element);
// Whether t is a class known only by its name: failed, or never defined.
bool isUnresolved(VType t);
// Dimensions of an array class, 0 for other types.
int dimensions(VType t);
// The element class of an array of references; top otherwise.
VType referenceElementOf(VType array);
bool isArrayOfPrimitive(VType t, int typeCode);
}  // namespace VerifierTypes

}  // namespace vylo
