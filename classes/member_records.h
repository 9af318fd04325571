// MemberRecords: the method and field records the ROM image keeps behind a served class.
// They are the 16-byte MethodRecords and FieldRecords of the object layout. The
// ROM builder asks for them once a class is prepared and compiled; no other
// class gets records.
#pragma once

#include <vector>

#include "layout/object_layout.h"

namespace vylo {

struct MemberRecords {
  std::vector<MethodRecord> methods;  // public and protected methods, sorted by name bytes
  std::vector<FieldRecord> fields;    // every field; names kept for the visible ones only
};

// Empty for a class without cls::kServedApi (which the ROM builder sets).
MemberRecords memberRecordsOf(const ClassDescriptor* cls);

}  // namespace vylo
