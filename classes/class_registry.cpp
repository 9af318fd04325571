#include "classes/class_registry.h"

#include "classes/class_model.h"
#include "classes/utf8.h"

namespace vylo {

ClassRegistry::Tables& ClassRegistry::tables() { return ClassModel::current().registry; }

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
  Tables& t = tables();
  t.rom.assign(count, Entry());
  t.romByName.clear();
  for (int p = 0; p < count; p++) {
    t.rom[p].cls = table[p];
    t.rom[p].name = nameFromDescriptor(table[p]);
    index(t.romByName, t.rom[p].name, p);
  }
}

int ClassRegistry::addRomClass(ClassDescriptor* cls, std::string_view name) {
  Tables& t = tables();
  int position = static_cast<int>(t.rom.size());
  Entry& e = t.rom.emplace_back();
  e.cls = cls;
  e.name.assign(name);
  index(t.romByName, e.name, position);
  cls->classId = static_cast<int16_t>(type::kFirstRomClass + position);
  return cls->classId;
}

int ClassRegistry::registerClass(ClassDescriptor* cls, std::string_view name, ObjectHeader* javaName) {
  Tables& t = tables();
  if (t.loaded.empty()) {
    t.nextId = -1;
    t.loaded.resize(kTableStart);
  } else if (static_cast<int>(t.loaded.size()) <= -t.nextId - 1) {
    t.loaded.resize(t.loaded.size() * 2);
  }
  if (t.nextId == kFullId) return kFull;
  if (javaName != nullptr) cls->name = javaName;
  int id = t.nextId;
  Entry& e = t.loaded[-id - 1];
  e.cls = cls;
  e.name.assign(name);
  e.error = nullptr;
  index(t.loadedByName, e.name, -id - 1);
  cls->classId = static_cast<int16_t>(id);
  t.nextId = id - 1 == kSkippedId ? kSkippedId - 1 : id - 1;
  cls->instanceSize = cls::kStateRegistered;
  return cls::kStateRegistered;
}

ClassDescriptor* ClassRegistry::byId(int id) {
  Tables& t = tables();
  if (id < 0) {
    size_t index = static_cast<size_t>(-id - 1);
    return index < t.loaded.size() ? t.loaded[index].cls : nullptr;
  }
  if (id < type::kFirstRomClass) return nullptr;  // primitive types and non-ids
  size_t index = static_cast<size_t>(id - type::kFirstRomClass);
  return index < t.rom.size() ? t.rom[index].cls : nullptr;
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
  Tables& t = tables();
  std::string key(name);
  if (auto it = t.romByName.find(key); it != t.romByName.end()) {
    for (int p : it->second) {
      ClassDescriptor* c = t.rom[p].cls;
      if ((c->flags & cls::kPrimitive) || c->feature != 0) continue;
      if (admitHidden || isVisible(c)) return c;
    }
  }
  if (auto it = t.loadedByName.find(key); it != t.loadedByName.end()) {
    for (int index : it->second) {
      if (t.loaded[index].cls != nullptr) return t.loaded[index].cls;
    }
  }
  return nullptr;
}

ClassRegistry::Entry* ClassRegistry::entryOf(const ClassDescriptor* cls) {
  Tables& t = tables();
  int id = cls->classId;
  if (id < 0) {
    size_t index = static_cast<size_t>(-id - 1);
    if (index < t.loaded.size() && t.loaded[index].cls == cls) return &t.loaded[index];
  } else if (id >= type::kFirstRomClass) {
    size_t index = static_cast<size_t>(id - type::kFirstRomClass);
    if (index < t.rom.size() && t.rom[index].cls == cls) return &t.rom[index];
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

ObjectHeader* ClassRegistry::loadErrorOf(const ClassDescriptor* cls) {
  Entry* e = entryOf(cls);
  return e == nullptr ? nullptr : e->error;
}

ObjectHeader** ClassRegistry::storageSlot(const ClassDescriptor* cls) {
  Entry* e = cls->classId < 0 ? entryOf(cls) : nullptr;
  return e == nullptr ? nullptr : &e->storage;
}

std::string_view ClassRegistry::nameOf(const ClassDescriptor* cls) {
  const Entry* e = entryOf(cls);
  return e == nullptr ? std::string_view() : std::string_view(e->name);
}

void ClassRegistry::resetLoaded() {
  Tables& t = tables();
  t.loaded.clear();
  t.loadedByName.clear();
  t.nextId = -1;
}

void ClassRegistry::replaceLoaded(ClassDescriptor* const* classes, int count) {
  Tables& t = tables();
  resetLoaded();
  t.loaded.resize(count);
  for (int i = 0; i < count; i++) {
    t.loaded[i].cls = classes[i];
    if (classes[i] == nullptr) continue;
    t.loaded[i].name = nameFromDescriptor(classes[i]);
    index(t.loadedByName, t.loaded[i].name, i);
  }
  t.nextId = -count - 1;
  if (t.nextId == kSkippedId) t.nextId--;
}

}  // namespace vylo
