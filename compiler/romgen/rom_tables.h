// RomTables: the image's tables outside the objects.
// The root table at byte 16, the three symbol-table ROM parts, the ROM class
// table and the start-up list of class initialisers. Each is exported under a
// global label so the kernel (and the tests) can find the parts the root table
// does not name.
#pragma once

#include <vector>

#include "classes/rom_symbol_builder.h"
#include "compiler/romgen/rom_object_writer.h"

namespace vylo {

namespace RomTables {
constexpr const char* kMethodNamesLabel = "vylo_rom_method_names";
constexpr const char* kFieldNamesLabel = "vylo_rom_field_names";
constexpr const char* kDescriptorsLabel = "vylo_rom_descriptors";
constexpr const char* kClassTableLabel = "vylo_rom_classes";
constexpr const char* kStartupListLabel = "vylo_rom_startup_list";
constexpr const char* kCodeNamesLabel = "vylo_rom_code_names";
constexpr const char* kStaticAreaEndLabel = "vylo_static_area_end";

// The 16 zero bytes and the root table; its words are written last.
uint32_t reserveRootTable(RomImage& image);

struct RootValues {
  uint32_t stringTable = 0;    // image addresses
  uint32_t classTable = 0;
  uint32_t propertyTable = 0;
  uint32_t referenceBytes = 0;  // static area: references first
  uint32_t lockTableSize = 0;
};
void writeRootTable(RomImage& image, uint32_t at, const RootValues& values);

// A ROM part: the word 3, 4096 bucket addresses, the buckets' entries.
void writeSymbolPart(RomImage& image, RomSymbolBuilder& builder, const char* label);
uint32_t writeClassTable(RomObjectWriter& writer, RomImage& image, const std::vector<ClassDescriptor*>& classes,
                         const VTable* classArrayVTable);
// Zero-terminated code addresses, in class-id order.
void writeStartupList(RomImage& image, const std::vector<CodeAddress>& initialisers);
// The name ("class.method") of every method with code in the image, by the
// address its code starts at, for stack traces (vm/rom_code_names.h has
// the layout): the image keeps records of the served classes' visible
// methods only, and no name at all of most other classes.
void writeCodeNames(RomImage& image, std::vector<std::pair<CodeAddress, std::string>> methods);
}  // namespace RomTables

}  // namespace vylo
