/*
 * Builds a method's assembler label from its class name, method name and position in the class's
 * method list, so that overloads get different labels.
 */
#include "classes/class_space.h"
#include "compiler/romgen/rom_method_compiler.h"

namespace vylo {

std::string romMethodLabel(const MethodInfo& method) {
  const ClassInfo* info = ClassInfo::of(method.klass);
  // The index is found by address, so method must be the element inside the class's list and not a
  // copy.
  size_t index = info == nullptr ? 0 : static_cast<size_t>(&method - info->methods.data());
  std::string name = info == nullptr ? std::string() : info->name;
  return RomImage::identifier("vylo_m_" + name + "_" + ClassSpace::current().methodName(method.nameId)) + "_" +
         std::to_string(index);
}

}  // namespace vylo
