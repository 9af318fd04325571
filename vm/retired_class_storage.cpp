#include "vm/retired_class_storage.h"

#include "vm/marker.h"

namespace vylo {

std::unordered_map<const ObjectHeader*, ObjectHeader*>& RetiredClassStorage::byClass() {
  static std::unordered_map<const ObjectHeader*, ObjectHeader*> entries;
  return entries;
}

void RetiredClassStorage::keep(ClassDescriptor* cls, ObjectHeader* storage) {
  if (cls == nullptr || storage == nullptr) return;
  byClass()[&cls->header] = storage;
  count_ = byClass().size();
}

ObjectHeader* RetiredClassStorage::of(const ObjectHeader* object) {
  auto& entries = byClass();
  auto it = entries.find(object);
  return it == entries.end() ? nullptr : it->second;
}

void RetiredClassStorage::forgetUnmarked() {
  auto& entries = byClass();
  for (auto it = entries.begin(); it != entries.end();) {
    it = Marker::isMarked(it->first) ? std::next(it) : entries.erase(it);
  }
  count_ = entries.size();
}

}  // namespace vylo
