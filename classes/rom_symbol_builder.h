// RomSymbolBuilder: builds the ROM part of a symbol table, name by name.
// The part is laid out in memory in its image format, so the builder's own
// lookups and the image it writes use the same ids.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "classes/symbol_table.h"

namespace vylo {

class RomSymbolBuilder {
 public:
  // Names placed first, so their ids are fixed: the method-name table seeds
  // "<init>" (0x1391) and "<clinit>" (0x7549).
  static constexpr std::string_view kMethodSeeds[] = {"<init>", "<clinit>"};
  static RomSymbolBuilder forMethodNames();

  RomSymbolBuilder();

  // The name's id, adding it when new; 0 when its bucket already holds seven
  // names (the ROM image cannot hold it: the build must fail).
  SymbolId add(std::string_view name);
  SymbolId find(std::string_view name) const;

  // The finished part, valid until the next add.
  const RomSymbolPart* part();
  const std::vector<uint8_t>& bucket(int index) const { return buckets_[index]; }

 private:
  std::vector<std::vector<uint8_t>> buckets_;  // entries, without the terminator
  std::vector<uint8_t> counts_;
  std::unique_ptr<RomSymbolPart> part_;
  std::vector<uint8_t> laidOut_;
  bool dirty_ = true;
};

}  // namespace vylo
