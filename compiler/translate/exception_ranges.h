// ExceptionRanges: the exception table of the method being translated.
// Handler entries (start pc, end pc, handler pc, catch-type index) become code
// range records as the code is written, and after the epilogue one table of
// 16-byte records {start, end, handler, catch class} ended by a 0 word. A catch
// class of 0 (a finally handler) matches every exception. A table longer than
// a part goes in parts, each but the last ended by a link {1, next part}:
// every part fits a code page, which a saved code image can hold.
#pragma once

#include <cstdint>
#include <vector>

#include "compiler/codestore/code_store.h"

namespace vylo {

class ExceptionRanges {
 public:
  static constexpr int kRecordBytes = 16;

  // handlers: 4 words per entry (a spare word may follow).
  void reset(const std::vector<int32_t>& handlers);
  bool empty() const { return entries_.empty(); }
  // At the start of the instruction at pc, whose code begins at address.
  // True when pc starts a handler.
  bool update(int pc, uint32_t address);
  // After the last instruction: ranges open to the end close here.
  void finish(int codeLength, uint32_t address);
  // Splits the open ranges at a code-block boundary.
  void splitAt(uint32_t oldBlockEnd, uint32_t newBlockStart);

  static constexpr uint32_t kPartRecords = 500;  // 8,008 bytes with its link
  static constexpr uint32_t kLinkBytes = 8;
  static constexpr uint32_t kLinkStart = 1;

  uint32_t recordCount() const { return static_cast<uint32_t>(records_.size()); }
  // Writes `count` records from the first-th, in table order, at `at`;
  // catchClass(i) gives the class word of entry i. The caller ends the part.
  template <typename CatchClass>
  bool write(CodeStore& store, uint32_t at, uint32_t first, uint32_t count, CatchClass catchClass) const {
    uint32_t n = 0;
    for (size_t e = 0; e < entries_.size(); e++) {
      for (int i = entries_[e].firstRecord; i >= 0; i = records_[i].next, n++) {
        if (n < first || n - first >= count) continue;
        const Record& r = records_[i];
        if (entries_[e].handlerAddress == 0) return false;  // the handler is no instruction
        // Code addresses as literals: the ROM names them relative to its label.
        for (uint32_t k = 0; k < 3; k++) {
          uint32_t address = k == 0 ? r.start : k == 1 ? r.end : entries_[e].handlerAddress;
          if (!store.storeLiteral(at + 4 * k, {LiteralKind::CodeAddress, Operand::of(address)})) return false;
        }
        if (!store.storeLiteral(at + 12, catchClass(static_cast<int>(e)))) return false;
        at += kRecordBytes;
      }
    }
    return true;
  }
  int catchTypeIndex(int entry) const { return entries_[entry].catchType; }

 private:
  struct Entry {
    int start, end, handler, catchType;
    uint32_t handlerAddress = 0;
    int open = -1;         // index of the open record
    int firstRecord = -1;  // the entry's records, oldest first, linked by next
    int lastRecord = -1;
  };
  struct Record {
    int entry;
    uint32_t start, end;
    int next = -1;
  };
  // (pc, entry) of every start, end and handler pc, sorted: an instruction
  // visits only the entries that name its pc, so 1,000 handlers over 60 KB
  // of code cost their count, not their count per instruction.
  struct Event {
    int pc, entry;
    bool operator<(const Event& o) const { return pc != o.pc ? pc < o.pc : entry < o.entry; }
    bool operator==(const Event& o) const { return pc == o.pc && entry == o.entry; }
  };
  void openRecord(int entry, uint32_t address);

  std::vector<Entry> entries_;
  std::vector<Record> records_;
  std::vector<Event> events_;
  size_t nextEvent_ = 0;
};

}  // namespace vylo
