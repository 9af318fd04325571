/*
 * Gives each row of the natives table a token code address and turns tokens back into symbols.
 * bindNative makes the token from the row's index, nativeAt recovers the row, and operandOf picks
 * the operand to write. They rest on one static table, so an index means the same row throughout.
 */
#include "compiler/romgen/rom_code_addresses.h"

#include <string_view>

#include "compiler/codestore/rom_text_store.h"

namespace vylo {

const std::vector<RomCodeAddresses::Native>& RomCodeAddresses::natives() {
  static const std::vector<Native> table = {
#define NATIVE(cls, method, descriptor, symbol, state) \
  {cls, method, descriptor, #symbol, #state[0] == 'P', #state[0] == 'B', std::string_view(#state) == "Leaf", \
   "vylo_bridged_" #symbol},
#include "vm/natives.def"
#undef NATIVE
  };
  return table;
}

CodeAddress RomCodeAddresses::bindNative(const std::string& cls, const std::string& method,
                                         const std::string& descriptor) {
  const std::vector<Native>& table = natives();
  for (size_t i = 0; i < table.size(); i++) {
    if (cls == table[i].className && method == table[i].method && descriptor == table[i].descriptor) {
      // Row 2 gets 0xe0000010 + 4 * 2 = 0xe0000018.
      return kFirstNative + 4 * static_cast<CodeAddress>(i);
    }
  }
  // operandOf accepts 0 as a plain number, so the failure shows in this list, not when the address
  // is written.
  missing_.push_back(cls + "." + method + descriptor);
  return 0;
}

const RomCodeAddresses::Native* RomCodeAddresses::nativeAt(CodeAddress address) {
  if (address < kFirstNative || (address & 3) != 0) return nullptr;
  size_t index = (address - kFirstNative) / 4;
  return index < natives().size() ? &natives()[index] : nullptr;
}

bool RomCodeAddresses::operandOf(CodeAddress address, Operand* out) {
  if (address == kErrorTrap) {
    *out = Operand::entry(KernelEntry::ErrorTrap);
    return true;
  }
  if (address >= kFirstNative) {
    const Native* native = nativeAt(address);
    if (native == nullptr) return false;
    *out = Operand::symbol(native->bridged ? native->bridgeEntry : native->symbol);
    return true;
  }
  // The unsigned subtraction wraps for an address below kImageBase, so one test rejects both sides
  // of the image.
  if (address != 0 && address - kImageBase >= RomTextStore::kMaxImage) return false;
  *out = Operand::of(address);
  return true;
}

}  // namespace vylo
