// CodeSpace: the in-memory paged store. Code is placed at virtual addresses in
// 8192-byte pages (requests over a page get a large block below 0x40000000),
// but every word is written into the page buffer already in its final form:
// branches are re-encoded for the buffers' real addresses, code and static
// area addresses are stored as the real addresses they map to. Only words
// naming an image id wait, chained through the words themselves, until
// finish() binds them. The buffers belong to the space's page cache, which
// outlives the space when the code stays loaded. A recording space also
// remembers what every address word names, so that its finished pages can
// become a saved code image (image_code.h).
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
  // Recording: every word that holds an address is remembered with what
  // it names, so the finished pages can be written out as a saved image.
  // A recording space compiles as an image store (exact static addresses,
  // initialisation calls kept).
  struct Fixup {
    enum Kind : uint8_t { CodeWord, CodeBranch, FarBranch, Object, Data, Code };
    uint32_t at;      // virtual
    uint32_t target;  // virtual for CodeWord/CodeBranch, else real
    Kind kind;
    uint8_t branchKind;  // branches: condition * 2 + link
  };
  void setRecording(bool on) { recording_ = on; }
  bool isImageStore() const override { return recording_; }
  // The fixups still valid, in address order; empty with *why set when the
  // run wrote something an image cannot express.
  std::vector<Fixup> fixups(const char** why) const;
  uint32_t pageCount() const { return pagesUsed_; }
  uint32_t pageUsed(uint32_t k) const { return pageUsage_[pageIndex(vspace::kPageBase + k * vspace::kPageSize)]; }
  const uint8_t* pageBytes(uint32_t k) const { return pages_[pageIndex(vspace::kPageBase + k * vspace::kPageSize)]; }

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
  void record(uint32_t at, uint32_t target, Fixup::Kind kind, uint32_t branchKind = 0);
  void forget(uint32_t at);
  bool isOwnCode(uint32_t value) const;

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
  bool recording_ = false;
  const char* unsavable_ = nullptr;
  std::vector<Fixup> fixups_;
  std::vector<uint32_t> marks_;  // per code word of the pages: a fixup is valid there
};

}  // namespace vylo
