/*
 * Turns handler entries given in bytecode pcs into records of code addresses while the code is
 * being written. reset sorts the pcs into events, and update consumes them with a cursor that
 * never goes back, opening and closing at most one record per entry at a time. An entry gets more
 * than one record when splitAt cuts its range.
 */
#include "compiler/translate/exception_ranges.h"

#include <algorithm>

namespace vylo {

void ExceptionRanges::reset(const std::vector<int32_t>& handlers) {
  entries_.clear();
  records_.clear();
  events_.clear();
  nextEvent_ = 0;
  for (size_t i = 0; i + 4 <= handlers.size(); i += 4) {
    int e = static_cast<int>(entries_.size());
    entries_.push_back({handlers[i], handlers[i + 1], handlers[i + 2], handlers[i + 3]});
    for (int k = 0; k < 3; k++) events_.push_back({handlers[i + k], e});
  }
  std::sort(events_.begin(), events_.end());
  // An entry whose handler starts at its end pc yields the same event twice; one visit is enough,
  // since update tests all three pcs.
  events_.erase(std::unique(events_.begin(), events_.end()), events_.end());
}

void ExceptionRanges::openRecord(int e, uint32_t address) {
  Entry& entry = entries_[e];
  entry.open = static_cast<int>(records_.size());
  records_.push_back({e, address, address});
  if (entry.lastRecord >= 0) {
    records_[entry.lastRecord].next = entry.open;
  } else {
    entry.firstRecord = entry.open;
  }
  entry.lastRecord = entry.open;
}

// Calls come with rising pcs; a pc never passed (inside an instruction)
// opens, closes and marks nothing.
bool ExceptionRanges::update(int pc, uint32_t address) {
  bool handler = false;
  while (nextEvent_ < events_.size() && events_[nextEvent_].pc < pc) nextEvent_++;
  for (; nextEvent_ < events_.size() && events_[nextEvent_].pc == pc; nextEvent_++) {
    int e = events_[nextEvent_].entry;
    Entry& entry = entries_[e];
    if (pc == entry.end && entry.open >= 0) {
      records_[entry.open].end = address;
      entry.open = -1;
    }
    if (pc == entry.start && entry.open < 0) openRecord(e, address);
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
    // A range open since 0x1000 and split at (0x1400, 0x2000) becomes a record from 0x1000 to
    // 0x1400 and an open one from 0x2000.
    records_[entry.open].end = oldBlockEnd;
    openRecord(static_cast<int>(e), newBlockStart);
  }
}

}  // namespace vylo
