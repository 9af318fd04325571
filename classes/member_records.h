// The 16-byte method and field records a class of the served APIs keeps in
// the ROM image behind its descriptor. The ROM builder asks for them once a
// class is prepared and compiled; no other class gets records.
#pragma once

#include <vector>

#include "vm/object_layout.h"

namespace vylo {

struct MemberRecords {
  std::vector<MethodRecord> methods;  // public and protected methods, sorted by name bytes
  std::vector<FieldRecord> fields;    // every field; names kept for the visible ones only
};

// Empty for a class without cls::kServedApi (which the ROM builder sets).
MemberRecords memberRecordsOf(const ClassDescriptor* cls);

}  // namespace vylo
