// MethodLookup: finds methods by name and descriptor, by vtable slot or by code address.
// One view of methods whether they come from a class file (MethodInfo of the
// class's ClassInfo) or from a ROM class's 16-byte method records (a view made
// from the record, kept for the run).
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "classes/class_info.h"

namespace vylo {

namespace MethodLookup {
// The class's own method with that name and descriptor code, or null.
const MethodInfo* findDeclared(ClassDescriptor* cls, SymbolId name, uint16_t descriptor);
// The first method with that slot in the class, then in each superclass. An
// array class has the methods of java.lang.Object.
const MethodInfo* findBySlot(ClassDescriptor* cls, int slot);
// Declared by a class defined from a class file, a ROM record applications
// may use, or anything while the ROM is built.
bool isOverridable(const MethodInfo& m);
std::string nameOf(const MethodInfo& m);

// Code addresses. A method in one piece covers [code, code + size). A method
// compiled in pieces (methodflag::kCodeInPieces) keeps in its size field the
// number of its first (start, end) pair, its pairs ending with (0, 0): pairs
// of loaded methods in the table below, of ROM methods in the table after
// their class's records.
int addCodePiece(CodeAddress start, CodeAddress end);  // the pair's number
void resetCodePieces();
void setCodePiece(int pair, CodeAddress start, CodeAddress end);
// The (start, end) pair of that number.
std::pair<CodeAddress, CodeAddress> codePiece(int pair);

// Offset of an address within the method's code (pieces counted in order), or -1.
int32_t codeOffset(const MethodInfo& m, CodeAddress address);
// The method holding an address (looked up with bit 0 set): ROM classes in
// table order, then loaded classes. Only classes with methods can answer.
const MethodInfo* findInClassByAddress(ClassDescriptor* cls, CodeAddress address);
const MethodInfo* findByAddress(CodeAddress address);
// class + "." + method name, for stack traces; nothing when no method holds it.
std::optional<std::string> methodNameAt(CodeAddress address);

// What the lookup keeps; the current class model holds it.
struct Tables {
  std::unordered_map<const MethodRecord*, MethodInfo> views;  // made from ROM records, kept for the run
  std::vector<CodeAddress> pieces;  // start, end, start, end, ...
};

}  // namespace MethodLookup

}  // namespace vylo
