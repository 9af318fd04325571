#include "compiler/romgen/layout/java_layout.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "classes/class_info.h"
#include "classes/class_model.h"
#include "classes/class_registry.h"
#include "classes/class_space.h"
#include "classes/descriptor_codec.h"
#include "classes/descriptors.h"
#include "classes/linker.h"
#include "compiler/classfile/class_folders.h"
#include "compiler/classfile/class_linker.h"
#include "compiler/classfile/class_path_loader.h"

namespace vylo {

namespace {

constexpr size_t kStaticRegionBytes = 256 * 1024;

// A Java field's name in C++: itself, but a C++ keyword gets an underscore.
std::string cppName(const std::string& java) {
  static const std::set<std::string> keywords = {
      "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "compl", "const_cast",
      "constexpr", "decltype", "delete", "dynamic_cast", "explicit", "export", "extern", "friend", "inline",
      "mutable", "namespace", "not", "not_eq", "noexcept", "nullptr", "operator", "or", "or_eq", "register",
      "reinterpret_cast", "signed", "sizeof", "static_assert", "static_cast", "struct", "template",
      "thread_local", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "xor", "xor_eq"};
  return keywords.count(java) ? java + "_" : java;
}

std::string identifier(std::string text) {
  for (char& c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return text;
}

// slot_<method name> per virtual slot; an overloaded name adds its signature.
void writeSlots(const ClassSpace& space, ClassDescriptor* cls, std::ostream& out) {
  std::vector<const MethodInfo*> slots = ClassLinker::vtableMethods(cls);
  std::map<std::string, int> uses;
  for (const MethodInfo* m : slots) {
    if (m != nullptr) uses[space.methodName(m->nameId)]++;
  }
  for (size_t i = 0; i < slots.size(); i++) {
    if (slots[i] == nullptr) continue;
    std::string name = space.methodName(slots[i]->nameId);
    std::string id = identifier(name);
    if (uses[name] > 1) id += "_" + identifier(DescriptorCodec::printSignature(slots[i]->descriptor));
    out << "constexpr int slot_" << id << " = " << i << ";\n";
  }
}

void writeClass(const ClassSpace& space, const LayoutClass& lc, ClassDescriptor* cls, std::ostream& out) {
  out << "namespace " << lc.id << " {  // " << lc.javaName << "\n";
  std::vector<int> references;
  if (const ClassInfo* info = ClassInfo::of(cls)) {
    for (const KniFieldID& f : info->fields) {
      if (f.isStatic()) continue;
      out << "constexpr int " << cppName(space.fieldName(f.nameId)) << " = " << f.offset << ";\n";
      if (!type::isPrimitive(f.type)) references.push_back(f.offset);
    }
  }
  out << "constexpr int32_t kInstanceSize = " << cls->instanceSize << ";\n";
  if (!references.empty()) {
    out << "constexpr int16_t kReferences[] = {";
    for (size_t i = 0; i < references.size(); i++) out << (i ? ", " : "") << references[i];
    out << "};\n";
  }
  if ((cls->flags & cls::kInterface) == 0) writeSlots(space, cls, out);
  out << "}  // namespace " << lc.id << "\n";
}

}  // namespace

bool writeJavaLayoutHeader(const std::vector<std::string>& classPath, const std::vector<LayoutClass>& classes,
                           std::ostream& out, std::vector<std::string>* errors) {
  std::vector<std::string> names;
  for (const std::string& dir : classPath) {
    std::vector<std::string> more = classFilesUnder(dir);
    names.insert(names.end(), more.begin(), more.end());
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());

  RomSymbolBuilder methodNames = RomSymbolBuilder::forMethodNames(), fieldNames, descriptors;
  RomNameTable methodTable(methodNames), fieldTable(fieldNames), descriptorTable(descriptors);
  RomClassMemory memory(kStaticRegionBytes);
  ClassSpace space(memory, methodTable, fieldTable, descriptorTable, true);
  space.bindNative = [](std::string_view, std::string_view, std::string_view) { return CodeAddress(0); };
  ClassModel model;  // a fresh model: the tool loads one library, once
  ClassModel::Current inModel(model);
  ClassSpace::Current current(space);
  Linker::predeclareRomClasses(names);
  ClassPathLoader loader([&](std::string_view name, std::vector<uint8_t>* bytes) {
    return readClassFile(classPath, name, bytes);
  });
  for (const std::string& name : names) {
    ClassPathLoader::Result result = loader.load(name);
    if (result.error) {
      errors->push_back(name + ": " + (result.error->message.empty() ? "link error" : result.error->message));
    }
  }

  out << "// Layouts of the Java classes the kernel reads by offset, written by\n"
      << "// vylo-layoutgen from the class files: do not edit.\n"
      << "#pragma once\n\n#include <cstdint>\n\nnamespace vylo::layout {\n\n";
  for (const LayoutClass& lc : classes) {
    ClassDescriptor* cls = ClassRegistry::findByName(lc.javaName, true);
    if (cls == nullptr || Linker::isPlaceholder(cls) || Linker::hasFailed(cls)) {
      errors->push_back(std::string(lc.javaName) + ": no class file");
      continue;
    }
    writeClass(space, lc, cls, out);
  }
  out << "\n}  // namespace vylo::layout\n";
  return errors->empty();
}

}  // namespace vylo
