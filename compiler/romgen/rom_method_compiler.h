// The seam between the ROM builder and the method translator. The builder
// hands every method that has bytecode (not abstract, not native) of every
// prepared ROM class to one RomMethodCompiler, in class-id order, before it
// lays out vtables and objects. The compiler writes the code through
// image.store() (blocks from allocate/setUsage, literals as operands) and
// names what it refers to by operand, never by address:
//   ROM objects (class descriptors, String constants): image.objectOperand(host)
//   static fields: image.staticOperand(host address from preparation)
//   other methods: their MethodInfo::code once compiled (a store address),
//                  or romMethodLabel(callee), which the builder defines at
//                  each entry (so calls may go forward)
//   natives and the error trap: RomCodeAddresses::operandOf(MethodInfo::code)
//   kernel entries and variables: Operand::entry / Operand::variable
// The builder then records the answer in the MethodInfo (code, size) and
// defines a global label at the entry.
#pragma once

#include <string>

#include "classes/class_info.h"
#include "compiler/romgen/rom_image.h"

namespace vylo {

// The global label of a ROM method's entry: "vylo_m_" + class + "_" + name
// + "_" + its index in the class, with '_' for every other character.
std::string romMethodLabel(const MethodInfo& method);

class RomMethodCompiler {
 public:
  struct Result {
    CodeAddress entry = 0;         // store address of the method's entry
    CodeAddress startupEntry = 0;  // a class initialiser's body proper, run from the start-up list
    uint16_t size = 0;             // bytes of code and literal pool
    std::string warning;           // the method compiled into a trap: why
  };
  virtual ~RomMethodCompiler() = default;
  // False, with the reason, when the method cannot be compiled (the build fails).
  virtual bool compile(MethodInfo& method, RomImage& image, Result* result, std::string* error) = 0;
  // After the last method: what the calls still need (trampolines, calls of
  // methods that got no code). False, with the reason, when it fails.
  virtual bool finish(RomImage& image, std::string* error) {
    (void)image;
    (void)error;
    return true;
  }
};

}  // namespace vylo
