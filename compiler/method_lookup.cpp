/*
 * Finds methods by name or slot in either of two sources, a ClassInfo's method list or a ROM
 * class's records. Both searches go through findInClass, which turns a matching record into a
 * MethodInfo held in one table for the whole process, so callers handle one type.
 */
#include "compiler/method_lookup.h"

#include <unordered_map>

#include "compiler/class_space.h"
#include "compiler/linker.h"

namespace vylo {
namespace MethodLookup {

namespace {
std::unordered_map<const MethodRecord*, MethodInfo>& views() {
  static std::unordered_map<const MethodRecord*, MethodInfo> table;
  return table;
}

const MethodInfo* viewOf(ClassDescriptor* cls, const MethodRecord& r) {
  // Keyed by the record's address, so a record gives the same pointer each time until forgetViews.
  // An unordered_map does not move its elements when it rehashes, so earlier pointers survive
  // later insertions.
  auto [it, added] = views().try_emplace(&r);
  if (added) it->second = MethodInfo::viewOf(cls, r);
  return &it->second;
}

template <typename Match>
const MethodInfo* findInClass(ClassDescriptor* cls, Match match) {
  if (ClassInfo* info = ClassInfo::of(cls)) {
    for (const MethodInfo& m : info->methods) {
      if (match(m.nameId, m.descriptor, m.slot)) return &m;
    }
    // A class with a ClassInfo is answered from it alone; its records are not tried.
    return nullptr;
  }
  const MethodRecord* records = cls->methods();
  for (int i = 0; i < cls->methodCount; i++) {
    const MethodRecord& r = records[i];
    if (match(r.nameId, r.descriptor, static_cast<int16_t>(method::slotOf(r.info)))) return viewOf(cls, r);
  }
  return nullptr;
}
}  // namespace

const MethodInfo* findDeclared(ClassDescriptor* cls, SymbolId name, uint16_t descriptor) {
  return findInClass(cls, [&](SymbolId n, uint16_t d, int16_t) { return n == name && d == descriptor; });
}

const MethodInfo* findBySlot(ClassDescriptor* cls, int slot) {
  if (cls != nullptr && (cls->flags & cls::kArray)) cls = Linker::objectClass();
  for (; cls != nullptr; cls = cls->superclass) {
    if (const MethodInfo* m = findInClass(cls, [&](SymbolId, uint16_t, int16_t s) { return s == slot; })) return m;
  }
  return nullptr;
}

bool isOverridable(const MethodInfo& m) {
  if (ClassSpace::inRomMode()) return true;
  if (m.klass->flags & cls::kDefinedFromClassFile) return true;
  return m.fromRecord && (m.access & methodflag::kVisibleOutsidePackage);
}

std::string nameOf(const MethodInfo& m) { return ClassSpace::current().methodName(m.nameId); }

// Pointers obtained earlier for ROM records dangle after this.
void forgetViews() { views().clear(); }

}  // namespace MethodLookup
}  // namespace vylo
