#pragma once

#include "compiler/romgen/rom_method_compiler.h"

namespace vylo {

// A method compiler for tests that need an image but not the translator:
// every method's body calls the error trap, so the image is complete and links.
class TrapStubCompiler : public RomMethodCompiler {
 public:
  LinkStatus compileClass(ClassDescriptor* cls) override;
};

}  // namespace vylo
