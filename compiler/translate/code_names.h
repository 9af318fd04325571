// CodeNames: how translated code names objects and static fields (device or ROM).
// Kernel entries are named elsewhere; these are objects (class objects, String
// constants) and static fields. The device's code uses their addresses; the ROM
// builder gives names of image labels and offsets in the static area, so the
// same translation serves both.
#pragma once

#include <cstdint>

#include "compiler/codestore/code_operand.h"

namespace vylo {

class CodeNames {
 public:
  virtual ~CodeNames() = default;
  virtual Operand object(uint32_t address) const { return Operand::of(address); }
  virtual Operand staticField(uint32_t address) const { return Operand::of(address); }

  // The names of the device: plain addresses.
  static const CodeNames& addresses() {
    static const CodeNames names;
    return names;
  }
};

}  // namespace vylo
