// Descriptors: field type codes, the parser's name and descriptor checks, access rules.
//
// Type codes: 0 void (decoded descriptors only), 2 a reference of no
// particular class, 4-11 the primitive types (their newarray codes), 14 the
// end of a decoded descriptor, 16 and up or negative a reference: its class id.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "layout/object_layout.h"

namespace vylo {

namespace tc {
constexpr int16_t kVoid = 0;
constexpr int16_t kReference = 2;
constexpr int16_t kEnd = 14;
constexpr int16_t kBadClass = -0x8000;  // a class that could not be looked up
}  // namespace tc

// The primitive types in type-code order (4 boolean .. 11 long).
struct PrimitiveType {
  char descriptor;
  const char* name;
};
inline constexpr PrimitiveType kPrimitiveTypes[] = {
    {'Z', "boolean"}, {'C', "char"}, {'F', "float"}, {'D', "double"},
    {'B', "byte"},    {'S', "short"}, {'I', "int"},  {'J', "long"},
};
inline const PrimitiveType& primitiveType(int code) { return kPrimitiveTypes[code - type::kBoolean]; }

namespace Descriptors {
// B 8, C 5, D 7, F 6, I 10, J 11, S 9, Z 4, L and [ 2, anything else 0.
int typeCode(char c);
// 0-15 unchanged, anything else (a class id) 2.
inline int clampTypeCode(int code) { return code >= 0 && code <= 15 ? code : tc::kReference; }
// Bytes of a value: 1 << (t & 3) for primitives, 4 for references.
inline int typeSize(int code) { return type::isPrimitive(code) ? 1 << (code & 3) : 4; }
// The descriptor character of a primitive type code.
char primitiveChar(int code);

// Checks (raise a class format error). Texts are modified UTF-8.
enum NameMode { kMemberName = 0, kClassName = 1, kClassInDescriptor = 2 };
enum SignatureKind { kClassSignature = 7, kFieldSignature = 9, kMethodSignature = 10 };
void checkSignature(std::string_view name, std::string_view descriptor, SignatureKind kind);
// The parts of checkSignature: a class name (kind 7), a member name, one
// whole field type, a whole method descriptor; and whether a method's name
// and descriptor are those of a constructor ("<init>", returning void).
void checkClassName(std::string_view name);
void checkMemberName(std::string_view name);
void checkFieldDescriptor(std::string_view descriptor);
void checkMethodDescriptor(std::string_view descriptor);
bool isConstructorPair(std::string_view name, std::string_view descriptor);

// The type code of a field descriptor ('/' or '.' separated); a reference
// type's class is looked up, a placeholder made when it is unknown.
int16_t fieldTypeCode(std::string_view descriptor);

bool samePackage(const ClassDescriptor* a, const ClassDescriptor* b);
bool isAssignable(const ClassDescriptor* to, const ClassDescriptor* from);
bool canAccess(const ClassDescriptor* from, const ClassDescriptor* memberClass, uint32_t memberFlags);
// "incompatible class change in " + the member class when not accessible.
void checkAccess(const ClassDescriptor* from, const ClassDescriptor* memberClass, uint32_t memberFlags);
ClassDescriptor* primitiveArrayClass(int typeCode);
}  // namespace Descriptors

}  // namespace vylo
