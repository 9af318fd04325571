#include "compiler/codestore/code_page_cache.h"

#include "compiler/codestore/code_arena.h"

namespace vylo {

int CodePageCache::nextId_ = 1;
int CodePageCache::inUse_ = 0;
std::vector<CodePageCache::Entry> CodePageCache::entries_(32, Entry{nullptr, 0, 0});

CodePageCache::CodePageCache() : id_(nextId_++) {}

uint8_t* CodePageCache::newBuffer(uint32_t size) { return CodeArena::allocate(size); }

bool CodePageCache::allocatePages(int n, uint8_t** out, uint32_t size) {
  if (n <= 0 || inUse_ + n > kMaxInUse) return false;
  while (entries_.size() < static_cast<size_t>(inUse_ + n)) entries_.resize(entries_.size() * 2, Entry{nullptr, 0, 0});
  // Buffers are taken before any entry is marked, so a full arena changes nothing.
  std::vector<size_t> claimed;
  std::vector<uint8_t*> fresh;
  for (size_t i = 0; i < entries_.size() && static_cast<int>(claimed.size()) < n; i++) {
    Entry& e = entries_[i];
    if (e.owner != 0) continue;
    if (e.buffer != nullptr && e.size == size) {
      claimed.push_back(i);
      fresh.push_back(nullptr);
      continue;
    }
    if (e.buffer != nullptr) {
      // A buffer of another size stays; the new one goes to a later empty
      // entry, or replaces this one when there is none.
      bool later = false;
      for (size_t j = i + 1; j < entries_.size() && !later; j++) later = entries_[j].buffer == nullptr;
      if (later) continue;
    }
    uint8_t* buffer = newBuffer(size);
    if (buffer == nullptr) return false;
    claimed.push_back(i);
    fresh.push_back(buffer);
  }
  if (static_cast<int>(claimed.size()) < n) return false;
  for (int k = 0; k < n; k++) {
    Entry& e = entries_[claimed[k]];
    if (fresh[k] != nullptr) e = Entry{fresh[k], size, 0};
    e.owner = id_;
    out[k] = e.buffer;
  }
  inUse_ += n;
  return true;
}

uint8_t* CodePageCache::allocateBlock(uint32_t size) {
  uint8_t* block = nullptr;
  return allocatePages(1, &block, size) ? block : nullptr;
}

void CodePageCache::release() {
  for (Entry& e : entries_) {
    if (e.owner != id_) continue;
    e.owner = 0;
    inUse_--;
    if (e.size != kPageSize) e = Entry{nullptr, 0, 0};
  }
  // Free pages move down into the first empty entries.
  size_t empty = 0;
  for (size_t i = 0; i < entries_.size(); i++) {
    Entry& e = entries_[i];
    if (e.owner != 0 || e.buffer == nullptr) continue;
    while (empty < i && entries_[empty].buffer != nullptr) empty++;
    if (empty >= i) continue;
    entries_[empty] = e;
    e = Entry{nullptr, 0, 0};
  }
}

}  // namespace vylo
