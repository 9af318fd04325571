/*
 * Loads a class by name together with what it needs, by recursion: define guards against cycles
 * and records failures, and defineFrom parses the bytes, calls define for the superclass and each
 * interface, then prepares the class. By then its supertypes are prepared, as the linker requires.
 */
#include "compiler/classfile/class_path_loader.h"

#include <algorithm>

#include "classes/class_info.h"
#include "classes/class_space.h"
#include "classes/linker.h"
#include "compiler/classfile/class_file_parser.h"
#include "compiler/classfile/class_linker.h"

namespace vylo {

ClassPathLoader::Result ClassPathLoader::load(std::string_view name) {
  Result result;
  inProgress_.clear();
  result.error = guard([&] { result.cls = define(name); });
  return result;
}

// inProgress_ holds the names on the current recursion path. If A extends B and B extends A, the
// second request for A finds its name there and raises. While unwinding, each class on the path
// records the error.
ClassDescriptor* ClassPathLoader::define(std::string_view name) {
  ClassDescriptor* cls = Linker::findClass(name, false, true);
  if (std::find(inProgress_.begin(), inProgress_.end(), name) != inProgress_.end()) {
    raise(linkerr::circularSuperclass(name));
  }
  if ((cls->flags & (cls::kPrepared | cls::kArray | cls::kPrimitive)) != 0) return cls;
  inProgress_.emplace_back(name);
  try {
    defineFrom(cls, name);
  } catch (LinkError& e) {
    Linker::recordFailure(cls, e);
    inProgress_.pop_back();
    throw;
  }
  inProgress_.pop_back();
  return cls;
}

ClassDescriptor* ClassPathLoader::defineFrom(ClassDescriptor* cls, std::string_view name) {
  std::vector<uint8_t> bytes;
  if (!finder_(name, &bytes)) raise(linkerr::classNotFound(name));
  if (LinkStatus error = ClassFileParser::parseClass(bytes.data(), bytes.size(), cls)) raise(*error);
  ClassInfo& info = *ClassInfo::of(cls);
  if (!info.superName.empty()) cls->superclass = define(info.superName);
  size_t count = info.interfaceNames.size();
  if (count > 0) {
    auto* list = static_cast<ArrayObject*>(
        ClassSpace::current().memory.allocatePermanent(array::kHeaderSize + 4 * count));
    if (list == nullptr) raise(linkerr::outOfMemory());
    list->header.hashAndFlags = obj::kPinned;
    list->length = static_cast<int32_t>(count);
    // interfaces is set only once each entry is defined, so a failure here leaves no half-filled
    // list on the class.
    for (size_t i = 0; i < count; i++) arrayData<ClassDescriptor*>(list)[i] = define(info.interfaceNames[i]);
    cls->interfaces = list;
  }
  if (LinkStatus error = ClassLinker::prepare(cls)) raise(*error);
  return cls;
}

}  // namespace vylo
