// Linker: finds classes by name (ClassLinker, in compiler/classfile, prepares them).
// For the loader and the compiler: registry lookups, array classes made on
// demand, placeholder classes for names met before their class file, and the
// load errors of failed classes. Functions raise linking errors (callers run
// inside a guard).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "classes/link_error.h"
#include "layout/object_layout.h"

namespace vylo {

class Linker {
 public:
  // name is dotted, or an array descriptor ("[I", "[Ljava.lang.String;").
  // linkedOnly: only a compiled class, null when there is none; otherwise a
  // visible class (any class in ROM mode), an array class made on demand, a
  // placeholder registered when createPlaceholder, else "class not found: ".
  static ClassDescriptor* findClass(std::string_view name, bool linkedOnly, bool createPlaceholder);
  static ClassDescriptor* makeArrayClass(std::string_view name, bool linkedOnly, bool createPlaceholder);
  static bool isLinked(const ClassDescriptor* cls) { return (cls->flags & cls::kLinked) != 0; }

  // ROM mode: registers a placeholder for each class of the sorted class list,
  // so class ids run from 16 in that order before anything is parsed.
  static void predeclareRomClasses(const std::vector<std::string>& sortedNames);

  // The class of a primitive type code (4-11), made on first use.
  static ClassDescriptor* primitiveClass(int typeCode);
  static ClassDescriptor* objectClass();  // null before java.lang.Object is known

  // Registered but not defined (state -3), or failed (-1, -2).
  static bool isPlaceholder(const ClassDescriptor* cls) { return cls->instanceSize == cls::kStateRegistered; }
  static bool hasFailed(const ClassDescriptor* cls);
  // Marks a class failed and keeps its error for whoever looks it up next;
  // its array classes fail with it.
  static void recordFailure(ClassDescriptor* cls, const LinkError& error);
  // A class's state changed (defined, or failed): its array classes follow,
  // so an array made while its element was a placeholder becomes usable
  // once the element is defined.
  static void settleArrays(ClassDescriptor* element);
  static const LinkError* failureOf(const ClassDescriptor* cls);

  static std::string_view nameOf(const ClassDescriptor* cls);

  // What the linker keeps; the current class model holds it.
  struct Tables {
    ClassDescriptor* primitives[type::kLong + 1] = {};
    std::map<const ClassDescriptor*, LinkError> failures;
    // Array classes of loaded (and, in the ROM builder, library) classes, by element.
    std::unordered_map<const ClassDescriptor*, std::vector<ClassDescriptor*>> arraysOf;
    ClassDescriptor* object = nullptr;  // java.lang.Object once found
  };

 private:
  static Tables& tables();  // the current model's
  static ClassDescriptor* newClass(std::string_view name);
};

}  // namespace vylo
