#include "classes/descriptors.h"

#include "classes/class_space.h"
#include "classes/link_error.h"
#include "classes/linker.h"

namespace vylo {
namespace Descriptors {

int typeCode(char c) {
  if (c == 'L' || c == '[') return tc::kReference;
  for (int code = type::kBoolean; code <= type::kLong; code++) {
    if (primitiveType(code).descriptor == c) return code;
  }
  return 0;
}

char primitiveChar(int code) { return type::isPrimitive(code) ? primitiveType(code).descriptor : '?'; }

namespace {
constexpr int kMaxArrayDimensions = 255;

bool isNameChar(char16_t c, NameMode mode) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  if (c == '_' || c == '$' || c >= 0xc0) return true;
  return mode != kMemberName && (c == '.' || c == '/');
}

// Checks a name from start; in descriptor mode it ends at ';' and the index
// after it is returned, otherwise it runs to the end. A name is never empty,
// and a class name's package separators ('.' or '/') each sit between two
// non-empty parts.
size_t checkName(std::u16string_view text, size_t start, NameMode mode) {
  size_t i = start;
  bool partStart = true;  // nothing of the current part seen yet
  for (; i < text.size(); i++) {
    char16_t c = text[i];
    if (mode == kClassInDescriptor && c == ';') break;
    if (!isNameChar(c, mode)) formatError();
    bool separator = c == '.' || c == '/';
    if (separator && partStart) formatError();
    partStart = separator;
  }
  if (partStart) formatError();  // empty, or ending in a separator
  if (mode != kClassInDescriptor) return i;
  if (i >= text.size()) formatError();  // no ';'
  return i + 1;
}

// Checks one field type from start; returns the index after it.
size_t checkFieldType(std::u16string_view text, size_t start) {
  size_t i = start;
  while (i < text.size() && text[i] == '[') i++;
  if (i - start > kMaxArrayDimensions || i >= text.size()) formatError();
  char16_t c = text[i];
  if (c == 'L') return checkName(text, i + 1, kClassInDescriptor);
  if (c > 0x7f || typeCode(static_cast<char>(c)) == 0 || c == '[') formatError();
  return i + 1;
}
}  // namespace

void checkClassName(std::string_view bytes) {
  std::u16string name = decodeModifiedUtf8(bytes);
  if (!name.empty() && name[0] == '[') {
    if (checkFieldType(name, 0) != name.size()) formatError();
  } else {
    checkName(name, 0, kClassName);
  }
}

void checkMemberName(std::string_view bytes) { checkName(decodeModifiedUtf8(bytes), 0, kMemberName); }

void checkFieldDescriptor(std::string_view bytes) {
  std::u16string descriptor = decodeModifiedUtf8(bytes);
  if (descriptor.empty() || checkFieldType(descriptor, 0) != descriptor.size()) formatError();
}

void checkMethodDescriptor(std::string_view bytes) {
  std::u16string descriptor = decodeModifiedUtf8(bytes);
  if (descriptor.empty() || descriptor[0] != '(') formatError();
  size_t i = 1;
  while (i < descriptor.size() && descriptor[i] != ')') i = checkFieldType(descriptor, i);
  if (i >= descriptor.size()) formatError();
  i++;
  if (i < descriptor.size() && descriptor[i] == 'V') i++;
  else i = checkFieldType(descriptor, i);
  if (i != descriptor.size()) formatError();
}

bool isConstructorPair(std::string_view name, std::string_view descriptor) {
  return name == "<init>" && !descriptor.empty() && descriptor.back() == 'V';
}

void checkSignature(std::string_view name, std::string_view descriptor, SignatureKind kind) {
  if (kind == kClassSignature) return checkClassName(name);
  if (kind == kFieldSignature) {
    checkFieldDescriptor(descriptor);
    checkMemberName(name);
    return;
  }
  checkMethodDescriptor(descriptor);
  if (!isConstructorPair(name, descriptor)) checkMemberName(name);
}

int16_t fieldTypeCode(std::string_view descriptor) {
  if (descriptor.empty()) formatError();
  int code = typeCode(descriptor[0]);
  if (code == 0) formatError();
  if (code != tc::kReference) return static_cast<int16_t>(code);
  std::string name(descriptor[0] == 'L' ? descriptor.substr(1, descriptor.size() - 2) : descriptor);
  for (char& c : name) if (c == '/') c = '.';
  return Linker::findClass(name, false, true)->classId;
}

namespace {
const ClassDescriptor* innermost(const ClassDescriptor* c) {
  while (c != nullptr && (c->flags & cls::kArray)) c = c->superclass;
  return c;
}
}  // namespace

bool samePackage(const ClassDescriptor* a, const ClassDescriptor* b) {
  std::string_view x = Linker::nameOf(innermost(a)), y = Linker::nameOf(innermost(b));
  size_t dotX = x.rfind('.'), dotY = y.rfind('.');
  if (dotX != dotY) return false;
  return dotX == std::string_view::npos || x.substr(0, dotX) == y.substr(0, dotY);
}

bool isAssignable(const ClassDescriptor* to, const ClassDescriptor* from) {
  // Arrays are covariant in reference elements; a primitive element matches only itself.
  if ((to->flags & cls::kArray) && (from->flags & cls::kArray) && to != from) {
    const ClassDescriptor* toElement = to->superclass;
    const ClassDescriptor* fromElement = from->superclass;
    if (toElement == nullptr || fromElement == nullptr || (fromElement->flags & cls::kPrimitive)) return false;
    return isAssignable(toElement, fromElement);
  }
  for (const ClassDescriptor* c = from; c != nullptr; c = (c->flags & cls::kArray) ? nullptr : c->superclass) {
    if (c == to) return true;
    if ((to->flags & cls::kInterface) && c->interfaces != nullptr) {
      auto* list = arrayData<ClassDescriptor*>(c->interfaces);
      for (int i = 0; i < c->interfaces->length; i++) {
        if (isAssignable(to, list[i])) return true;
      }
    }
  }
  return to == Linker::objectClass() && !(from->flags & cls::kPrimitive);
}

bool canAccess(const ClassDescriptor* from, const ClassDescriptor* memberClass, uint32_t flags) {
  if (flags & method::kPublic) return true;
  if (from == memberClass) return true;
  if ((flags & method::kProtected) && isAssignable(memberClass, from)) return true;
  if (flags & method::kPrivate) return false;
  return samePackage(from, memberClass);
}

void checkAccess(const ClassDescriptor* from, const ClassDescriptor* memberClass, uint32_t flags) {
  if (!canAccess(from, memberClass, flags)) raise(linkerr::incompatibleClassChange(Linker::nameOf(memberClass)));
}

ClassDescriptor* primitiveArrayClass(int code) {
  char name[3] = {'[', primitiveChar(code), 0};
  return Linker::findClass(name, false, true);
}

}  // namespace Descriptors
}  // namespace vylo
