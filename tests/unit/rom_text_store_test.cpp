// The ROM text writer: code it wrote at build time, assembled and linked
// into this binary, runs; and what it writes for kernel names.
#include "compiler/codestore/rom_text_store.h"

#include <gtest/gtest.h>

#include <sstream>

#include "compiler/arm/arm_emitter.h"

// Called and read by the sample code (tests/tools/rom_text_sample.cpp).
extern "C" {
int rom_sample_twice(int x) { return 2 * x; }
int rom_sample_data[2] = {5, 11};
int rom_text_sample_entry(int x);
}

namespace vylo {
namespace {

using namespace arm;

TEST(RomTextStore, WrittenCodeAssemblesLinksAndRuns) {
  EXPECT_EQ(rom_text_sample_entry(3), 6 + 11 + 7 + 1);
  EXPECT_EQ(rom_text_sample_entry(-9), 0);  // -18 + 11 + 7: the add is skipped
}

TEST(RomTextStore, KernelNamesAreWrittenAsSymbols) {
  RomTextStore store("image", 0x1000);
  ArmEmitter e(store);
  e.reset();
  ASSERT_TRUE(e.openBlock(nullptr, 256, 256));
  e.emitCall(Cond::EQ, true, Operand::entry(KernelEntry::NullPointerTrap));
  e.emitCall(Cond::AL, false, Operand::symbol("Java_native_fn", 8));
  e.loadLiteral(R0, {LiteralKind::DataRef, Operand::variable(KernelVariable::StaticArea, 16)});
  e.loadLiteral(R1, {LiteralKind::DataRef, Operand::variable(KernelVariable::RescheduleFlag)});
  e.loadLiteral(R2, {LiteralKind::CodeAddress, Operand::of(0x1004)});
  e.dumpLiteralPool();
  e.closeBlock();
  ASSERT_EQ(e.error(), ArmEmitter::Error::None);
  std::ostringstream text;
  store.write(text);
  EXPECT_EQ(text.str(),
            "\t.p2align 2\n\t.global image\nimage:\n"
            "\tbleq vylo_trap_null_pointer\n"
            "\tb Java_native_fn+0x8\n"
            "\t.word 0xe59f0004\n"
            "\t.word 0xe59f1004\n"
            "\t.word 0xe59f2004\n"
            "\t.word vylo_static_area+0x10\n"
            "\t.word vylo_reschedule_flag\n"
            "\t.word image+0x4\n");
}

// Addresses with no name cannot go into the image.
TEST(RomTextStore, RefusesAddressesWithoutASymbol) {
  RomTextStore store("image", 0x1000);
  ArmEmitter e(store);
  e.reset();
  ASSERT_TRUE(e.openBlock(nullptr, 256, 256));
  e.emitCall(Cond::AL, true, Operand::of(0x80000000u));
  EXPECT_EQ(e.error(), ArmEmitter::Error::Unresolved);
  EXPECT_FALSE(store.storeLiteral(0x1100, {LiteralKind::Object, Operand::of(0x1234)}));
  EXPECT_TRUE(store.storeLiteral(0x1100, {LiteralKind::Int, Operand::of(0x1234)}));
}

// Code addresses outside the image (the ROM builder's tokens for natives)
// are named by the store's namer, in branches and literals alike.
TEST(RomTextStore, NamesOutsideCodeAddressesThroughItsNamer) {
  RomTextStore store("image", 0x1000);
  store.setOutsideNamer([](uint32_t address, Operand* out) {
    if (address != 0xe0000010) return false;
    *out = Operand::symbol("native_fn");
    return true;
  });
  ArmEmitter e(store);
  e.reset();
  ASSERT_TRUE(e.openBlock(nullptr, 256, 256));
  e.emitCall(Cond::AL, true, Operand::of(0xe0000010));
  e.loadLiteral(R0, {LiteralKind::CodeAddress, Operand::of(0xe0000010)});
  e.dumpLiteralPool();
  e.emitCall(Cond::AL, true, Operand::of(0xe0000014));  // the namer knows no name for it
  EXPECT_EQ(e.error(), ArmEmitter::Error::Unresolved);
  std::ostringstream text;
  store.write(text);
  EXPECT_NE(text.str().find("\tbl native_fn\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\t.word native_fn\n"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace vylo
