#include "tests/unit/trap_stub_compiler.h"

#include "compiler/arm/arm_emitter.h"

namespace vylo {

bool TrapStubCompiler::compile(MethodInfo& method, RomImage& image, Result* result, std::string* error) {
  ArmEmitter e(image.store());
  e.reset();
  if (!e.openBlock(&method, 16, 16)) {
    *error = "no room for code";
    return false;
  }
  uint32_t entry = e.pc();
  e.emitCall(arm::Cond::AL, true, Operand::entry(KernelEntry::ErrorTrap));  // traps with lr = entry + 4
  uint32_t end = e.pc();
  e.closeBlock();
  if (e.error() != ArmEmitter::Error::None) {
    *error = "the error trap cannot be reached";
    return false;
  }
  result->entry = entry;
  result->startupEntry = entry;
  result->size = static_cast<uint16_t>(end - entry);
  return true;
}

}  // namespace vylo
