// RomCodeAddresses: token code addresses for natives and traps while the ROM is built.
// The class loader keeps a method's code as a 32-bit CodeAddress, but the ROM
// builder knows no real address outside its image: a native function and the
// error trap get a token address instead, which names its symbol when the image
// is written. Tokens lie above every image address (the image sits at
// kImageBase and never reaches 0xe0000000).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/codestore/code_operand.h"
#include "layout/object_layout.h"

namespace vylo {

class RomCodeAddresses {
 public:
  static constexpr uint32_t kImageBase = 0x01000000;  // store address of the image's first byte
  static constexpr CodeAddress kErrorTrap = 0xe0000000;

  struct Native {
    const char* className;  // dotted
    const char* method;
    const char* descriptor;  // class-file form
    const char* symbol;
    bool pending;  // no C function yet: a generated stub stands in
    bool bridged;  // runs on the native stack through the native-method bridge
    bool leaf;     // called without a register save (no allocation, throw, block or call)
    const char* bridgeEntry;  // generated: loads the C function, branches to the bridge
  };
  // Bridged natives take at most this many argument words (r0-r2: the
  // bridge passes the C function in r3).
  static constexpr int kMaxBridgedWords = 3;
  // The table's row a bound address stands for, or null.
  static const Native* nativeAt(CodeAddress address);
  // The natives table (vm/natives.def).
  static const std::vector<Native>& natives();

  // The token of a native method's function; 0 when the table has none
  // (the method is remembered as missing).
  CodeAddress bindNative(const std::string& cls, const std::string& method, const std::string& descriptor);
  const std::vector<std::string>& missingNatives() const { return missing_; }

  // The operand naming a code address: 0 stays a number, image addresses
  // stay store values (the store names them), tokens become their symbols.
  // False for an address nothing can express.
  static bool operandOf(CodeAddress address, Operand* out);

 private:
  static constexpr CodeAddress kFirstNative = 0xe0000010;
  std::vector<std::string> missing_;
};

}  // namespace vylo
