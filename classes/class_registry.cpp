#include "classes/class_registry.h"

#include "classes/utf8.h"

namespace vylo {

std::vector<ClassRegistry::Entry> ClassRegistry::rom_;
std::vector<ClassRegistry::Entry> ClassRegistry::loaded_;
int ClassRegistry::nextId_ = -1;
std::unordered_map<std::string, std::vector<int>> ClassRegistry::romByName_;
std::unordered_map<std::string, std::vector<int>> ClassRegistry::loadedByName_;

std::string ClassRegistry::nameFromDescriptor(const ClassDescriptor* cls) {
  std::string name;
  auto* s = reinterpret_cast<const StringObject*>(cls->name);
  if (s != nullptr) Utf8::append(name, stringChars(s), s->count);
  return name;
}

void ClassRegistry::index(std::unordered_map<std::string, std::vector<int>>& map,
                          const std::string& name, int position) {
  if (!name.empty()) map[name].push_back(position);
}

void ClassRegistry::setRomClasses(ClassDescriptor* const* table, int count) {
  rom_.assign(count, Entry());
  romByName_.clear();
  for (int p = 0; p < count; p++) {
    rom_[p].cls = table[p];
    rom_[p].name = nameFromDescriptor(table[p]);
    index(romByName_, rom_[p].name, p);
  }
}

int ClassRegistry::addRomClass(ClassDescriptor* cls, std::string_view name) {
  int position = static_cast<int>(rom_.size());
  Entry& e = rom_.emplace_back();
  e.cls = cls;
  e.name.assign(name);
  index(romByName_, e.name, position);
  cls->classId = static_cast<int16_t>(type::kFirstRomClass + position);
  return cls->classId;
}

int ClassRegistry::registerClass(ClassDescriptor* cls, std::string_view name, ObjectHeader* javaName) {
  if (loaded_.empty()) {
    nextId_ = -1;
    loaded_.resize(kTableStart);
  } else if (static_cast<int>(loaded_.size()) <= -nextId_ - 1) {
    loaded_.resize(loaded_.size() * 2);
  }
  if (nextId_ == kFullId) return kFull;
  if (javaName != nullptr) cls->name = javaName;
  int id = nextId_;
  Entry& e = loaded_[-id - 1];
  e.cls = cls;
  e.name.assign(name);
  e.error = nullptr;
  index(loadedByName_, e.name, -id - 1);
  cls->classId = static_cast<int16_t>(id);
  nextId_ = id - 1 == kSkippedId ? kSkippedId - 1 : id - 1;
  cls->instanceSize = cls::kStateRegistered;
  return cls::kStateRegistered;
}

ClassDescriptor* ClassRegistry::byId(int id) {
  if (id < 0) {
    size_t index = static_cast<size_t>(-id - 1);
    return index < loaded_.size() ? loaded_[index].cls : nullptr;
  }
  if (id < type::kFirstRomClass) return nullptr;  // primitive types and non-ids
  size_t index = static_cast<size_t>(id - type::kFirstRomClass);
  return index < rom_.size() ? rom_[index].cls : nullptr;
}

bool ClassRegistry::isVisible(const ClassDescriptor* cls) {
  while (cls->flags & cls::kArray) {
    cls = cls->superclass;  // an array is visible when its element class is
    if (cls == nullptr) return false;
  }
  return (cls->flags & (cls::kDefinedFromClassFile | cls::kServedApi | cls::kPrimitive)) != 0 || cls->classId < 0;
}

bool ClassRegistry::hasFailed(const ClassDescriptor* cls) {
  return cls->instanceSize < 0 && cls->instanceSize != cls::kStateRegistered;
}

ClassDescriptor* ClassRegistry::findByName(std::string_view name, bool admitHidden) {
  std::string key(name);
  if (auto it = romByName_.find(key); it != romByName_.end()) {
    for (int p : it->second) {
      ClassDescriptor* c = rom_[p].cls;
      if ((c->flags & cls::kPrimitive) || c->feature != 0) continue;
      if (admitHidden || isVisible(c)) return c;
    }
  }
  if (auto it = loadedByName_.find(key); it != loadedByName_.end()) {
    for (int index : it->second) {
      if (loaded_[index].cls != nullptr) return loaded_[index].cls;
    }
  }
  return nullptr;
}

ClassRegistry::Entry* ClassRegistry::entryOf(const ClassDescriptor* cls) {
  int id = cls->classId;
  if (id < 0) {
    size_t index = static_cast<size_t>(-id - 1);
    if (index < loaded_.size() && loaded_[index].cls == cls) return &loaded_[index];
  } else if (id >= type::kFirstRomClass) {
    size_t index = static_cast<size_t>(id - type::kFirstRomClass);
    if (index < rom_.size() && rom_[index].cls == cls) return &rom_[index];
  }
  return nullptr;
}

ClassRegistry::Lookup ClassRegistry::findLinked(std::string_view name) {
  Lookup result;
  ClassDescriptor* c = findByName(name, true);
  if (c == nullptr) return result;
  if (hasFailed(c)) {
    result.failed = true;
    return result;
  }
  if (isLinked(c)) result.cls = c;
  return result;
}

ClassRegistry::Lookup ClassRegistry::findVisible(std::string_view name) {
  Lookup result;
  ClassDescriptor* c = findByName(name, false);
  if (c == nullptr) return result;
  if (hasFailed(c)) {
    result.failed = true;
    if (Entry* e = entryOf(c)) result.error = e->error;
    return result;
  }
  if (isVisible(c)) result.cls = c;
  return result;
}

void ClassRegistry::setLoadError(ClassDescriptor* cls, ObjectHeader* error) {
  if (Entry* e = entryOf(cls)) e->error = error;
}

std::string_view ClassRegistry::nameOf(const ClassDescriptor* cls) {
  const Entry* e = entryOf(cls);
  return e == nullptr ? std::string_view() : std::string_view(e->name);
}

void ClassRegistry::resetLoaded() {
  loaded_.clear();
  loadedByName_.clear();
  nextId_ = -1;
}

void ClassRegistry::replaceLoaded(ClassDescriptor* const* classes, int count) {
  resetLoaded();
  loaded_.resize(count);
  for (int i = 0; i < count; i++) {
    loaded_[i].cls = classes[i];
    if (classes[i] == nullptr) continue;
    loaded_[i].name = nameFromDescriptor(classes[i]);
    index(loadedByName_, loaded_[i].name, i);
  }
  nextId_ = -count - 1;
  if (nextId_ == kSkippedId) nextId_--;
}

}  // namespace vylo
