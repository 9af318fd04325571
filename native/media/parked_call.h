// A Java call parked by a native player until a platform thread lets it go
// (the asynchronous native protocol: the call answers pending, the thread
// sleeps, and repeats the call once woken).
#pragma once

#include "vm/async_call.h"

namespace vylo::media {

class ParkedCall {
 public:
  bool parked() const { return record_ != nullptr; }
  void park(AsyncCallRecord* record) {
    record->words[async_word::kState] = async_state::kWaiting;
    tag_ = Vylo_waitTag(record);
    record_ = record;
  }
  // Wakes the parked call, if any; the caller then forgets the record.
  void release() {
    AsyncCallRecord* record = record_;
    record_ = nullptr;
    if (record != nullptr) Vylo_completeTaggedWait(record, tag_);
  }

 private:
  AsyncCallRecord* record_ = nullptr;
  uint32_t tag_ = 0;
};

}  // namespace vylo::media
