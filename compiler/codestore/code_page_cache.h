// CodePageCache: owner of the page buffers that hold in-memory and loaded code.
// Buffers come from the code arena and are recorded in tables shared by every
// cache, so that 8192-byte pages given back by one suite's code are handed to
// the next one instead of taking more of the arena. At most 512 buffers are in
// use at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "classes/suite_code_pages.h"

namespace vylo {

class CodePageCache final : public SuiteCodePages {
 public:
  static constexpr int kMaxInUse = 512;
  static constexpr uint32_t kPageSize = 8192;

  CodePageCache();
  ~CodePageCache() override { release(); }
  CodePageCache(const CodePageCache&) = delete;
  CodePageCache& operator=(const CodePageCache&) = delete;

  // Claims n buffers of size bytes; out[k] receives each one's address.
  // False, with nothing claimed, when more than 512 would be in use.
  bool allocatePages(int n, uint8_t** out, uint32_t size);
  // One buffer of size bytes; null when refused.
  uint8_t* allocateBlock(uint32_t size);
  // Gives back every buffer of this cache. Pages are kept for reuse and
  // gathered at the front of the tables; other sizes are dropped.
  void release() override;

  int id() const { return id_; }
  static int inUse() { return inUse_; }

 private:
  struct Entry {
    uint8_t* buffer;
    uint32_t size;
    int owner;  // 0: free
  };
  static uint8_t* newBuffer(uint32_t size);

  int id_;
  static int nextId_;
  static int inUse_;
  static std::vector<Entry> entries_;
};

}  // namespace vylo
