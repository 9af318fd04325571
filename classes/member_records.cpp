#include "classes/member_records.h"

#include <algorithm>
#include <string>

#include "classes/class_info.h"
#include "classes/class_space.h"

namespace vylo {

namespace {
constexpr uint32_t kVisible = method::kPublic | method::kProtected;
}  // namespace

MemberRecords memberRecordsOf(const ClassDescriptor* cls) {
  MemberRecords records;
  const ClassInfo* info = ClassInfo::of(cls);
  if (info == nullptr || !(cls->flags & cls::kServedApi)) return records;
  ClassSpace& space = ClassSpace::current();

  std::vector<std::pair<std::string, MethodRecord>> named;
  for (const MethodInfo& m : info->methods) {
    if (!(m.access & kVisible)) continue;
    MethodRecord r{};
    constexpr uint32_t kKept = methodflag::kConstructor | methodflag::kReturnsThis | methodflag::kLeafNative |
                               methodflag::kNoFaults;
    r.flags = (m.access & method::kAccessMask) | (m.access & kKept) | method::kVisibleOutsidePackage;
    if (m.access & (method::kNative | method::kNativeCall)) r.flags |= method::kNativeCall;
    r.nameId = m.nameId;
    r.descriptor = m.descriptor;
    r.code = m.isAbstract() ? 0 : m.code;
    r.info = method::info(static_cast<uint16_t>(m.slot), m.size);  // slot -1 reads 0xffff
    named.emplace_back(space.methodName(m.nameId), r);
  }
  std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : named) records.methods.push_back(entry.second);

  for (const KniFieldID& f : info->fields) {
    FieldRecord r{};
    bool visible = (f.access & kVisible) != 0;
    bool constant = (f.access & fieldflag::kInlinedConstant) != 0;
    r.flags = (f.access & field::kAccessMask) | (constant ? field::kInlineConstant : 0) |
              (visible ? field::kVisibleOutsidePackage : 0);
    r.nameId = visible ? f.nameId : 0;
    r.type = f.type;
    bool wide = constant && type::isWide(f.type);
    r.value = constant ? (wide ? f.value2 : f.value) : static_cast<uint32_t>(f.offset);  // low word first
    r.high = wide ? f.value : 0;
    records.fields.push_back(r);
  }
  return records;
}

}  // namespace vylo
