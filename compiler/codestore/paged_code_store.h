// PagedCodeStore: the base of the stores that place code at virtual addresses,
// in 8192-byte pages from 0x40000000. It keeps the table of pages (a ring, so
// that image stores can slide a window over it), the sizes handed out in the
// static areas, and the branch encoding every paged store shares.
#pragma once

#include <vector>

#include "compiler/codestore/code_store.h"
#include "compiler/codestore/virtual_space.h"

namespace vylo {

class PagedCodeStore : public CodeStore {
 public:
  // The B/BL word of condition-and-link kind from `from` to `to`; false when
  // the distance is beyond the field's reach.
  static bool encodeBranch(uint32_t from, uint32_t to, uint32_t kind, uint32_t* word);
  // condition * 2 + link bit
  static uint32_t branchKind(uint32_t word) { return ((word >> 27) & 0x1e) | ((word >> 24) & 1); }
  static constexpr const char* kBranchTooFar = "Offset of branch instruction too large";

  // Virtual addresses in the static areas; 0 when an area would pass 4 MB.
  uint32_t allocateStaticData(uint32_t size);
  uint32_t allocateStaticRefs(uint32_t count);
  uint32_t allocateClassStates(uint32_t count);
  uint32_t dataSize() const { return dataSize_; }
  uint32_t refsSize() const { return refsSize_; }
  uint32_t classStatesSize() const { return statesSize_; }
  // Pages of 8 KB, each placed on a 4 KB boundary of the code arena.
  bool keepsPageOffsets() const override { return true; }

 protected:
  explicit PagedCodeStore(uint32_t capacity) : pages_(capacity, nullptr), pageUsage_(capacity, 0) {}

  uint32_t pageIndex(uint32_t address) const {
    return ((address >> vspace::kPageShift) - basePage_ + ringOffset_) & (capacity() - 1);
  }
  // True when the address lies in a page of the table.
  bool inPages(uint32_t address) const {
    return address >= vspace::kPageBase && (address >> vspace::kPageShift) - basePage_ < pagesUsed_;
  }
  uint32_t capacity() const { return static_cast<uint32_t>(pages_.size()); }
  void ensurePageCapacity(uint32_t n);
  void addPage(uint8_t* page);

  std::vector<uint8_t*> pages_;
  std::vector<uint32_t> pageUsage_;
  uint32_t basePage_ = vspace::kFirstPage;
  uint32_t ringOffset_ = 0;
  uint32_t pagesUsed_ = 0;
  uint32_t openStart_ = 0, openEnd_ = 0;  // the range of the last allocation; openEnd_ 0 when none
  uint32_t refsSize_ = 0, dataSize_ = 0, statesSize_ = 0;
};

}  // namespace vylo
