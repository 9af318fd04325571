// Relocation records of the image stores: each word that is to receive an
// address holds a record instead, and the records of one target granule form
// a chain through the words (bits 15-31: signed byte distance to the next
// record, 0 ends the chain). A chain is named by its head, the address of its
// newest record.
#pragma once

#include <cstdint>
#include <vector>

#include "compiler/codestore/code_store.h"

namespace vylo {

namespace reloc {

constexpr uint32_t kBranch = 0x200;  // the word is a B/BL; bits 10-14 its kind
constexpr uint32_t kLowBits = 0x7fff;

inline uint32_t record(uint32_t head, uint32_t at, uint32_t bits) {
  return head == 0 ? bits : bits | ((head - at) << 15);
}
inline uint32_t next(uint32_t at, uint32_t record) {
  int32_t distance = static_cast<int32_t>(record) >> 15;
  return distance == 0 ? 0 : at + static_cast<uint32_t>(distance);
}

// Stores a record of bits at `at` in front of the chain; returns the new head.
uint32_t pushRecord(CodeStore& words, uint32_t head, uint32_t at, uint32_t bits);
// Removes every record at `limit` or above; returns the new head (0 for none).
uint32_t dropRecordsFrom(CodeStore& words, uint32_t head, uint32_t limit);
// The records' addresses, newest first.
std::vector<uint32_t> addresses(const CodeStore& words, uint32_t head);

}  // namespace reloc
}  // namespace vylo
