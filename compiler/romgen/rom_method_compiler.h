// RomMethodCompiler: the seam between the ROM builder and the method translator.
// The builder hands every verified ROM class that has bytecode to one
// RomMethodCompiler, class by class in id order through the class pipeline,
// before it lays out vtables and objects. The compiler writes the code through
// image.store() (blocks from allocate/setUsage, literals as operands) and names
// what it refers to by operand, never by address:
//   ROM objects (class descriptors, String constants): image.objectOperand(host)
//   static fields: image.staticOperand(host address from preparation)
//   other methods: their MethodInfo::code once compiled (a store address),
//                  or romMethodLabel(callee), which the builder defines at
//                  each entry (so calls may go forward)
//   natives and the error trap: RomCodeAddresses::operandOf(MethodInfo::code)
//   kernel entries and variables: Operand::entry / Operand::variable
// The builder then records each method's answer in its MethodInfo (code,
// size) and defines a global label at the entry.
#pragma once

#include <string>
#include <vector>

#include "classes/class_info.h"
#include "compiler/pipeline/class_pipeline.h"
#include "compiler/romgen/rom_image.h"

namespace vylo {

// The global label of a ROM method's entry: "vylo_m_" + class + "_" + name
// + "_" + its index in the class, with '_' for every other character.
std::string romMethodLabel(const MethodInfo& method);

// The methods the compiler gives code: all but natives and abstract ones.
inline bool getsRomCode(const MethodInfo& m) { return !m.is(method::kNative) && !m.isAbstract(); }

class RomMethodCompiler : public ClassPipeline::Compiler {
 public:
  struct Result {
    MethodInfo* method = nullptr;
    CodeAddress entry = 0;         // store address of the method's entry
    CodeAddress startupEntry = 0;  // a class initialiser's body proper, run from the start-up list
    uint16_t size = 0;             // bytes of code and literal pool
    std::string warning;           // the method compiled into a trap: why
  };
  // The image the code goes into, before the first class.
  virtual void begin(RomImage& image) { image_ = &image; }
  // compileClass: an error fails the build. After it, results() holds one
  // answer per method of the class that getsRomCode, in declaration order.
  const std::vector<Result>& results() const { return results_; }
  // After the last class: what the calls still need (trampolines, calls of
  // methods that got no code). An error fails the build.
  virtual LinkStatus finish() { return std::nullopt; }

 protected:
  static LinkStatus failure(std::string message) { return LinkError{LinkError::kError, std::move(message)}; }

  RomImage* image_ = nullptr;
  std::vector<Result> results_;
};

}  // namespace vylo
