#include "compiler/translate/exception_ranges.h"

namespace vylo {

void ExceptionRanges::reset(const std::vector<int32_t>& handlers) {
  entries_.clear();
  records_.clear();
  for (size_t i = 0; i + 4 <= handlers.size(); i += 4) {
    entries_.push_back({handlers[i], handlers[i + 1], handlers[i + 2], handlers[i + 3]});
  }
}

bool ExceptionRanges::update(int pc, uint32_t address) {
  bool handler = false;
  for (size_t e = 0; e < entries_.size(); e++) {
    Entry& entry = entries_[e];
    if (pc == entry.end && entry.open >= 0) {
      records_[entry.open].end = address;
      entry.open = -1;
    }
    if (pc == entry.start && entry.open < 0) {
      entry.open = static_cast<int>(records_.size());
      records_.push_back({static_cast<int>(e), address, address});
    }
    if (pc == entry.handler) {
      entry.handlerAddress = address;
      handler = true;
    }
  }
  return handler;
}

void ExceptionRanges::finish(int codeLength, uint32_t address) { update(codeLength, address); }

void ExceptionRanges::splitAt(uint32_t oldBlockEnd, uint32_t newBlockStart) {
  for (size_t e = 0; e < entries_.size(); e++) {
    Entry& entry = entries_[e];
    if (entry.open < 0) continue;
    records_[entry.open].end = oldBlockEnd;
    entry.open = static_cast<int>(records_.size());
    records_.push_back({static_cast<int>(e), newBlockStart, newBlockStart});
  }
}

}  // namespace vylo
