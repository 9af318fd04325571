#include "vm/rom_code_names.h"

#include <algorithm>

extern "C" {
extern const uint32_t vylo_rom_code_names[];
extern const uint8_t vylo_rom_code_end[];  // the image's methods end there
}

namespace vylo::RomCodeNames {

std::optional<std::string> at(uint32_t pc) {
  const uint32_t count = vylo_rom_code_names[0];
  const uint32_t* starts = vylo_rom_code_names + 1;
  if (count == 0 || pc < starts[0] || pc >= reinterpret_cast<uint32_t>(vylo_rom_code_end)) return std::nullopt;
  const uint32_t* after = std::upper_bound(starts, starts + count, pc);
  uint32_t i = static_cast<uint32_t>(after - starts) - 1;
  const auto* text = reinterpret_cast<const char*>(starts + 2 * count);
  return std::string(text + starts[count + i]);
}

}  // namespace vylo::RomCodeNames
