/*
 * Gives each method that gets ROM code a body of one call to the error trap and records its place
 * and size, so an image can be built without translating anything.
 */
#include "tests/unit/trap_stub_compiler.h"

#include "compiler/arm/arm_emitter.h"

namespace vylo {

LinkStatus TrapStubCompiler::compileClass(ClassDescriptor* cls) {
  // Results cover one class at a time; those of the previous call are dropped here.
  results_.clear();
  for (MethodInfo& method : ClassInfo::of(cls)->methods) {
    if (!getsRomCode(method)) continue;
    ArmEmitter e(image_->store());
    e.reset();
    if (!e.openBlock(&method, 16, 16)) return failure("no room for code");
    uint32_t entry = e.pc();
    e.emitCall(arm::Cond::AL, true, Operand::entry(KernelEntry::ErrorTrap));  // traps with lr = entry + 4
    uint32_t end = e.pc();
    e.closeBlock();
    if (e.error() != ArmEmitter::Error::None) return failure("the error trap cannot be reached");
    Result& result = results_.emplace_back();
    result.method = &method;
    result.entry = entry;
    result.startupEntry = entry;
    result.size = static_cast<uint16_t>(end - entry);
  }
  return std::nullopt;
}

}  // namespace vylo
