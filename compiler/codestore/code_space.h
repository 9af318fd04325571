// CodeSpace: the in-memory paged store. Code is placed at virtual addresses in
// 8192-byte pages (requests over a page get a large block below 0x40000000),
// but every word is written into the page buffer already in its final form:
// branches are re-encoded for the buffers' real addresses, code and static
// area addresses are stored as the real addresses they map to. Only words
// naming an image id wait, chained through the words themselves, until
// finish() binds them. The buffers belong to the space's page cache, which
// outlives the space when the code stays loaded.
#pragma once

#include <memory>
#include <vector>

#include "compiler/codestore/code_page_cache.h"
#include "compiler/codestore/paged_code_store.h"
#include "compiler/codestore/plain_code_store.h"

namespace vylo {

class CodeSpace final : public PagedCodeStore {
 public:
  static constexpr uint32_t kInitialPages = 32;
  // Stops the machine; the kernel installs VM.fatalError.
  using FatalHandler = void (*)(const char* message);
  static void setFatalHandler(FatalHandler handler);

  explicit CodeSpace(const KernelSymbols& symbols);

  uint32_t allocate(const void* owner, uint32_t size, uint32_t minSize) override;
  uint32_t limit() const override { return openEnd_; }
  void setUsage(const void* owner, uint32_t end) override;
  void finish() override;

  void storeInt(uint32_t at, uint32_t value) override;
  uint32_t readInt(uint32_t at) const override;
  bool storeLiteral(uint32_t at, const Literal& literal) override;
  void storeBranch(uint32_t at, uint32_t instruction) override;
  FarBranch storeFarBranch(uint32_t at, uint32_t instruction, const Operand& target) override;
  uint32_t runtimeAddress(uint32_t at) const override {
    return reinterpret_cast<uint32_t>(realAddress({at}));
  }
  uint32_t storeAddressOf(uint32_t runtime) const override;

  // The word at `at` is to receive the real address bound to id (a new id
  // when 0) when the space is finished; returns the id.
  uint32_t referenceId(uint32_t at, uint32_t id);
  // Where the static areas really are (their arrays belong to the caller).
  void setAreas(uint8_t* refs, uint8_t* data, uint8_t* states);

  // The real address of a virtual code or static area address; null when
  // nothing is placed there.
  uint8_t* realAddress(VirtualAddress address) const;
  // The first failure met while writing (a branch beyond reach, a word
  // outside every page), or null.
  const char* failure() const { return failure_; }
  // True once the page cache refused a page or a block.
  bool refused() const { return refused_; }

  CodePageCache& pageCache() { return *pageCache_; }
  // Shared with whoever keeps the code loaded: the pages stay while either holds them.
  std::shared_ptr<CodePageCache> sharedPageCache() const { return pageCache_; }

 private:
  struct Large {
    uint8_t* address;
    uint32_t size;
  };
  uint32_t* wordAt(uint32_t at) const;
  uint32_t realValue(uint32_t value) const;  // a code or area address as real, others unchanged
  uint32_t dataValue(uint32_t value) const;  // an area address as real, others unchanged
  void fail(const char* why) {
    if (failure_ == nullptr) failure_ = why;
  }
  void resolvePending();

  const KernelSymbols& symbols_;
  std::shared_ptr<CodePageCache> pageCache_;
  std::vector<Large> large_;
  uint32_t largeTotal_ = 0;
  bool largeOpen_ = false;
  uint8_t* refsArea_ = nullptr;
  uint8_t* dataArea_ = nullptr;
  uint8_t* statesArea_ = nullptr;
  std::vector<uint32_t> pendingChains_;  // head per id
  const char* failure_ = nullptr;
  bool refused_ = false;
};

}  // namespace vylo
