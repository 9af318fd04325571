#include "classes/class_info.h"

#include <unordered_map>

#include "classes/class_model.h"
#include "classes/constant_pool.h"

namespace vylo {

namespace {
ClassInfo::Table& infos() { return ClassModel::current().classInfos; }
}  // namespace

ClassInfo::ClassInfo() = default;
ClassInfo::~ClassInfo() = default;

ClassInfo* ClassInfo::of(const ClassDescriptor* cls) {
  auto it = infos().find(cls);
  return it == infos().end() ? nullptr : it->second.get();
}

ClassInfo& ClassInfo::attach(ClassDescriptor* cls, std::unique_ptr<ClassInfo> info) {
  info->descriptor = cls;
  info->methodIndex_.reserve(info->methods.size());
  for (uint32_t i = 0; i < info->methods.size(); i++) {
    info->methodIndex_.try_emplace(key(info->methods[i].nameId, info->methods[i].descriptor), i);
  }
  info->fieldIndex_.reserve(info->fields.size());
  for (uint32_t i = 0; i < info->fields.size(); i++) {
    info->fieldIndex_.try_emplace(key(info->fields[i].nameId, static_cast<uint16_t>(info->fields[i].type)), i);
  }
  auto& slot = infos()[cls];
  slot = std::move(info);
  return *slot;
}

const MethodInfo* ClassInfo::findMethod(SymbolId name, uint16_t descriptor) const {
  auto it = methodIndex_.find(key(name, descriptor));
  return it == methodIndex_.end() ? nullptr : &methods[it->second];
}

const KniFieldID* ClassInfo::findField(SymbolId name, int16_t type) const {
  auto it = fieldIndex_.find(key(name, static_cast<uint16_t>(type)));
  return it == fieldIndex_.end() ? nullptr : &fields[it->second];
}

MethodInfo MethodInfo::viewOf(ClassDescriptor* cls, const MethodRecord& r) {
  MethodInfo m;
  m.klass = cls;
  m.access = r.flags;
  m.nameId = r.nameId;
  m.descriptor = r.descriptor;
  m.code = r.code;
  m.slot = static_cast<int16_t>(method::slotOf(r.info));  // 0xffff reads as -1
  m.size = method::codeLengthOf(r.info);
  m.fromRecord = true;
  return m;
}

}  // namespace vylo
