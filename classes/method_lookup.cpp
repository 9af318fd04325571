#include "classes/method_lookup.h"

#include <unordered_map>
#include <vector>

#include "classes/class_model.h"
#include "classes/class_registry.h"
#include "classes/class_space.h"
#include "classes/linker.h"

namespace vylo {
namespace MethodLookup {

namespace {
std::unordered_map<const MethodRecord*, MethodInfo>& views() { return ClassModel::current().methods.views; }

const MethodInfo* viewOf(ClassDescriptor* cls, const MethodRecord& r) {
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
  if (ClassInfo* info = ClassInfo::of(cls)) return info->findMethod(name, descriptor);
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

std::string nameOf(const MethodInfo& m) { return ClassSpace::methodNameOf(m.nameId); }

// ---------------------------------------------------------------- code addresses

namespace {
std::vector<CodeAddress>& pieces() { return ClassModel::current().methods.pieces; }

// The (start, end) pairs of a method in pieces, from its first pair on.
const CodeAddress* piecesOf(const MethodInfo& m, size_t* available) {
  if (m.fromRecord) {
    const ClassDescriptor* c = m.klass;
    const auto* table = reinterpret_cast<const CodeAddress*>(c->fields() + c->fieldCount);
    *available = SIZE_MAX;  // ROM tables are trusted: their (0, 0) pair ends them
    return table + 2 * m.size;
  }
  size_t first = 2 * static_cast<size_t>(m.size);
  if (first >= pieces().size()) {
    *available = 0;
    return nullptr;
  }
  *available = (pieces().size() - first) / 2;
  return pieces().data() + first;
}

template <typename Visit>
bool forEachMethod(ClassDescriptor* cls, Visit visit) {
  if (ClassInfo* info = ClassInfo::of(cls)) {
    for (const MethodInfo& m : info->methods) {
      if (visit(m)) return true;
    }
    return false;
  }
  const MethodRecord* records = cls->methods();
  for (int i = 0; i < cls->methodCount; i++) {
    if (visit(*viewOf(cls, records[i]))) return true;
  }
  return false;
}
}  // namespace

int addCodePiece(CodeAddress start, CodeAddress end) {
  pieces().push_back(start);
  pieces().push_back(end);
  return static_cast<int>(pieces().size() / 2 - 1);
}

void resetCodePieces() { pieces().clear(); }

void setCodePiece(int pair, CodeAddress start, CodeAddress end) {
  pieces()[2 * static_cast<size_t>(pair)] = start;
  pieces()[2 * static_cast<size_t>(pair) + 1] = end;
}

std::pair<CodeAddress, CodeAddress> codePiece(int pair) {
  return {pieces()[2 * static_cast<size_t>(pair)], pieces()[2 * static_cast<size_t>(pair) + 1]};
}

int32_t codeOffset(const MethodInfo& m, CodeAddress address) {
  if (!m.is(methodflag::kCodeInPieces)) {
    if (m.code == 0 || address < m.code || address - m.code >= m.size) return -1;
    return static_cast<int32_t>(address - m.code);
  }
  size_t available;
  const CodeAddress* pair = piecesOf(m, &available);
  int32_t before = 0;
  for (size_t i = 0; i < available && pair[0] != 0; i++, pair += 2) {
    if (address >= pair[0] && address < pair[1]) return before + static_cast<int32_t>(address - pair[0]);
    before += static_cast<int32_t>(pair[1] - pair[0]);
  }
  return -1;
}

const MethodInfo* findInClassByAddress(ClassDescriptor* cls, CodeAddress address) {
  const MethodInfo* found = nullptr;
  forEachMethod(cls, [&](const MethodInfo& m) {
    if (codeOffset(m, address | 1) < 0) return false;
    found = &m;
    return true;
  });
  return found;
}

const MethodInfo* findByAddress(CodeAddress address) {
  for (int i = 0; i < ClassRegistry::romCount(); i++) {
    ClassDescriptor* cls = ClassRegistry::byId(type::kFirstRomClass + i);
    if (cls == nullptr) continue;
    if (const MethodInfo* m = findInClassByAddress(cls, address)) return m;
  }
  for (int i = 0; i < ClassRegistry::loadedSlots(); i++) {
    ClassDescriptor* cls = ClassRegistry::byId(-i - 1);
    if (cls == nullptr) continue;
    if (const MethodInfo* m = findInClassByAddress(cls, address)) return m;
  }
  return nullptr;
}

std::optional<std::string> methodNameAt(CodeAddress address) {
  const MethodInfo* m = findByAddress(address);
  if (m == nullptr) return std::nullopt;
  return std::string(Linker::nameOf(m->klass)) + "." + nameOf(*m);
}

}  // namespace MethodLookup
}  // namespace vylo
