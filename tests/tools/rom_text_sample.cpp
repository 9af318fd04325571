// Writes a small sample of compiled code as ROM assembler text. Run under qemu
// at build time; the cross assembler turns the text into part of the unit
// test binary, whose tests call it (rom_text_store_test.cpp).
//
// rom_text_sample_entry(x) = rom_sample_twice(x) + rom_sample_data[1]
//                            + helper(0) (reached by its code address) + 1 when the sum is not 0
#include <fstream>

#include "compiler/arm/arm_emitter.h"
#include "compiler/codestore/rom_text_store.h"

using namespace vylo;
using namespace vylo::arm;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  RomTextStore store("rom_text_sample", 0x1000);
  ArmEmitter e(store);
  e.reset();
  if (!e.openBlock(nullptr, 4096, 4096)) return 1;

  uint32_t helper = e.pc();  // r0 = 7
  e.emitDK(ARMI_MOV, R0, 7);
  e.emitM(ARMI_BX, LR);

  uint32_t entry = e.pc();
  store.defineLabel(entry, "rom_text_sample_entry");
  e.emitBlock(blockTransfer(ARMI_STM, BlockMode::DB) | kWriteBack, SP, 1 << R4 | 1 << R5 | 1 << LR);
  e.emitCall(Cond::AL, true, Operand::symbol("rom_sample_twice"));
  e.emitDM(ARMI_MOV, R4, fieldM(R0));
  e.loadLiteral(R1, {LiteralKind::DataRef, Operand::symbol("rom_sample_data", 4)});
  e.emitLSO(ARMI_LDR, R1, R1, 0);
  e.emitDNM(ARMI_ADD, R4, R4, fieldM(R1));
  e.loadLiteral(R2, {LiteralKind::CodeAddress, Operand::of(helper)});
  e.emitM(ARMI_BLX, R2);
  e.emitDNM(ARMI_ADD | kSetFlags, R0, R0, fieldM(R4));
  uint32_t done = e.emitBranch(Cond::EQ, false, 0);
  e.emitDNK(ARMI_ADD, R0, R0, 1);
  e.bindLabel(done);
  e.emitBlock(blockTransfer(ARMI_LDM, BlockMode::IA) | kWriteBack, SP, 1 << R4 | 1 << R5 | 1 << PC);
  e.dumpLiteralPool();
  e.closeBlock();
  if (e.error() != ArmEmitter::Error::None) return 1;

  std::ofstream out(argv[1]);
  out << "\t.text\n\t.arm\n\t.syntax unified\n";
  store.write(out);
  out << "\t.section .note.GNU-stack, \"\", %progbits\n";
  return out.good() ? 0 : 1;
}
