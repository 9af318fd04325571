#include "classes/linker.h"

#include "classes/class_model.h"
#include "classes/class_registry.h"
#include "classes/class_space.h"
#include "classes/descriptors.h"
#include "classes/link_error.h"

namespace vylo {

Linker::Tables& Linker::tables() { return ClassModel::current().linker; }

ClassDescriptor* Linker::newClass(std::string_view name) {
  ClassSpace& space = ClassSpace::current();
  // The name first: a heap-held class is reachable only once registered.
  ObjectHeader* javaName = space.memory.internString(name);
  ClassDescriptor* cls = space.memory.allocateClass();
  if (cls == nullptr) raise(linkerr::outOfMemory());
  cls->header.hashAndFlags |= obj::kPinned;  // code refers to classes by address
  if (space.romMode) {
    cls->name = javaName;
    ClassRegistry::addRomClass(cls, name);
    cls->instanceSize = cls::kStateRegistered;
  } else if (ClassRegistry::registerClass(cls, name, javaName) == ClassRegistry::kFull) {
    raise(LinkError{LinkError::kError, {}});
  }
  return cls;
}

void Linker::predeclareRomClasses(const std::vector<std::string>& sortedNames) {
  for (const std::string& name : sortedNames) newClass(name);
}

ClassDescriptor* Linker::primitiveClass(int code) {
  if (!type::isPrimitive(code)) return nullptr;
  ClassDescriptor*& primitive = tables().primitives[code];
  if (primitive == nullptr) {
    auto* cls = static_cast<ClassDescriptor*>(ClassSpace::current().memory.allocatePermanent(sizeof(ClassDescriptor)));
    if (cls == nullptr) raise(linkerr::outOfMemory());
    cls->header.hashAndFlags = obj::kPinned;
    cls->flags = cls::kPublic | cls::kFinal | cls::kAbstract | cls::kPrimitive | cls::kLinked | cls::kPrepared;
    cls->name = ClassSpace::current().memory.internString(primitiveType(code).name);
    cls->instanceSize = Descriptors::typeSize(code);
    cls->classId = static_cast<int16_t>(code);
    primitive = cls;
  }
  return primitive;
}

ClassDescriptor* Linker::objectClass() {
  ClassDescriptor*& cached = tables().object;
  ClassDescriptor* found = ClassRegistry::findByName("java.lang.Object", true);
  if (found != nullptr) cached = found;
  return found != nullptr ? found : cached;
}

bool Linker::hasFailed(const ClassDescriptor* cls) { return ClassRegistry::hasFailed(cls); }

void Linker::recordFailure(ClassDescriptor* cls, const LinkError& error) {
  cls->instanceSize = error.kind == LinkError::kOutOfMemory ? cls::kStateFailedNoMemory : cls::kStateFailed;
  tables().failures[cls] = error;
  settleArrays(cls);
}

void Linker::settleArrays(ClassDescriptor* element) {
  auto& arraysOf = tables().arraysOf;
  auto it = arraysOf.find(element);
  if (it == arraysOf.end() || isPlaceholder(element)) return;
  if (hasFailed(element)) {
    std::vector<ClassDescriptor*> arrays = std::move(it->second);
    arraysOf.erase(it);
    const LinkError* stored = failureOf(element);
    LinkError failure = stored != nullptr ? *stored : LinkError{LinkError::kNoClassDefFound, {}};
    for (ClassDescriptor* array : arrays) {
      if (!hasFailed(array)) recordFailure(array, failure);
    }
    return;
  }
  for (ClassDescriptor* array : it->second) {
    if (!isPlaceholder(array)) continue;
    array->instanceSize = cls::kArrayClassSize;
    array->flags |= element->flags & cls::kPublic;
    settleArrays(array);
  }
}

const LinkError* Linker::failureOf(const ClassDescriptor* cls) {
  auto& failures = tables().failures;
  auto it = failures.find(cls);
  return it == failures.end() ? nullptr : &it->second;
}

std::string_view Linker::nameOf(const ClassDescriptor* cls) {
  if (cls == nullptr) return {};
  if (cls->flags & cls::kPrimitive) return primitiveType(cls->classId).name;
  return ClassRegistry::nameOf(cls);
}

ClassDescriptor* Linker::findClass(std::string_view name, bool linkedOnly, bool createPlaceholder) {
  ClassSpace& space = ClassSpace::current();
  ClassDescriptor* cls = nullptr;
  ClassDescriptor* found = ClassRegistry::findByName(name, space.romMode || linkedOnly);
  if (found != nullptr && hasFailed(found)) {
    // The compiler's linked lookup gets a bare NoClassDefFoundError; the others the stored error.
    const LinkError* stored = linkedOnly ? nullptr : failureOf(found);
    raise(stored != nullptr ? *stored : LinkError{LinkError::kNoClassDefFound, {}});
  }
  if (found != nullptr) {
    if (linkedOnly) cls = isLinked(found) ? found : nullptr;
    else if (space.romMode || ClassRegistry::isVisible(found)) cls = found;
  }
  if (cls == nullptr && !name.empty() && name[0] == '[') cls = makeArrayClass(name, linkedOnly, createPlaceholder);
  if (cls == nullptr && createPlaceholder) {
    Descriptors::checkClassName(name);  // never a placeholder for "", "a..b", "a;b" and the like
    cls = newClass(name);
  }
  if (cls == nullptr && !linkedOnly) raise(linkerr::classNotFound(name));
  return cls;
}

ClassDescriptor* Linker::makeArrayClass(std::string_view name, bool linkedOnly, bool createPlaceholder) {
  if (name.size() < 2) return nullptr;
  ClassDescriptor* element = nullptr;
  char c = name[1];
  if (c == 'L') {
    if (name.back() != ';') formatError();
    element = findClass(name.substr(2, name.size() - 3), linkedOnly, createPlaceholder);
  } else if (c == '[') {
    element = findClass(name.substr(1), linkedOnly, createPlaceholder);
  } else {
    int code = Descriptors::typeCode(c);
    if (code == 0 || code == tc::kReference || name.size() != 2) formatError();
    element = primitiveClass(code);
  }
  if (element == nullptr) return nullptr;
  ClassDescriptor* array = newClass(name);
  array->superclass = element;
  array->instanceSize = isPlaceholder(element) ? cls::kStateRegistered : cls::kArrayClassSize;
  if (!(element->flags & cls::kPrimitive)) tables().arraysOf[element].push_back(array);
  array->depth = 1;
  // An array has the methods of java.lang.Object, whatever its element has.
  ClassDescriptor* object = objectClass();
  array->vtableLength = object != nullptr ? object->vtableLength : 0;
  array->flags = 0x2c80410 | (element->flags & cls::kPublic);
  if (ClassSpace::current().romMode) array->flags |= cls::kRom;
  return array;
}

}  // namespace vylo
