// PageGroupReader: loads the page groups of a saved code image into page
// buffers of a page cache, replacing every relocation record by the real
// address it stands for (a branch record by the branch from the word's final
// address). Everything read is checked before it is used: a damaged body is
// refused with a message, never followed.
#pragma once

#include <string>
#include <vector>

#include "compiler/codestore/code_page_cache.h"
#include "compiler/codestore/virtual_space.h"

namespace vylo {

class PageGroupReader {
 public:
  // pageCount pages are claimed from cache by load().
  PageGroupReader(CodePageCache& cache, uint32_t pageCount) : cache_(cache), pageCount_(pageCount) {}

  // The image's id table: idAddresses[i] is the virtual address of id i
  // (index 0 unused, 0 for an id never bound); load() maps them to real ones.
  void bindIds(const std::vector<uint32_t>& idAddresses);
  // Real bases of the static areas (index: refs 0, data 1, VM static area 2,
  // class states 3) and their sizes.
  void setArea(int area, uint32_t base, uint32_t size);

  // False with error() set when the cache refuses or the body is damaged.
  bool load(const uint8_t* body, size_t length);
  const std::string& error() const { return error_; }

  // ImageStore operations.
  uint32_t realAddress(VirtualAddress address) const;
  uint32_t addressOfId(uint32_t id) const { return id < ids_.size() ? ids_[id] : 0; }
  // Binds id to an object outside the pages (a long String's loaded copy);
  // takes the place of its entry in the id table.
  void defineId(uint32_t id, uint32_t realAddress);

 private:
  struct Chain {
    uint32_t key, head;
  };
  enum Section { kCode, kId, kAbsolute, kArea, kSections };

  bool fail(const std::string& why);
  bool readWord(uint32_t* word);
  bool readSections(uint32_t length);
  bool readPage(uint32_t page);
  // Patches the records of one chain inside the current page; the result is
  // the chain's continuation past the page (0 when it ended).
  bool applyChain(Section section, const Chain& chain, uint32_t pageStart, uint32_t used, uint32_t* next);
  bool valueOf(Section section, uint32_t key, uint32_t record, uint32_t* value) const;

  CodePageCache& cache_;
  uint32_t pageCount_;
  std::vector<uint8_t*> pages_;
  std::vector<uint32_t> ids_{0};         // real
  std::vector<uint32_t> virtualIds_{0};  // from the id table, until load()
  uint32_t areaBase_[4] = {}, areaSize_[4] = {};
  std::vector<Chain> chains_[kSections];
  uint8_t scratch_[vspace::kPageSize];
  const uint8_t* in_ = nullptr;
  size_t left_ = 0;
  std::string error_;
};

}  // namespace vylo
