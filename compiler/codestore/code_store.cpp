/*
 * Keeps the table that maps image ids to addresses: an id reads as 0 until defined, and defining
 * one past the end grows the table.
 */
#include "compiler/codestore/code_store.h"

namespace vylo {

uint32_t CodeStore::newId() {
  idTable_.push_back(0);
  return static_cast<uint32_t>(idTable_.size() - 1);
}

void CodeStore::defineId(uint32_t id, uint32_t address) {
  if (id >= idTable_.size()) idTable_.resize(id + 1, 0);
  idTable_[id] = address;
}

uint32_t CodeStore::addressOfId(uint32_t id) const {
  return id < idTable_.size() ? idTable_[id] : 0;
}

}  // namespace vylo
