/*
 * Keeps the compiler's own data for classes in one process-wide table keyed by descriptor address,
 * and unpacks stored method records into MethodInfo views. The table owns each ClassInfo, so a
 * pointer from of() is dead after forgetAll().
 */
#include "compiler/class_info.h"

#include <unordered_map>

#include "compiler/constant_pool.h"

namespace vylo {

namespace {
std::unordered_map<const ClassDescriptor*, std::unique_ptr<ClassInfo>>& infos() {
  static std::unordered_map<const ClassDescriptor*, std::unique_ptr<ClassInfo>> table;
  return table;
}
}  // namespace

ClassInfo::ClassInfo() = default;
ClassInfo::~ClassInfo() = default;

ClassInfo* ClassInfo::of(const ClassDescriptor* cls) {
  auto it = infos().find(cls);
  return it == infos().end() ? nullptr : it->second.get();
}

ClassInfo& ClassInfo::attach(ClassDescriptor* cls, std::unique_ptr<ClassInfo> info) {
  info->descriptor = cls;
  // Attaching to the same descriptor again destroys the earlier ClassInfo, along with whatever
  // still points into it.
  auto& slot = infos()[cls];
  slot = std::move(info);
  return *slot;
}

void ClassInfo::forgetAll() { infos().clear(); }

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
