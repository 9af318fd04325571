/*
 * Turns the byte stream of page groups into runnable pages at real addresses. bindIds, setArea and
 * defineId supply the targets first; load then claims the pages, converts the ids and walks the
 * groups. For each group readSections fills chains_, and readPage patches one page at a time in
 * scratch_ through applyChain and valueOf. A chain may run over several pages of its group, so its
 * head in chains_ is moved forward from page to page. in_ and left_ are the shared read position.
 */
#include "compiler/codestore/page_group_reader.h"

#include <cstring>

#include "compiler/codestore/code_arena.h"
#include "compiler/codestore/paged_code_store.h"
#include "compiler/codestore/relocation_chains.h"

namespace vylo {

bool PageGroupReader::fail(const std::string& why) {
  // Keeps the first message, which is nearest the cause; the result is false so that callers can
  // return it directly.
  if (error_.empty()) error_ = why;
  return false;
}

uint32_t PageGroupReader::realAddress(VirtualAddress address) const {
  uint32_t v = address.value;
  // 0 stands for "not in the pages". Before load has claimed pages the table is empty, so every
  // address gives 0. Afterwards 0x40002010 gives byte 0x10 of the second page.
  if (v < vspace::kPageBase || vspace::isArea(v)) return 0;
  uint32_t page = (v - vspace::kPageBase) >> vspace::kPageShift;
  if (page >= pages_.size()) return 0;
  return reinterpret_cast<uint32_t>(pages_[page]) + (v & (vspace::kPageSize - 1));
}

void PageGroupReader::bindIds(const std::vector<uint32_t>& idAddresses) {
  virtualIds_ = idAddresses;
  if (virtualIds_.empty()) virtualIds_.push_back(0);
  virtualIds_[0] = 0;
  // ids_ must be at least as long as virtualIds_, because load writes ids_[i] for the indexes of
  // the latter.
  if (ids_.size() < virtualIds_.size()) ids_.resize(virtualIds_.size(), 0);
}

void PageGroupReader::defineId(uint32_t id, uint32_t realAddress) {
  if (id >= ids_.size()) ids_.resize(id + 1, 0);
  ids_[id] = realAddress;
  // Clearing the virtual entry keeps load from replacing this address. A later bindIds would bring
  // the entry back, so defineId has to follow it.
  if (id < virtualIds_.size()) virtualIds_[id] = 0;
}

void PageGroupReader::setArea(int area, uint32_t base, uint32_t size) {
  areaBase_[area & 3] = base;
  areaSize_[area & 3] = size;
}

bool PageGroupReader::readWord(uint32_t* word) {
  if (left_ < 4) return fail("page groups cut short");
  *word = static_cast<uint32_t>(in_[0]) << 24 | static_cast<uint32_t>(in_[1]) << 16 |
          static_cast<uint32_t>(in_[2]) << 8 | in_[3];
  in_ += 4;
  left_ -= 4;
  return true;
}

bool PageGroupReader::load(const uint8_t* body, size_t length) {
  if (pageCount_ > static_cast<uint32_t>(CodePageCache::kMaxInUse)) return fail("too many pages");
  pages_.assign(pageCount_, nullptr);
  if (pageCount_ > 0 && !cache_.allocatePages(static_cast<int>(pageCount_), pages_.data(), vspace::kPageSize)) {
    pages_.clear();
    return fail("no pages for the image");
  }
  // Ids name virtual addresses until the pages are there.
  for (size_t i = 1; i < virtualIds_.size(); i++) {
    if (virtualIds_[i] == 0) continue;
    uint32_t real = realAddress({virtualIds_[i]});
    if (real == 0) return fail("id " + std::to_string(i) + " bound outside the pages");
    ids_[i] = real;
  }
  in_ = body;
  left_ = length;
  uint32_t page = 0;
  while (page < pageCount_) {
    uint32_t blockLength, count;
    if (!readWord(&blockLength) || !readSections(blockLength) || !readWord(&count)) return false;
    // The limit against pageCount_ - page keeps readPage from indexing past pages_.
    if (count == 0 || count > 8 || count > pageCount_ - page) return fail("bad page count in a group");
    for (uint32_t k = 0; k < count; k++, page++) {
      if (!readPage(page)) return false;
    }
    // Chain heads are replaced by the next group's sections, so a chain that has not ended by now
    // would leave records unpatched.
    for (const auto& section : chains_) {
      for (const Chain& chain : section) {
        if (chain.head != 0) return fail("a chain runs past its group");
      }
    }
  }
  if (left_ != 0) return fail("bytes after the last group");
  for (uint8_t* p : pages_) CodeArena::flush(p, p + vspace::kPageSize);
  return true;
}

bool PageGroupReader::readSections(uint32_t length) {
  if (length > left_) return fail("relocation block cut short");
  // left_ counts down, so the block is finished when it reaches end: with 100 bytes left and a
  // length of 32, end is 68. Four empty sections still take 16 bytes, one count each.
  size_t end = left_ - length;
  for (auto& section : chains_) {
    section.clear();
    uint32_t count;
    if (!readWord(&count)) return false;
    if (count > (left_ - end) / 8) return fail("relocation section longer than its block");
    for (uint32_t i = 0; i < count; i++) {
      Chain chain;
      if (!readWord(&chain.key) || !readWord(&chain.head)) return false;
      section.push_back(chain);
    }
  }
  if (left_ != end) return fail("relocation block length does not match its sections");
  return true;
}

bool PageGroupReader::readPage(uint32_t page) {
  uint32_t used;
  if (!readWord(&used)) return false;
  if (used > vspace::kPageSize) return fail("page longer than 8192 bytes");
  if (used > left_) return fail("page cut short");
  std::memcpy(scratch_, in_, used);
  // Only the used bytes are stored in the body; the rest of the page is defined as zero.
  std::memset(scratch_ + used, 0, vspace::kPageSize - used);
  in_ += used;
  left_ -= used;
  uint32_t start = vspace::kPageBase + page * vspace::kPageSize;
  for (int s = kCode; s < kSections; s++) {
    for (Chain& chain : chains_[s]) {
      // A chain that starts on a later page waits. A head in this page's unused tail is skipped
      // too, then refused by the next page or by the check at the group's end.
      if (chain.head == 0 || chain.head >= start + used) continue;
      if (!applyChain(static_cast<Section>(s), chain, start, used, &chain.head)) return false;
    }
  }
  std::memcpy(pages_[page], scratch_, vspace::kPageSize);
  return true;
}

bool PageGroupReader::valueOf(Section section, uint32_t key, uint32_t record, uint32_t* value) const {
  switch (section) {
    case kCode: {
      if (key > 0x1fffff) return false;
      // The key counts 512-byte blocks and the record's low 9 bits give the byte: key 3 with 0x10
      // is 0x40000610. The key limit keeps the sum below 0x80000000.
      uint32_t v = vspace::kPageBase + 512 * key + (record & 0x1ff);
      *value = realAddress({v});
      return *value != 0;
    }
    case kId: {
      // Same split as for code: key 2 with low bits 5 is id 1029.
      uint32_t id = 512 * key + (record & 0x1ff);
      if (key > 0x7fffff || id == 0 || id >= ids_.size()) return false;
      *value = ids_[id];  // 0 for an id never bound
      return true;
    }
    case kAbsolute:
      if ((key & 0x1ff) != 0) return false;
      *value = key + (record & 0x1ff);
      return true;
    case kArea: {
      if (!vspace::isArea(key) || (key & 0x7fff) != 0) return false;
      int area = vspace::areaOf(key);
      // Area records use 15 offset bits instead of 9, so their keys must be multiples of 32768.
      uint32_t offset = (key & (vspace::kAreaLimit - 1)) + (record & 0x7fff);
      if (area != 2 && offset >= areaSize_[area]) return false;
      *value = areaBase_[area] + offset;
      return true;
    }
    default:
      return false;
  }
}

bool PageGroupReader::applyChain(Section section, const Chain& chain, uint32_t pageStart, uint32_t used,
                                 uint32_t* next) {
  // next points at the head of this same chain, so the head is read first and written only on
  // return.
  uint32_t at = chain.head;
  // A page holds at most 2048 records: more means the chain loops.
  for (int records = 0;; records++) {
    if (records == vspace::kPageSize / 4) return fail("relocation chain loops");
    if (at < pageStart || at + 4 > pageStart + used || (at & 3) != 0) {
      return fail("relocation record outside its page");
    }
    uint32_t offset = at - pageStart;
    uint32_t record;
    std::memcpy(&record, scratch_ + offset, 4);
    uint32_t value;
    if (!valueOf(section, chain.key, record, &value)) return fail("relocation target outside its tables");
    uint32_t word = value;
    // In an area record, bits 10 to 14 belong to the offset, not to a branch kind. An unbound id
    // has value 0 and leaves a zero word instead of a branch.
    if (section != kArea && (record & reloc::kBranch) != 0 && value != 0) {
      // The distance must be taken from the word's final place in the page, not from its place in
      // scratch_.
      uint32_t realAt = reinterpret_cast<uint32_t>(pages_[(pageStart - vspace::kPageBase) >> vspace::kPageShift]) + offset;
      if (!PagedCodeStore::encodeBranch(realAt, value, (record >> 10) & 0x1f, &word)) {
        return fail(PagedCodeStore::kBranchTooFar);
      }
    }
    std::memcpy(scratch_ + offset, &word, 4);
    // The link is taken from the saved record, since the word in scratch_ has just been
    // overwritten.
    uint32_t following = reloc::next(at, record);
    if (following == 0 || following >= pageStart + vspace::kPageSize) {
      *next = following;
      return true;
    }
    at = following;
  }
}

}  // namespace vylo
