// RomObjectWriter: writes the loader's structures into the image in their ROM form.
// It writes vtables with their prefix words (reference map, ancestors, size
// word) and interface tables; class descriptors with their method and field
// records, each preceded by its name String and its array of interfaces; and
// plain reference arrays. Every ROM class carries the flags of a prepared,
// linked, initialised ROM class.
#pragma once

#include <vector>

#include "compiler/romgen/rom_image.h"
#include "compiler/romgen/rom_string_table.h"

namespace vylo {

class RomObjectWriter {
 public:
  RomObjectWriter(RomImage& image, const RomStringTable& strings, const VTable* classVTable,
                  const VTable* stringVTable, const VTable* classArrayVTable)
      : image_(image), strings_(strings), classVTable_(classVTable), stringVTable_(stringVTable),
        classArrayVTable_(classArrayVTable) {}

  static uint32_t romFlags(const ClassDescriptor* cls);

  void writeVTable(const ClassDescriptor* cls);
  void writeString(const StringObject* s);  // once; later calls do nothing
  void writeClass(const ClassDescriptor* cls);
  // A reference array of image addresses (0 for null); its address.
  uint32_t writeArray(const VTable* arrayVTable, const std::vector<uint32_t>& elements);
  // A reference array of host objects; placed as host when given.
  uint32_t writeArray(const void* host, const VTable* arrayVTable, const std::vector<const void*>& elements);

 private:
  void writeRecords(const ClassDescriptor* cls, uint32_t at);

  RomImage& image_;
  const RomStringTable& strings_;
  const VTable* classVTable_;
  const VTable* stringVTable_;
  const VTable* classArrayVTable_;
};

}  // namespace vylo
