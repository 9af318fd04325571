#include "classes/class_members.h"

#include <unordered_map>

#include "classes/class_info.h"
#include "classes/class_model.h"
#include "classes/class_registry.h"
#include "classes/class_space.h"

namespace vylo {

namespace {
bool isStaticRecord(const FieldRecord& f) { return (f.flags & field::kStatic) != 0; }

uint32_t recordAddress(const FieldRecord& f) {
  if (f.flags & field::kInlineConstant) return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&f.value));
  return f.value;
}
ClassMembers::Views& views() { return ClassModel::current().fieldViews; }
}  // namespace

const KniFieldID* ClassMembers::fieldID(ClassDescriptor* cls, SymbolId name, int type) {
  if (ClassInfo* info = ClassInfo::of(cls)) {
    if (name == 0 || type == 0) return nullptr;
    return info->findField(name, static_cast<int16_t>(type));
  }
  const FieldRecord* records = cls->fields();
  for (int i = 0; i < cls->fieldCount; i++) {
    const FieldRecord& r = records[i];
    if (r.nameId != name || r.type != type) continue;
    auto [it, added] = views().try_emplace(&r);
    KniFieldID& f = it->second;
    if (added) {
      f.klass = cls;
      f.access = r.flags;
      f.nameId = r.nameId;
      f.type = r.type;
      f.offset = static_cast<int32_t>(recordAddress(r));
      if (r.flags & field::kInlineConstant) {  // a record keeps a wide constant low word first
        bool wide = type::isWide(r.type);
        f.value = wide ? r.high : r.value;
        f.value2 = wide ? r.value : 0;
      }
      f.fromRecord = true;
    }
    return &f;
  }
  return nullptr;
}

bool ClassMembers::fieldRecord(const KniFieldID* f) {
  if (ClassSpace::inRomMode()) return true;
  return (f->klass->flags & cls::kDefinedFromClassFile) || (f->access & field::kVisibleOutsidePackage);
}

int32_t ClassMembers::fieldOffset(const ClassDescriptor* cls, SymbolId name, int type, bool isStatic) {
  const FieldRecord* fields = cls->fields();
  for (int i = 0; i < cls->fieldCount; i++) {
    const FieldRecord& f = fields[i];
    if (f.nameId == name && f.type == type && isStaticRecord(f) == isStatic) {
      return static_cast<int32_t>(recordAddress(f));
    }
  }
  return -1;
}

int ClassMembers::instanceFieldType(const ClassDescriptor* cls, int32_t offset) {
  for (; cls != nullptr; cls = cls->superclass) {
    if (const ClassInfo* info = ClassInfo::of(const_cast<ClassDescriptor*>(cls))) {
      for (const KniFieldID& f : info->fields) {
        if (!f.isStatic() && f.offset == offset) return f.type;
      }
      continue;
    }
    const FieldRecord* fields = cls->fields();
    for (int i = 0; i < cls->fieldCount; i++) {
      if (!isStaticRecord(fields[i]) && static_cast<int32_t>(fields[i].value) == offset) return fields[i].type;
    }
  }
  return -1;
}

namespace {
int staticTypeIn(const ClassDescriptor* cls, uint32_t address) {
  if (const ClassInfo* info = ClassInfo::of(const_cast<ClassDescriptor*>(cls))) {
    for (const KniFieldID& f : info->fields) {
      if (f.isStatic() && static_cast<uint32_t>(f.offset) == address) return f.type;
    }
    return -1;
  }
  const FieldRecord* fields = cls->fields();
  for (int i = 0; i < cls->fieldCount; i++) {
    if (isStaticRecord(fields[i]) && recordAddress(fields[i]) == address) return fields[i].type;
  }
  return -1;
}
}  // namespace

int ClassMembers::staticFieldType(uint32_t address) {
  for (int id = type::kFirstRomClass; id < type::kFirstRomClass + ClassRegistry::romCount(); id++) {
    if (int t = staticTypeIn(ClassRegistry::byId(id), address); t != -1) return t;
  }
  for (int index = 0; index < ClassRegistry::loadedSlots(); index++) {
    const ClassDescriptor* cls = ClassRegistry::byId(-index - 1);
    if (cls == nullptr) continue;
    if (int t = staticTypeIn(cls, address); t != -1) return t;
  }
  return -1;
}

int ClassMembers::referenceFields(const ClassDescriptor* cls, int position, Writer* writer, bool* tooFar) {
  auto emit = [&](int32_t offset) {
    if (offset > vt::kMaxMappedOffset || position / 2 >= vt::kMaxMapEntries) {
      *tooFar = true;
      return false;
    }
    if (writer != nullptr) writer->write16(position, vt::mapEntry(offset));
    position += 2;
    return true;
  };
  for (; cls != nullptr && cls->superclass != nullptr; cls = cls->superclass) {  // stops at Object
    if (const ClassInfo* info = ClassInfo::of(const_cast<ClassDescriptor*>(cls))) {
      for (const KniFieldID& f : info->fields) {
        bool reference = !f.isStatic() && !(f.access & fieldflag::kInlinedConstant) && !type::isPrimitive(f.type);
        if (reference && !emit(f.offset)) return position;
      }
      continue;
    }
    const FieldRecord* fields = cls->fields();
    for (int i = 0; i < cls->fieldCount; i++) {
      const FieldRecord& f = fields[i];
      if (isStaticRecord(f) || f.type < type::kFirstRomClass) continue;
      if (!emit(static_cast<int32_t>(f.value))) return position;
    }
  }
  return position;
}

}  // namespace vylo
