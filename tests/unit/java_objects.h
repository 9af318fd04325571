// Java objects built in C++ for the form natives' tests: plain objects of a
// class, strings, Integers, Commands with their native id, and ObjectLists,
// their fields written at the generated layout's offsets.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "classes/class_registry.h"
#include "generated/rom_layout.h"
#include "vm/heap.h"
#include "vm/java_string.h"
#include "layout/object_layout.h"

namespace vylo::test_objects {

template <typename T>
T& field(ObjectHeader* object, int offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(object) + offset);
}

inline ObjectHeader* make(const char* className) {
  ObjectHeader* o = Heap::newObjectOrNull(ClassRegistry::findByName(className, true));
  EXPECT_NE(o, nullptr) << className;
  return o;
}

inline ObjectHeader* lcdui(const char* simpleName) {
  return make((std::string("javax.microedition.lcdui.") + simpleName).c_str());
}

inline ObjectHeader* string(const char* text) { return &JavaString::fromAsciiOrNull(text)->header; }

inline ObjectHeader* integer(int32_t value) {
  ObjectHeader* i = make("java.lang.Integer");
  field<int32_t>(i, romlayout::Integer::field_value) = value;
  return i;
}

// A SCREEN-like command of priority 1 whose peer data holds its native id.
inline ObjectHeader* command(const char* label, int32_t id) {
  ObjectHeader* c = lcdui("Command");
  field<ObjectHeader*>(c, romlayout::Command::field_label) = string(label);
  field<int32_t>(c, romlayout::Command::field_commandType) = 1;
  field<int32_t>(c, romlayout::Command::field_priority) = 1;
  field<ObjectHeader*>(c, romlayout::Command::field_data) = integer(id);
  return c;
}

// A com.vylo.util.ObjectList holding the elements, with room for two more.
inline ObjectHeader* objectList(const std::vector<ObjectHeader*>& elements) {
  ObjectHeader* l = make("com.vylo.util.ObjectList");
  ArrayObject* a = Heap::newArrayOrNull(static_cast<int32_t>(elements.size()) + 2, KnownClass::ObjectArray);
  for (size_t i = 0; i < elements.size(); i++) arrayData<ObjectHeader*>(a)[i] = elements[i];
  field<int32_t>(l, romlayout::ObjectList::field_count) = static_cast<int32_t>(elements.size());
  field<ObjectHeader*>(l, romlayout::ObjectList::field_elements) = &a->header;
  return l;
}

}  // namespace vylo::test_objects
