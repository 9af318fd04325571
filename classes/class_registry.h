// ClassRegistry: the VM's one table of classes, found by class id or by name.
// It holds the ROM image's classes (ids 16 up, at index id-16 of the ROM class
// table) and the classes loaded from a suite (ids -1 down, at index -id-1 of
// the loaded-class table; -32 is skipped and -0x8000 means the table is full).
// Ids 4-11 are the primitive types.
//
// Names are kept here as modified UTF-8, so lookups need neither the heap
// nor the string intern table. Lookup order is the table order: ROM classes
// first, then loaded classes in registration order.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "layout/object_layout.h"

namespace vylo {

class ClassRegistry {
 public:
  static constexpr int kTableStart = 32;
  static constexpr int kSkippedId = -32;
  static constexpr int kFullId = -0x8000;
  static constexpr int kFull = 0;  // register's answer when no id is left

  // Installs the ROM class table (VM start): position p holds id 16 + p.
  static void setRomClasses(ClassDescriptor* const* table, int count);
  // The ROM builder's way in: the next ROM id (16 up) for a class it is
  // about to parse or an array class it makes; returns the id.
  static int addRomClass(ClassDescriptor* cls, std::string_view name);

  // Gives a new loaded class the next id, enters it under its name and sets
  // its state word to "registered" (-3), which it returns; kFull when the ids
  // are used up (the caller throws java.lang.Error), changing nothing.
  // javaName, when given, is the interned String stored in the class.
  static int registerClass(ClassDescriptor* cls, std::string_view name,
                           ObjectHeader* javaName = nullptr);

  // Null for an id beyond either table. Ids 0-15 are not class ids.
  static ClassDescriptor* byId(int id);

  static ClassDescriptor* findByName(std::string_view name, bool admitHidden);

  // A failed class (state word -1 or -2) found by name: `failed` is set and
  // `error` is its stored load error (which findVisible's caller rethrows;
  // findLinked's caller throws NoClassDefFoundError unless told not to).
  struct Lookup {
    ClassDescriptor* cls = nullptr;
    bool failed = false;
    ObjectHeader* error = nullptr;
  };
  static Lookup findLinked(std::string_view name);
  static Lookup findVisible(std::string_view name);

  static bool isLinked(const ClassDescriptor* cls) { return (cls->flags & cls::kLinked) != 0; }
  static bool isVisible(const ClassDescriptor* cls);
  static bool hasFailed(const ClassDescriptor* cls);

  static void setLoadError(ClassDescriptor* cls, ObjectHeader* error);
  static ObjectHeader* loadErrorOf(const ClassDescriptor* cls);
  // The heap object that keeps a loaded class's run-time storage alive
  // (statics and tables); null for ROM classes.
  static ObjectHeader** storageSlot(const ClassDescriptor* cls);
  static std::string_view nameOf(const ClassDescriptor* cls);

  // Forgets every loaded class: the next registration is -1 again.
  static void resetLoaded();
  // Replaces the loaded classes by those of a saved code image; later
  // registrations continue after them.
  static void replaceLoaded(ClassDescriptor* const* classes, int count);

  static int romCount() { return static_cast<int>(tables().rom.size()); }
  static int loadedSlots() { return static_cast<int>(tables().loaded.size()); }

  // The collectors' view: every loaded class and every stored load error.
  template <typename Visit>
  static void visitRoots(Visit visit) {
    for (Entry& e : tables().rom) {
      if (e.error != nullptr) visit(&e.error);
    }
    for (Entry& e : tables().loaded) {
      if (e.cls != nullptr) visit(reinterpret_cast<ObjectHeader**>(&e.cls));
      if (e.error != nullptr) visit(&e.error);
      if (e.storage != nullptr) visit(&e.storage);
    }
  }

  // Every loaded class with the storage that keeps its statics and tables.
  template <typename Visit>
  static void forEachLoadedStorage(Visit visit) {
    for (Entry& e : tables().loaded) {
      if (e.cls != nullptr && e.storage != nullptr) visit(e.cls, e.storage);
    }
  }

  struct Entry {
    ClassDescriptor* cls = nullptr;
    std::string name;
    ObjectHeader* error = nullptr;
    ObjectHeader* storage = nullptr;  // loaded classes: what holds their statics and tables
  };
  // What the registry keeps; the current class model holds it.
  struct Tables {
    std::vector<Entry> rom;
    std::vector<Entry> loaded;  // empty until the first registration
    int nextId = -1;
    std::unordered_map<std::string, std::vector<int>> romByName;
    std::unordered_map<std::string, std::vector<int>> loadedByName;
  };

 private:
  static Tables& tables();  // the current model's
  static Entry* entryOf(const ClassDescriptor* cls);
  static std::string nameFromDescriptor(const ClassDescriptor* cls);
  static void index(std::unordered_map<std::string, std::vector<int>>& map, const std::string& name,
                    int position);
};

}  // namespace vylo
