#include "compiler/arm_emitter.h"
#include "compiler/class_space.h"
#include "compiler/romgen/rom_method_compiler.h"

namespace vylo {

std::string romMethodLabel(const MethodInfo& method) {
  const ClassInfo* info = ClassInfo::of(method.klass);
  size_t index = info == nullptr ? 0 : static_cast<size_t>(&method - info->methods.data());
  std::string name = info == nullptr ? std::string() : info->name;
  return RomImage::identifier("vylo_m_" + name + "_" + ClassSpace::current().methodName(method.nameId)) + "_" +
         std::to_string(index);
}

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
