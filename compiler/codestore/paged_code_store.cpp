/*
 * Hands out virtual addresses in the static areas, encodes ARM branches and keeps the ring of page
 * buffers. Slots are found by masking with capacity() - 1, so the capacity must be a nonzero power
 * of two.
 */
#include "compiler/codestore/paged_code_store.h"

namespace vylo {

bool PagedCodeStore::encodeBranch(uint32_t from, uint32_t to, uint32_t kind, uint32_t* word) {
  // ARM counts from the branch address plus 8, in words. Subtracting 7 instead shifts the range by
  // one, so both strict comparisons match the signed 24-bit field. From 0x40000000 to 0x40000100
  // the field is 0xF8 / 4 = 0x3E, and kind 28 gives 0xEA00003E.
  int64_t distance = static_cast<int64_t>(static_cast<int32_t>(to - from - 7));
  if (distance <= -0x2000000 || distance >= 0x2000000) return false;
  *word = ((kind & 0x1e) << 27) | 0x0A000000u | ((kind & 1) << 24) |
          ((static_cast<uint32_t>(static_cast<int32_t>(to - from - 8) >> 2)) & 0x00FFFFFFu);
  return true;
}

uint32_t PagedCodeStore::allocateStaticData(uint32_t size) {
  uint32_t rounded = (size + 3) & ~3u;
  // The first test catches a size so large that rounding wraps to a small number.
  if (rounded < size || rounded > vspace::kAreaLimit - dataSize_) return 0;
  uint32_t at = vspace::kStaticData + dataSize_;
  dataSize_ += rounded;
  return at;
}

uint32_t PagedCodeStore::allocateStaticRefs(uint32_t count) {
  // Dividing the room left avoids overflow in 4 * count.
  if (count > (vspace::kAreaLimit - refsSize_) / 4) return 0;
  uint32_t at = vspace::kStaticRefs + refsSize_;
  refsSize_ += 4 * count;
  return at;
}

uint32_t PagedCodeStore::allocateClassStates(uint32_t count) {
  if (count > vspace::kAreaLimit) return 0;
  // Sets the size instead of adding to it: a later call returns the same base and its count
  // replaces the earlier one.
  statesSize_ = count;
  return vspace::kClassStates;
}

void PagedCodeStore::ensurePageCapacity(uint32_t n) {
  if (capacity() >= n) return;
  // The ring is unrolled into the doubled tables, oldest page first.
  std::vector<uint8_t*> pages(capacity() * 2, nullptr);
  std::vector<uint32_t> usage(capacity() * 2, 0);
  for (uint32_t k = 0; k < pagesUsed_; k++) {
    pages[k] = pages_[(ringOffset_ + k) & (capacity() - 1)];
    usage[k] = pageUsage_[(ringOffset_ + k) & (capacity() - 1)];
  }
  pages_.swap(pages);
  pageUsage_.swap(usage);
  ringOffset_ = 0;
}

void PagedCodeStore::addPage(uint8_t* page) {
  // Must come before the index is computed, since growing changes both the mask and ringOffset_.
  ensurePageCapacity(pagesUsed_ + 1);
  uint32_t index = (ringOffset_ + pagesUsed_) & (capacity() - 1);
  pages_[index] = page;
  pageUsage_[index] = 0;
  pagesUsed_++;
}

}  // namespace vylo
