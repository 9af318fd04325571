/*
 * Gives each method that getsRomCode accepts a stub that only calls the error trap, and builds the
 * labels for methods' code. compileClass writes each stub through its own emitter into the image's
 * store and leaves its entry and size in results_, which it empties first.
 */
#include "compiler/arm_emitter.h"
#include "compiler/class_space.h"
#include "compiler/romgen/rom_method_compiler.h"

namespace vylo {

std::string romMethodLabel(const MethodInfo& method) {
  const ClassInfo* info = ClassInfo::of(method.klass);
  // The position in the class's method array keeps the labels of overloads apart. The method must
  // therefore be the element itself, not a copy.
  size_t index = info == nullptr ? 0 : static_cast<size_t>(&method - info->methods.data());
  std::string name = info == nullptr ? std::string() : info->name;
  return RomImage::identifier("vylo_m_" + name + "_" + ClassSpace::current().methodName(method.nameId)) + "_" +
         std::to_string(index);
}

LinkStatus TrapStubCompiler::compileClass(ClassDescriptor* cls) {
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
