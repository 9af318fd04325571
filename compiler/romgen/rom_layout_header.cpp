#include "compiler/romgen/rom_layout_header.h"

#include <map>
#include <utility>
#include <vector>
#include <string>

#include "classes/class_info.h"
#include "classes/descriptor_codec.h"
#include "compiler/classfile/class_linker.h"
#include "compiler/romgen/rom_image.h"
#include "compiler/romgen/rom_property_table.h"
#include "compiler/romgen/rom_string_table.h"
#include "compiler/romgen/rom_tables.h"
#include "vm/known_classes.h"

namespace vylo {

namespace {

struct HeaderClass {
  const char* id;  // the namespace in the header
  const char* javaName;
};

// The kernel's known classes, then the ones it reads without creating them.
const std::vector<HeaderClass>& headerClasses() {
  static const std::vector<HeaderClass> list = {
#define VYLO_HEADER_CLASS(id, name) {#id, name},
      VYLO_KNOWN_CLASSES(VYLO_HEADER_CLASS)
#undef VYLO_HEADER_CLASS
      {"InflaterInputStream", "com.vylo.zip.InflaterInputStream"},
      {"DeflaterOutputStream", "com.vylo.zip.DeflaterOutputStream"},
      {"StringBuffer", "java.lang.StringBuffer"},
      {"System", "java.lang.System"},
      {"NativeFile", "com.vylo.io.NativeFile"},
      {"Font", "javax.microedition.lcdui.Font"},
      {"Command", "javax.microedition.lcdui.Command"},
      {"Integer", "java.lang.Integer"},
      {"List", "javax.microedition.lcdui.List"},
      {"Alert", "javax.microedition.lcdui.Alert"},
      {"NativeLookAndFeel", "com.vylo.midp.lcdui.NativeLookAndFeel"},
      {"ScreenInfo", "com.vylo.midp.lcdui.ScreenInfo"},
      {"ScreenRotation", "com.vylo.midp.lcdui.ScreenRotation"},
      {"Graphics", "javax.microedition.lcdui.Graphics"},
      {"Image", "javax.microedition.lcdui.Image"},
      {"ImmutableImage", "javax.microedition.lcdui.ImmutableImage"},
      {"NokiaGraphicsImpl", "com.vylo.nokia.NokiaGraphicsImpl"},
      {"Displayable", "javax.microedition.lcdui.Displayable"},
      {"Canvas", "javax.microedition.lcdui.Canvas"},
      {"Ticker", "javax.microedition.lcdui.Ticker"},
      {"ObjectList", "com.vylo.util.ObjectList"},
      {"Item", "javax.microedition.lcdui.Item"},
      {"StringItem", "javax.microedition.lcdui.StringItem"},
      {"ImageItem", "javax.microedition.lcdui.ImageItem"},
      {"DateField", "javax.microedition.lcdui.DateField"},
      {"Gauge", "javax.microedition.lcdui.Gauge"},
      {"Spacer", "javax.microedition.lcdui.Spacer"},
      {"ChoiceGroup", "javax.microedition.lcdui.ChoiceGroup"},
      {"ChoiceModel", "javax.microedition.lcdui.ChoiceModel"},
      {"TextBox", "javax.microedition.lcdui.TextBox"},
      {"TextField", "javax.microedition.lcdui.TextField"},
      {"TextEditor", "javax.microedition.lcdui.TextEditor"},
      {"TextBuffer", "com.vylo.midp.lcdui.TextBuffer"},
      {"RootEntry", "com.vylo.security.RootEntry"},
      {"StreamConnectionBase", "com.vylo.net.StreamConnectionBase"},
      {"PIMListImpl", "com.vylo.pim.PIMListImpl"},
      {"PIMItemImpl", "com.vylo.pim.PIMItemImpl"},
      {"EventImpl", "com.vylo.pim.EventImpl"},
      {"PIMFieldValues", "com.vylo.pim.PIMFieldValues"},
      {"BooleanFieldValues", "com.vylo.pim.BooleanFieldValues"},
      {"DateFieldValues", "com.vylo.pim.DateFieldValues"},
      {"IntFieldValues", "com.vylo.pim.IntFieldValues"},
      {"StringFieldValues", "com.vylo.pim.StringFieldValues"},
      {"StringArrayFieldValues", "com.vylo.pim.StringArrayFieldValues"},
      {"RepeatRule", "javax.microedition.pim.RepeatRule"},
      {"SmsReceiver", "com.vylo.wma.SmsReceiver"},
      {"NativePlayerEngine", "com.vylo.media.NativePlayerEngine"},
      {"WavFileParser", "com.vylo.media.WavFileParser"},
  };
  return list;
}


void writeClass(RomLibrary& library, const HeaderClass& hc, std::ostream& out) {
  ClassDescriptor* cls = library.find(hc.javaName);
  if (cls == nullptr) {
    out << "// " << hc.id << ": " << hc.javaName << " is not in the class library\n";
    return;
  }
  out << "namespace " << hc.id << " {  // " << hc.javaName << "\n"
      << "constexpr int kClassId = " << cls->classId << ";\n";
  const ClassInfo* info = ClassInfo::of(cls);
  if (info == nullptr) {
    out << "}\n";
    return;
  }
  out << "constexpr int kInstanceSize = " << cls->instanceSize << ";\n";
  RomClassMemory& memory = library.memory();
  for (const KniFieldID& f : info->fields) {
    if (f.access & fieldflag::kInlinedConstant) continue;
    std::string name = RomImage::identifier(library.space().fieldName(f.nameId));
    if (f.isStatic()) {
      out << "constexpr int static_" << name << " = "
          << memory.staticAreaOffset(reinterpret_cast<const void*>(static_cast<uintptr_t>(f.offset))) << ";\n";
    } else {
      out << "constexpr int field_" << name << " = " << f.offset << ";\n";
    }
  }
  std::vector<const MethodInfo*> slots = ClassLinker::vtableMethods(cls);
  std::map<std::string, int> uses;
  for (const MethodInfo* m : slots) {
    if (m != nullptr) uses[library.space().methodName(m->nameId)]++;
  }
  for (size_t i = 0; i < slots.size(); i++) {
    const MethodInfo* m = slots[i];
    if (m == nullptr) continue;
    std::string name = library.space().methodName(m->nameId);
    std::string id = RomImage::identifier(name);
    if (uses[name] > 1) id += "_" + RomImage::identifier(DescriptorCodec::printSignature(m->descriptor));
    out << "constexpr int slot_" << id << " = " << i << ";\n";
  }
  out << "}  // namespace " << hc.id << "\n";
}

// Every static of the header's classes, as (symbol, offset in the static area).
// Each image defines these symbols at its own offsets, so code built once
// against the library's header finds a static in the test image as well.
std::vector<std::pair<std::string, int64_t>> staticSymbols(RomLibrary& library) {
  std::vector<std::pair<std::string, int64_t>> symbols;
  for (const HeaderClass& hc : headerClasses()) {
    ClassDescriptor* cls = library.find(hc.javaName);
    const ClassInfo* info = cls == nullptr ? nullptr : ClassInfo::of(cls);
    if (info == nullptr) continue;
    for (const KniFieldID& f : info->fields) {
      if ((f.access & fieldflag::kInlinedConstant) || !f.isStatic()) continue;
      std::string name = RomImage::identifier(library.space().fieldName(f.nameId));
      symbols.emplace_back(std::string("vylo_static_") + hc.id + "_" + name,
                           library.memory().staticAreaOffset(reinterpret_cast<const void*>(static_cast<uintptr_t>(f.offset))));
    }
  }
  return symbols;
}

}  // namespace

void writeStaticSymbols(RomLibrary& library, std::ostream& out) {
  for (const auto& [symbol, offset] : staticSymbols(library))
    out << "\t.global " << symbol << "\n\t.set " << symbol << ", vylo_static_area + " << offset << "\n";
}

void writeRomLayoutHeader(RomLibrary& library, std::ostream& out) {
  out << "// ROM layout of the classes the kernel reads, written by vylo-romgen: do not edit.\n"
      << "#pragma once\n\n#include <cstdint>\n\n"
      << "extern \"C\" {\n"
      << "extern const uint8_t vylo_rom[];\n"
      << "extern uint8_t vylo_static_area[];\n"
      << "extern uint8_t " << RomTables::kStaticAreaEndLabel << "[];\n";
  for (const char* label : {RomTables::kMethodNamesLabel, RomTables::kFieldNamesLabel, RomTables::kDescriptorsLabel,
                            RomTables::kClassTableLabel, RomTables::kStartupListLabel, RomPropertyTable::kLabel,
                            RomStringTable::kCharsLabel, RomStringTable::kTableLabel}) {
    out << "extern const uint32_t " << label << "[];\n";
  }
  // Weak: programs that link natives but no image (the benches) read them as null.
  for (const auto& entry : staticSymbols(library))
    out << "extern uint8_t " << entry.first << "[] __attribute__((weak));\n";
  out << "}\n\nnamespace vylo::romlayout {\n\n"
      << "constexpr int kRomClassCount = " << library.classes().size() << ";\n"
      << "constexpr uint32_t kStaticAreaBytes = " << library.memory().staticAreaSize() << ";\n"
      << "constexpr uint32_t kReferenceStaticBytes = " << library.memory().referenceBytes() << ";\n\n";
  for (const HeaderClass& hc : headerClasses()) writeClass(library, hc, out);
  out << "\n}  // namespace vylo::romlayout\n";
}

}  // namespace vylo
