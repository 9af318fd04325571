// RomPropertyTable: the ROM image's system-property table.
// It has 16 buckets by String.hashCode(key) & 15, each null or a String[] of
// alternating keys and values, looked up after the host's own properties.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "compiler/romgen/rom_object_writer.h"

namespace vylo {

namespace RomPropertyTable {
constexpr const char* kLabel = "vylo_rom_properties";

// The built-in properties, in table order.
const std::vector<std::pair<std::string_view, std::string_view>>& entries();

// The keys' and values' Strings, interned through memory (so they join the
// image's Strings); call before the Strings are collected.
void internStrings(ClassMemory& memory);
// The bucket arrays, then the table; its address.
uint32_t write(RomObjectWriter& writer, RomImage& image, ClassMemory& memory, const VTable* objectArrayVTable,
               const VTable* stringArrayVTable);
}  // namespace RomPropertyTable

}  // namespace vylo
