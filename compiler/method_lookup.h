// One view of methods whether they come from a class file (MethodInfo of the
// class's ClassInfo) or from a ROM class's 16-byte method records (a view
// made from the record, kept for the run).
#pragma once

#include <string>

#include "compiler/class_info.h"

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
void forgetViews();
}  // namespace MethodLookup

}  // namespace vylo
