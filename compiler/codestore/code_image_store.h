// CodeImageStore: the base of the stores that write code out to be loaded
// elsewhere. Code goes into a window of 8 pages at virtual addresses; every
// word that is to hold an address holds a relocation record instead, chained
// per target granule (code, image id, absolute target, static area region).
// When allocation passes the window, the pending calls below its fifth page
// are resolved and its first four pages are written out (flushPages), and the
// window slides on by four. Code never crosses a page boundary.
//
// Kernel entries and variables and ROM code are at the same addresses in
// every process of one build (the image's build words say which), so words
// naming them are absolute records: the address itself, re-encoded for the
// word's final place when it is a branch.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "compiler/codestore/paged_code_store.h"
#include "compiler/codestore/plain_code_store.h"

namespace vylo {

class CodeImageStore : public PagedCodeStore {
 public:
  static constexpr uint32_t kWindowPages = 8;
  static constexpr uint32_t kFlushPages = 4;

  CodeImageStore();

  uint32_t allocate(const void* owner, uint32_t size, uint32_t minSize) override;
  // Exactly size bytes committed at once; 0 when more than a page.
  uint32_t allocateExact(const void* owner, uint32_t size);
  uint32_t limit() const override { return openEnd_; }
  void setUsage(const void* owner, uint32_t end) override;
  void finish() override {}

  void storeInt(uint32_t at, uint32_t value) override;
  uint32_t readInt(uint32_t at) const override;
  bool storeLiteral(uint32_t at, const Literal& literal) override;
  void storeBranch(uint32_t at, uint32_t instruction) override;
  FarBranch storeFarBranch(uint32_t at, uint32_t instruction, const Operand& target) override;
  bool isImageStore() const override { return true; }

  // The word at `at` is to receive the address of id (a new one when 0).
  uint32_t referenceId(uint32_t at, uint32_t id);
  // A B/BL at `at` to the code of id (a new one when 0).
  uint32_t branchToId(uint32_t at, uint32_t instruction, uint32_t id);
  // The word at `at` is an address the same in every process of this build.
  void storeAbsolute(uint32_t at, uint32_t address) { addAbsoluteRelocation(at, address, 0); }

  // Where kernel entries, variables and ROM symbols are; without them such
  // operands are refused.
  void setSymbols(const KernelSymbols* symbols) { symbols_ = symbols; }

  // Resolves the pending calls that lie below an address before the pages
  // there are written out (the class definer's resolveAll).
  void setResolver(std::function<void(uint32_t below)> resolver) { resolver_ = std::move(resolver); }

  // Links the records of window pages 0 .. n-1 of the chain in page order
  // into sortedHead(); returns the chain of the other records.
  uint32_t splitByPage(uint32_t head, uint32_t n);
  uint32_t sortedHead() const { return sortedHead_; }

  // Chain heads (0 for none), for the writer and for tests.
  uint32_t codeChain(uint32_t target) const { return at(codeChains_, (target - vspace::kPageBase) >> 9); }
  uint32_t idChain(uint32_t id) const { return at(idChains_, id >> 9); }
  uint32_t absoluteChain(uint32_t target) const;
  uint32_t regionChain(uint32_t value) const;
  uint32_t firstPage() const { return basePage_; }
  // The first failure met (a failed flush, a word outside the window), or null.
  const char* failure() const { return failure_.empty() ? nullptr : failure_.c_str(); }

 protected:
  // Writes out window pages 0 .. count-1; false with a message when it fails.
  virtual bool flushPages(uint32_t count, std::string* error) = 0;
  // The buffer and the bytes used of window page k.
  const uint8_t* windowPage(uint32_t k) const { return pages_[(ringOffset_ + k) & (kWindowPages - 1)]; }
  uint32_t windowUsage(uint32_t k) const { return pageUsage_[(ringOffset_ + k) & (kWindowPages - 1)]; }
  // Moves the records of window pages 0 .. n-1 out of every chain and
  // appends them to block as four sections (code, id, absolute, area): a
  // count, then (key, head) of each page-ordered chain, big-endian.
  void takeWindowSections(uint32_t n, std::vector<uint8_t>* block);
  // The address after the last byte handed out.
  uint32_t imageEnd() const { return openStart_; }
  void fail(const std::string& why) {
    if (failure_.empty()) failure_ = why;
  }

 private:
  static uint32_t at(const std::vector<uint32_t>& table, uint32_t index) {
    return index < table.size() ? table[index] : 0;
  }
  static uint32_t& slot(std::vector<uint32_t>& table, uint32_t index);
  static uint32_t& keyed(std::vector<uint32_t>& keys, std::vector<uint32_t>& chains, uint32_t key);
  uint32_t* wordAt(uint32_t at) const;
  bool flushWindow();
  void discardOpenRange();
  void addCodeRelocation(uint32_t at, uint32_t target, uint32_t bits);
  void addAbsoluteRelocation(uint32_t at, uint32_t target, uint32_t bits);
  void addRegionRelocation(uint32_t at, uint32_t value);
  // The address of a kernel or ROM operand; false for others and unknown ones.
  bool absoluteOf(const Operand& operand, uint32_t* address) const;

  std::vector<uint8_t> window_;
  std::vector<uint32_t> codeChains_, idChains_;
  std::vector<uint32_t> absoluteBases_, absoluteChains_;
  std::vector<uint32_t> regionKeys_, regionChains_;
  uint32_t sortedHead_ = 0;
  std::function<void(uint32_t)> resolver_;
  const KernelSymbols* symbols_ = nullptr;
  std::string failure_;
};

}  // namespace vylo
