#include "compiler/romgen/rom_builder.h"

#include <algorithm>

#include "classes/class_info.h"
#include "classes/descriptor_codec.h"
#include "classes/link_error.h"
#include "classes/linker.h"
#include "compiler/classfile/bytecodes.h"
#include "compiler/classfile/class_linker.h"
#include "compiler/romgen/rom_layout_header.h"
#include "compiler/romgen/rom_property_table.h"
#include "compiler/romgen/rom_string_table.h"
#include "compiler/romgen/rom_tables.h"

namespace vylo {

namespace {

constexpr const char* kServedPackages[] = {"java.", "javax.", "com.nokia."};

}  // namespace

RomBuilder::RomBuilder(RomLibrary& library, RomMethodCompiler& compiler)
    : library_(library), compiler_(compiler), image_(library.memory()) {}

bool RomBuilder::isServedApi(const ClassDescriptor* cls) {
  if (!(cls->flags & cls::kPublic) || (cls->flags & (cls::kArray | cls::kPrimitive))) return false;
  std::string_view name = Linker::nameOf(cls);
  for (const char* prefix : kServedPackages) {
    if (name.substr(0, std::string_view(prefix).size()) == prefix) return true;
  }
  return false;
}

const VTable* RomBuilder::vtableOf(const char* className) {
  ClassDescriptor* cls = library_.find(className);
  if (cls == nullptr || cls->vtable == nullptr) {
    errors_.push_back(std::string("the image needs the class ") + className);
    return nullptr;
  }
  return cls->vtable;
}

// ---------------------------------------------------------------- code

void RomBuilder::compileMethods() {
  for (const std::string& missing : library_.addresses().missingNatives()) {
    errors_.push_back("native method without a C function: " + missing);
  }
  std::vector<ClassDescriptor*> verified;
  for (ClassDescriptor* cls : library_.classes()) {
    ClassInfo* info = ClassInfo::of(cls);
    if (info == nullptr) continue;
    for (const MethodInfo& m : info->methods) {
      const RomCodeAddresses::Native* native = RomCodeAddresses::nativeAt(m.code);
      int words = DescriptorCodec::argumentWords(m.descriptor) + (m.isStatic() ? 0 : 1);
      if (native != nullptr && native->bridged && words > RomCodeAddresses::kMaxBridgedWords) {
        errors_.push_back(std::string("bridged native takes more than three argument words: ") + native->symbol);
      }
    }
    if (LinkStatus error = library_.pipeline().verify(cls)) {
      errors_.push_back(std::string(Linker::nameOf(cls)) + ": " + error->message);
      continue;
    }
    verified.push_back(cls);
  }
  compiler_.begin(image_);
  for (ClassDescriptor* cls : verified) {
    if (LinkStatus error = library_.pipeline().translate(cls, compiler_)) {
      errors_.push_back(std::string(Linker::nameOf(cls)) + ": " + error->message);
      continue;
    }
    for (const RomMethodCompiler::Result& result : compiler_.results()) {
      MethodInfo& m = *result.method;
      if (!result.warning.empty()) warnings_.push_back(result.warning);
      m.code = result.entry;
      m.size = result.size;
      image_.store().defineLabel(result.entry, romMethodLabel(m));
      if (m.is(methodflag::kClassInitializer)) startupEntries_[&m] = result.startupEntry;
    }
  }
  if (LinkStatus error = compiler_.finish()) errors_.push_back(error->message);
  // The kernel tells compiled code from its own by this bound.
  image_.exportLabel(image_.end(), RomImage::kCodeEndLabel);
}

void RomBuilder::buildMethodTables() {
  for (ClassDescriptor* cls : library_.classes()) {
    if (LinkStatus error = ClassLinker::buildMethodTables(cls)) {
      errors_.push_back(std::string(Linker::nameOf(cls)) + ": " + error->message);
    }
  }
}

// ---------------------------------------------------------------- data

void RomBuilder::writeObjects() {
  const VTable* classVTable = vtableOf("java.lang.Class");
  const VTable* stringVTable = vtableOf("java.lang.String");
  const VTable* classArray = vtableOf("[Ljava.lang.Class;");
  const VTable* stringArray = vtableOf("[Ljava.lang.String;");
  const VTable* objectArray = vtableOf("[Ljava.lang.Object;");
  if (!errors_.empty()) return;
  std::vector<ClassDescriptor*> classes = library_.classes();

  RomPropertyTable::internStrings(library_.memory());
  std::vector<std::pair<std::string, const StringObject*>> texts;
  for (const auto& [text, s] : library_.memory().strings()) texts.emplace_back(text, reinterpret_cast<const StringObject*>(s));
  std::sort(texts.begin(), texts.end());
  std::vector<const StringObject*> strings;
  for (const auto& entry : texts) strings.push_back(entry.second);
  RomStringTable stringTable(std::move(strings));
  RomObjectWriter writer(image_, stringTable, classVTable, stringVTable, classArray);

  for (ClassDescriptor* cls : classes) writer.writeVTable(cls);
  for (ClassDescriptor* cls : classes) writer.writeClass(cls);
  for (ClassDescriptor* cls : library_.primitiveClasses()) writer.writeClass(cls);
  for (const StringObject* s : stringTable.strings()) writer.writeString(s);

  RomTables::RootValues roots;
  roots.propertyTable = RomPropertyTable::write(writer, image_, library_.memory(), objectArray, stringArray);
  RomTables::writeSymbolPart(image_, library_.methodNames, RomTables::kMethodNamesLabel);
  RomTables::writeSymbolPart(image_, library_.fieldNames, RomTables::kFieldNamesLabel);
  RomTables::writeSymbolPart(image_, library_.descriptors, RomTables::kDescriptorsLabel);
  roots.classTable = RomTables::writeClassTable(writer, image_, classes, classArray);

  std::vector<CodeAddress> initialisers;
  for (ClassDescriptor* cls : classes) {
    ClassInfo* info = ClassInfo::of(cls);
    if (info == nullptr) continue;
    for (const MethodInfo& m : info->methods) {
      auto it = startupEntries_.find(&m);
      if (it != startupEntries_.end()) initialisers.push_back(it->second);
    }
  }
  RomTables::writeStartupList(image_, initialisers);
  std::vector<std::pair<CodeAddress, std::string>> named;
  for (ClassDescriptor* cls : classes) {
    ClassInfo* info = ClassInfo::of(cls);
    if (info == nullptr) continue;
    for (const MethodInfo& m : info->methods) {
      // Natives and traps have token addresses, abstract methods none.
      if (m.code == 0 || (m.code & 1) != 0 || m.code >= RomCodeAddresses::kErrorTrap) continue;
      named.emplace_back(m.code, std::string(Linker::nameOf(cls)) + "." + ClassSpace::current().methodName(m.nameId));
    }
  }
  RomTables::writeCodeNames(image_, std::move(named));
  stringTable.writeCharPool(image_);
  roots.stringTable = stringTable.writeBuckets(image_, stringArray);
  roots.referenceBytes = static_cast<uint32_t>(library_.memory().referenceBytes());
  roots.lockTableSize = image_.lockTableSize();
  RomTables::writeRootTable(image_, RomCodeAddresses::kImageBase + root::kOffsetInImage, roots);
}

bool RomBuilder::build() {
  for (ClassDescriptor* cls : library_.classes()) {
    if (isServedApi(cls)) cls->flags |= cls::kServedApi;
  }
  RomTables::reserveRootTable(image_);
  compileMethods();
  buildMethodTables();
  if (errors_.empty()) writeObjects();
  for (const std::string& e : image_.finish()) errors_.push_back(e);
  return errors_.empty();
}

// ---------------------------------------------------------------- text

void RomBuilder::writeAssembly(std::ostream& out) const {
  out << "@ The ROM image, written by vylo-romgen from the class library: do not edit.\n"
      << "\t.section .rom, \"ax\", %progbits\n\t.arm\n\t.syntax unified\n";
  // On pages of its own: the kernel makes the pages of a call cache
  // writable while it writes the cache (vm/call_caches.h).
  out << "\t.p2align 12\n";
  image_.write(out);
  out << "\t.p2align 12\n";
  size_t staticBytes = library_.memory().staticAreaSize();
  out << "\n\t.bss\n\t.p2align 3\n"
      << "\t.global vylo_static_area\n\t.type vylo_static_area, %object\nvylo_static_area:\n";
  if (staticBytes > 0) out << "\t.space " << staticBytes << "\n";
  writeStaticSymbols(library_, out);
  out << "\t.global " << RomTables::kStaticAreaEndLabel << "\n" << RomTables::kStaticAreaEndLabel << ":\n"
      << "\t.section .note.GNU-stack, \"\", %progbits\n";
}

void RomBuilder::writeNativeStubs(std::ostream& out) {
  out << "@ Natives not written yet, written by vylo-romgen: each raises java.lang.Error.\n"
      << "@ Then the entries of the bridged natives: the C function in r3, on to the bridge.\n"
      << "\t.text\n\t.arm\n\t.syntax unified\n";
  for (const RomCodeAddresses::Native& n : RomCodeAddresses::natives()) {
    if (!n.pending) continue;
    out << "\t.global " << n.symbol << "\n\t.type " << n.symbol << ", %function\n"
        << n.symbol << ":\n\tb vylo_trap_error\n";
  }
  for (const RomCodeAddresses::Native& n : RomCodeAddresses::natives()) {
    if (!n.bridged) continue;
    out << "\t.global " << n.bridgeEntry << "\n\t.type " << n.bridgeEntry << ", %function\n"
        << n.bridgeEntry << ":\n\tldr r3, 1f\n\tb vylo_native_bridge\n1:\t.word " << n.symbol << "\n";
  }
  out << "\t.section .note.GNU-stack, \"\", %progbits\n";
}

}  // namespace vylo
