/*
 * Loads the class library into a class space of its own and hands out the resulting descriptors.
 * The names from classNames go through startupOrder, which reads class files and keeps their
 * bytes, and then to load, whose pipeline fetches them back through readClass. load collects
 * errors instead of stopping at the first, and classes() then walks the registry by id.
 */
#include "compiler/romgen/rom_library.h"

#include <algorithm>

#include "classes/class_info.h"
#include "classes/class_members.h"
#include "classes/class_registry.h"
#include "classes/link_error.h"
#include "classes/linker.h"
#include "classes/method_lookup.h"
#include "compiler/classfile/class_folders.h"
#include "compiler/classfile/class_path_loader.h"
#include "compiler/romgen/class_order.h"

namespace vylo {

namespace {

// Array classes the kernel allocates or the image itself is made of.
constexpr const char* kKernelArrayClasses[] = {
    "[Z", "[B", "[C", "[S", "[I", "[J", "[F", "[D",
    "[Ljava.lang.Object;", "[Ljava.lang.String;", "[Ljava.lang.Class;",
};

std::string describe(const LinkError& e) { return e.message.empty() ? "link error" : e.message; }

}  // namespace

RomLibrary::RomLibrary(std::vector<std::string> classPath)
    : methodNames(RomSymbolBuilder::forMethodNames()),
      classPath_(std::move(classPath)),
      methodTable_(methodNames), fieldTable_(fieldNames), descriptorTable_(descriptors),
      space_(memory_, methodTable_, fieldTable_, descriptorTable_, true),
      pipeline_([this](std::string_view name, std::vector<uint8_t>* bytes) { return readClass(name, bytes); }) {
  space_.errorTrap = RomCodeAddresses::kErrorTrap;
  // The callbacks capture this and are set in the body, when addresses_, declared after space_,
  // has been constructed.
  space_.bindNative = [this](std::string_view cls, std::string_view method, std::string_view descriptor) {
    return addresses_.bindNative(std::string(cls), std::string(method), std::string(descriptor));
  };
  space_.isLeafNative = [](CodeAddress code) {
    const RomCodeAddresses::Native* native = RomCodeAddresses::nativeAt(code);
    // nativeAt gives null for image addresses and the error trap, so those count as not leaf.
    return native != nullptr && native->leaf;
  };
  // Declared last, current_ is destroyed before the space it refers to.
  current_ = std::make_unique<ClassSpace::Current>(space_);
}

RomLibrary::~RomLibrary() = default;

std::vector<std::string> RomLibrary::classNames() const {
  std::vector<std::string> names;
  for (const std::string& dir : classPath_) {
    std::vector<std::string> more = classFilesUnder(dir);
    names.insert(names.end(), more.begin(), more.end());
  }
  std::sort(names.begin(), names.end());
  // unique drops only neighbouring duplicates, hence the sort first. A class found in two
  // directories is listed once.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

bool RomLibrary::load(const std::vector<std::string>& order, std::vector<std::string>* errors) {
  // The whole order is declared before any class loads, as ids must follow it even if one class
  // needs a later one.
  Linker::predeclareRomClasses(order);
  for (const std::string& name : order) {
    ClassPathLoader::Result result = pipeline_.load(name);
    if (result.error) errors->push_back(name + ": " + describe(*result.error));
  }
  for (const char* name : kKernelArrayClasses) {
    LinkStatus status = guard([&] { Linker::findClass(name, false, true); });
    if (status) errors->push_back(std::string(name) + ": " + describe(*status));
  }
  // Making these under guard turns a failure into an error here; primitiveClasses() later asks for
  // them without a guard.
  for (int code = type::kBoolean; code <= type::kLong; code++) {
    LinkStatus status = guard([&] { Linker::primitiveClass(code); });
    if (status) errors->push_back("primitive class: " + describe(*status));
  }
  // This check comes after all loading, so it also covers classes that were only referred to and
  // array classes made on demand.
  for (ClassDescriptor* cls : classes()) {
    if (Linker::isPlaceholder(cls) || Linker::hasFailed(cls)) {
      errors->push_back(std::string(Linker::nameOf(cls)) + ": no class file");
    }
  }
  // The caller must pass an empty list, since an entry already in it makes the result false.
  return errors->empty();
}

std::vector<std::string> RomLibrary::startupOrder(const std::vector<std::string>& sortedNames) {
  return vylo::startupOrder(sortedNames, [this](std::string_view name, std::vector<uint8_t>* bytes) {
    std::vector<uint8_t>& kept = files_[std::string(name)];
    // The entry in files_ already exists here but is empty. readClass skips empty entries and goes
    // to the class path; otherwise it would erase the vector that kept refers to. The bytes are
    // then copied out, not moved, so load can still take them.
    if (kept.empty() && !readClass(name, &kept)) return false;
    *bytes = kept;
    return true;
  });
}

bool RomLibrary::readClass(std::string_view name, std::vector<uint8_t>* bytes) {
  // Kept bytes are handed over once and their entry is dropped, which frees the memory as classes
  // load. A later request for the same name reads the file again.
  if (auto kept = files_.find(std::string(name)); kept != files_.end() && !kept->second.empty()) {
    *bytes = std::move(kept->second);
    files_.erase(kept);
    return true;
  }
  return readClassFile(classPath_, name, bytes);
}

std::vector<ClassDescriptor*> RomLibrary::classes() const {
  std::vector<ClassDescriptor*> out;
  // ROM ids run without gaps from kFirstRomClass: with 16 as the first id and three classes, this
  // yields 16, 17 and 18.
  for (int p = 0; p < ClassRegistry::romCount(); p++) out.push_back(ClassRegistry::byId(type::kFirstRomClass + p));
  return out;
}

std::vector<ClassDescriptor*> RomLibrary::primitiveClasses() const {
  std::vector<ClassDescriptor*> out;
  for (int code = type::kBoolean; code <= type::kLong; code++) out.push_back(Linker::primitiveClass(code));
  return out;
}

ClassDescriptor* RomLibrary::find(std::string_view name) const { return ClassRegistry::findByName(name, true); }

}  // namespace vylo
