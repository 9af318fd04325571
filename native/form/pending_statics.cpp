#include "native/form/pending_statics.h"

#include <atomic>

#include "vm/kni.h"
#include "vm/upcalls.h"

namespace vylo::form {

namespace {

constexpr char kLookAndFeel[] = "com.vylo.midp.lcdui.NativeLookAndFeel";

// Written on the VM thread, read on the UI thread during the send that follows.
std::atomic<const PendingStatics*> current{nullptr};
PendingStatics found;
std::atomic<const PendingStatics*> testStorage{nullptr};

template <typename T>
T* staticAddress(const ClassDescriptor* cls, const char* name, const char* signature) {
  const int32_t address = cls == nullptr ? 0 : KNI::getFieldID(cls, name, signature, true);
  return reinterpret_cast<T*>(static_cast<uintptr_t>(static_cast<uint32_t>(address)));
}

const PendingStatics* statics() {
  const PendingStatics* test = testStorage.load(std::memory_order_acquire);
  return test != nullptr ? test : current.load(std::memory_order_acquire);
}

template <typename T, typename Field>
T read(Field PendingStatics::*field) {
  const PendingStatics* s = statics();
  if (s == nullptr || s->*field == nullptr) return T{};
  return static_cast<T>(*(s->*field));
}

}  // namespace

void resolvePendingStatics() {
  if (current.load(std::memory_order_acquire) != nullptr) return;
  const ClassDescriptor* cls = Upcall::findLinkedClass(kLookAndFeel);
  if (cls == nullptr) return;
  found.text = staticAddress<ObjectHeader*>(cls, "pendingText", "Ljava/lang/String;");
  found.selection = staticAddress<ObjectHeader*>(cls, "pendingSelection", "[Z");
  found.hasDate = staticAddress<uint8_t>(cls, "pendingHasDate", "Z");
  found.dateHigh = staticAddress<int32_t>(cls, "pendingDateHigh", "I");
  found.dateLow = staticAddress<int32_t>(cls, "pendingDateLow", "I");
  found.prefWidth = staticAddress<int32_t>(cls, "pendingPrefWidth", "I");
  found.prefHeight = staticAddress<int32_t>(cls, "pendingPrefHeight", "I");
  current.store(&found, std::memory_order_release);
}

void usePendingStaticsForTests(const PendingStatics* storage) { testStorage.store(storage, std::memory_order_release); }

ObjectHeader* pendingText() { return read<ObjectHeader*>(&PendingStatics::text); }
ObjectHeader* pendingSelection() { return read<ObjectHeader*>(&PendingStatics::selection); }
bool pendingHasDate() { return read<uint8_t>(&PendingStatics::hasDate) != 0; }
int32_t pendingDateHigh() { return read<int32_t>(&PendingStatics::dateHigh); }
int32_t pendingDateLow() { return read<int32_t>(&PendingStatics::dateLow); }
int32_t pendingPrefWidth() { return read<int32_t>(&PendingStatics::prefWidth); }
int32_t pendingPrefHeight() { return read<int32_t>(&PendingStatics::prefHeight); }

}  // namespace vylo::form
