/*
 * Reads the pending statics through a table of addresses, by default the one built from the
 * image's symbols. The getters share one template that picks the table anew on each call, so a
 * test's table takes effect at the next read. Nothing here writes the statics or clears them after
 * a read.
 */
#include "native/form/pending_statics.h"

#include <atomic>

#include "generated/rom_layout.h"

namespace vylo::form {

namespace {

template <typename T>
T* at(uint8_t* symbol) {
  return reinterpret_cast<T*>(symbol);
}

// Each image defines the statics' symbols at its own place in its static area.
const PendingStatics found{
    at<ObjectHeader*>(vylo_static_NativeLookAndFeel_pendingText),
    at<ObjectHeader*>(vylo_static_NativeLookAndFeel_pendingSelection),
    at<uint8_t>(vylo_static_NativeLookAndFeel_pendingHasDate),
    at<int32_t>(vylo_static_NativeLookAndFeel_pendingDateHigh),
    at<int32_t>(vylo_static_NativeLookAndFeel_pendingDateLow),
    at<int32_t>(vylo_static_NativeLookAndFeel_pendingPrefWidth),
    at<int32_t>(vylo_static_NativeLookAndFeel_pendingPrefHeight),
};
std::atomic<const PendingStatics*> testStorage{nullptr};

const PendingStatics* statics() {
  const PendingStatics* test = testStorage.load(std::memory_order_acquire);
  return test != nullptr ? test : &found;
}

template <typename T, typename Field>
T read(Field PendingStatics::*field) {
  // Fetched once, so the null check and the read use the same table even if a test switches it in
  // between.
  const PendingStatics* s = statics();
  if (s->*field == nullptr) return T{};
  return static_cast<T>(*(s->*field));
}

}  // namespace

// The release pairs with the acquire in statics(), so a reader sees the fields filled in before
// this call. Only the pointer is kept: the storage must outlive its use.
void usePendingStaticsForTests(const PendingStatics* storage) { testStorage.store(storage, std::memory_order_release); }

ObjectHeader* pendingText() { return read<ObjectHeader*>(&PendingStatics::text); }
ObjectHeader* pendingSelection() { return read<ObjectHeader*>(&PendingStatics::selection); }
bool pendingHasDate() { return read<uint8_t>(&PendingStatics::hasDate) != 0; }
int32_t pendingDateHigh() { return read<int32_t>(&PendingStatics::dateHigh); }
int32_t pendingDateLow() { return read<int32_t>(&PendingStatics::dateLow); }
int32_t pendingPrefWidth() { return read<int32_t>(&PendingStatics::prefWidth); }
int32_t pendingPrefHeight() { return read<int32_t>(&PendingStatics::prefHeight); }

}  // namespace vylo::form
