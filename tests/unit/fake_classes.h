// Class descriptors and names built in plain memory for unit tests of code
// that reads the object model before the heap or the ROM image exist.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "layout/object_layout.h"

namespace vylo::testing {

class FakeClasses {
 public:
  // A descriptor with room for its records behind it.
  ClassDescriptor* make(uint32_t flags, const std::vector<FieldRecord>& fields = {},
                        ClassDescriptor* superclass = nullptr) {
    size_t bytes = sizeof(ClassDescriptor) + fields.size() * sizeof(FieldRecord);
    auto& block = blocks_.emplace_back(new uint32_t[bytes / 4]());
    auto* cls = reinterpret_cast<ClassDescriptor*>(block.get());
    cls->flags = flags;
    cls->superclass = superclass;
    cls->fieldCount = static_cast<uint16_t>(fields.size());
    std::memcpy(const_cast<FieldRecord*>(cls->fields()), fields.data(), fields.size() * sizeof(FieldRecord));
    return cls;
  }

  // A ROM-style String: no char array, offset holding the address of the characters.
  ObjectHeader* string(const std::string& ascii) {
    auto& chars = chars_.emplace_back(ascii.begin(), ascii.end());
    auto& s = strings_.emplace_back(new StringObject());
    s->offset = static_cast<int32_t>(reinterpret_cast<uintptr_t>(chars.data()));
    s->count = static_cast<int32_t>(ascii.size());
    s->inRom = 1;
    return &s->header;
  }

  ClassDescriptor* named(const std::string& name, uint32_t flags, ClassDescriptor* superclass = nullptr) {
    ClassDescriptor* cls = make(flags, {}, superclass);
    cls->name = string(name);
    return cls;
  }

 private:
  std::vector<std::unique_ptr<uint32_t[]>> blocks_;
  std::vector<std::vector<uint16_t>> chars_;
  std::vector<std::unique_ptr<StringObject>> strings_;
};

}  // namespace vylo::testing
