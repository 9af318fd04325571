// The ROM builder over the class library and fixtures, in this process:
// class ids in start-up order, statics laid out references first, and the
// build errors for what the image cannot express.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "classes/class_info.h"
#include "compiler/romgen/class_order.h"
#include "compiler/romgen/rom_builder.h"
#include "compiler/romgen/rom_library.h"
#include "compiler/romgen/translating_compiler.h"
#include "tests/unit/trap_stub_compiler.h"

namespace vylo {
namespace {

const std::vector<std::string> kClassPath = {VYLO_CLASSES_DIR, VYLO_TEST_CLASSES_DIR};
const char* const kFixtures[] = {"fixtures.rom.Apple", "fixtures.rom.Berry", "fixtures.rom.Zucchini"};

// The library and the ROM fixtures, sorted by name as the builder lists them.
std::vector<std::string> namesToLoad() {
  std::vector<std::string> names = classFilesUnder(VYLO_CLASSES_DIR);
  names.insert(names.end(), std::begin(kFixtures), std::end(kFixtures));
  std::sort(names.begin(), names.end());
  return names;
}

// The library in start-up order, loaded.
void loadInStartupOrder(RomLibrary& library, const std::vector<std::string>& names = namesToLoad()) {
  std::vector<std::string> errors;
  ASSERT_TRUE(library.load(library.startupOrder(names), &errors)) << errors.front();
}

const KniFieldID& fieldNamed(RomLibrary& library, ClassDescriptor* cls, const char* name) {
  for (const KniFieldID& f : ClassInfo::of(cls)->fields) {
    if (library.space().fieldName(f.nameId) == name) return f;
  }
  static KniFieldID none;
  ADD_FAILURE() << "no field " << name;
  return none;
}

TEST(RomBuilder, ClassIdsFollowTheStartupOrder) {
  RomLibrary library(kClassPath);
  loadInStartupOrder(library);
  auto id = [&](const char* name) { return library.find(name)->classId; };
  EXPECT_EQ(id(kInitialisedFirst[0].c_str()), type::kFirstRomClass);
  for (size_t i = 1; i < kInitialisedFirst.size(); i++) {
    EXPECT_LT(id(kInitialisedFirst[i - 1].c_str()), id(kInitialisedFirst[i].c_str()));
  }
  EXPECT_LT(id("fixtures.rom.Zucchini"), id("fixtures.rom.Apple"));  // superclass first
  EXPECT_LT(id("fixtures.rom.Zucchini"), id("fixtures.rom.Berry"));  // what an initialiser calls first
  for (ClassDescriptor* cls : library.classes()) {
    if (cls->superclass != nullptr && !(cls->flags & cls::kArray)) {
      EXPECT_LT(cls->superclass->classId, cls->classId);
    }
  }

  TrapStubCompiler compiler;
  RomBuilder builder(library, compiler);
  ASSERT_TRUE(builder.build()) << builder.errors().front();
  // References first: the collectors scan [start, start + referenceBytes).
  ClassDescriptor* zucchini = library.find("fixtures.rom.Zucchini");
  auto offsetOf = [&](const char* name) {
    return library.memory().staticAreaOffset(
        reinterpret_cast<const void*>(static_cast<uintptr_t>(fieldNamed(library, zucchini, name).offset)));
  };
  int64_t references = static_cast<int64_t>(library.memory().referenceBytes());
  for (const char* name : {"shared", "label"}) {
    EXPECT_GE(offsetOf(name), 0) << name;
    EXPECT_LT(offsetOf(name), references) << name;
  }
  EXPECT_GE(offsetOf("counter"), references);
  EXPECT_NE(fieldNamed(library, zucchini, "BIG").access & fieldflag::kInlinedConstant, 0u);

  // Methods that call get the flag of the prologue's stack check.
  auto invokes = [&](const char* cls, const char* name) {
    for (const MethodInfo& m : ClassInfo::of(library.find(cls))->methods) {
      if (library.space().methodName(m.nameId) == name) return m.is(methodflag::kInvokes);
    }
    ADD_FAILURE() << "no method " << name;
    return false;
  };
  EXPECT_TRUE(invokes("fixtures.rom.Apple", "<init>"));
  EXPECT_TRUE(invokes("fixtures.rom.Berry", "<clinit>"));
  EXPECT_FALSE(invokes("fixtures.rom.Zucchini", "make"));
}

TEST(RomBuilder, CodeAddressesNameTheirSymbolsOrFail) {
  RomCodeAddresses addresses;
  const RomCodeAddresses::Native& first = RomCodeAddresses::natives().front();
  CodeAddress native = addresses.bindNative(first.className, first.method, first.descriptor);
  EXPECT_EQ(addresses.bindNative("java.lang.Object", "hashCode", "()J"), 0u);
  ASSERT_EQ(addresses.missingNatives().size(), 1u);
  EXPECT_EQ(addresses.missingNatives()[0], "java.lang.Object.hashCode()J");

  struct Case {
    CodeAddress address;
    bool expressible;
    OperandKind kind;
  };
  const Case cases[] = {
      {0, true, OperandKind::Value},
      {RomCodeAddresses::kImageBase + 64, true, OperandKind::Value},
      {RomCodeAddresses::kErrorTrap, true, OperandKind::KernelEntry},
      {native, true, OperandKind::Symbol},
      {0x00008000, false, OperandKind::Value},      // a host address: no symbol
      {native + 2, false, OperandKind::Value},      // not a native's token
      {0xfffffff0, false, OperandKind::Value},      // beyond the natives table
  };
  for (const Case& c : cases) {
    Operand op;
    ASSERT_EQ(RomCodeAddresses::operandOf(c.address, &op), c.expressible) << std::hex << c.address;
    if (c.expressible) {
      EXPECT_EQ(op.kind, c.kind) << std::hex << c.address;
    }
  }
  Operand op;
  ASSERT_TRUE(RomCodeAddresses::operandOf(native, &op));
  EXPECT_STREQ(op.name, first.symbol);

  RomClassMemory statics(64);
  RomImage image(statics);
  uint32_t at = image.reserve(8);
  image.code(at, 0x00008000);
  int local = 0;
  image.ref(at + 4, &local);  // referred to, never placed
  EXPECT_EQ(image.finish().size(), 2u);
}

// A library method that the translator cannot handle becomes a trap for that
// method alone: the image is built, and a warning names the method and the
// error its trap throws. Here Holder.value turns final after loading, so the
// stores into it from Writer and Broken's initialiser cannot be compiled.
TEST(RomBuilder, UntranslatableMethodsBecomeTrapsWithAWarning) {
  std::vector<std::string> names = classFilesUnder(VYLO_CLASSES_DIR);
  for (const char* name : {"fixtures.translate.Holder", "fixtures.translate.Writer", "fixtures.translate.Broken"}) {
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  RomLibrary library(kClassPath);
  loadInStartupOrder(library, names);
  for (KniFieldID& f : ClassInfo::of(library.find("fixtures.translate.Holder"))->fields) f.access |= method::kFinal;

  TranslatingCompiler compiler;
  RomBuilder builder(library, compiler);
  ASSERT_TRUE(builder.build()) << builder.errors().front();
  ASSERT_EQ(builder.warnings().size(), 2u);
  EXPECT_EQ(builder.warnings()[0],
            "fixtures.translate.Broken.<clinit>()V cannot be translated (incompatible class change in "
            "fixtures.translate.Holder (used in fixtures.translate.Broken.<clinit>)); "
            "initialising the class throws java.lang.Error");
  EXPECT_EQ(builder.warnings()[1],
            "fixtures.translate.Writer.write(I)I cannot be translated (incompatible class change in "
            "fixtures.translate.Holder (used in fixtures.translate.Writer.write)); "
            "it throws java.lang.Error when called");
  // write's entry is a branch to the error trap; read beside it is real code.
  std::ostringstream text;
  builder.writeAssembly(text);
  auto firstInstruction = [&](const char* name) {
    for (const MethodInfo& m : ClassInfo::of(library.find("fixtures.translate.Writer"))->methods) {
      if (library.space().methodName(m.nameId) != name) continue;
      std::string label = romMethodLabel(m) + ":\n";
      size_t at = text.str().find(label);
      if (at == std::string::npos) return std::string("no label ") + label;
      at += label.size();
      return text.str().substr(at, text.str().find('\n', at) - at);
    }
    return std::string("no method ") + name;
  };
  EXPECT_NE(firstInstruction("write").find("b vylo_trap_error"), std::string::npos) << firstInstruction("write");
  EXPECT_EQ(firstInstruction("read").find("vylo_trap"), std::string::npos) << firstInstruction("read");
  // Natives are called by name; only a leaf native goes without the register save.
  auto lineBefore = [&](const std::string& line) {
    size_t at = text.str().find("\t" + line + "\n");
    if (at == std::string::npos || at == 0) return std::string("no line ") + line;
    size_t start = text.str().rfind('\n', at - 2);
    return text.str().substr(start + 1, at - start - 2);
  };
  EXPECT_EQ(lineBefore("bl vylo_native_System_arraycopy"), "\tbl vylo_native_save_registers");
  EXPECT_NE(lineBefore("bl vylo_native_String_at"), "\tbl vylo_native_save_registers");
  EXPECT_NE(lineBefore("bl vylo_native_Integer_writeDecimal"), "\tbl vylo_native_save_registers");
}

}  // namespace
}  // namespace vylo
