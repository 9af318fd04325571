/*
 * Keeps the process's one soft-key table and the mutex that guards it. The layout call must come
 * first, because the size it sets bounds the index the entry call accepts. Each call locks for
 * itself, so between them a reader can meet a new layout with old entries.
 */
#include "native/form/softkey_placement.h"

#include "native/form/module_text.h"
#include "native/form/native_form.h"

namespace vylo::form {

// Takes no lock itself. The lowest index wins among duplicates, and entries at or past size are
// ignored.
int32_t SoftkeyTable::matchingEntry(const std::u16string& label, int32_t priority) const {
  for (int32_t i = 0; i < size; i++) {
    if (entries[i].priority == priority && entries[i].label == label) return i;
  }
  return -1;
}

SoftkeyTable& softkeyTable() {
  static SoftkeyTable table;
  return table;
}

std::mutex& softkeyTableLock() {
  static std::mutex lock;
  return lock;
}

void resetSoftkeyTableForTests() {
  std::lock_guard<std::mutex> hold(softkeyTableLock());
  SoftkeyTable& t = softkeyTable();
  t.size = t.count1 = t.count2 = 0;
  t.active = false;
  t.leftIndex = -1;
  for (SoftkeyPlacement& e : t.entries) e = SoftkeyPlacement{};
}

}  // namespace vylo::form

using vylo::form::kSoftkeyEntries;

// A layout the table cannot hold is refused and the old one kept.
int32_t NativeForm_setSoftkeyLayout(int32_t size, int32_t count1, int32_t count2) {
  // Subtracting avoids the overflow count1 + count2 could have. With size 5 and counts 3 and 3, 3
  // > 2 refuses.
  if (size < 0 || size > kSoftkeyEntries || count1 < 0 || count2 < 0 || count1 > size - count2) return 0;
  std::lock_guard<std::mutex> hold(vylo::form::softkeyTableLock());
  vylo::form::SoftkeyTable& t = vylo::form::softkeyTable();
  t.size = size;
  t.count1 = count1;
  t.count2 = count2;
  return size;
}

// label: a wide string, or below 0x10000 the number of a module text.
int32_t NativeForm_setSoftkeyEntry(int32_t index, const char16_t* label, int32_t priority, int32_t menuKind,
                                   int32_t separatorAfter) {
  std::u16string text;
  if (reinterpret_cast<uintptr_t>(label) < 0x10000) {
    text = vylo::form::moduleText(static_cast<int32_t>(reinterpret_cast<uintptr_t>(label)), "");
  } else {
    text = label;
  }
  // The text is resolved before locking, which keeps moduleText outside the lock.
  std::lock_guard<std::mutex> hold(vylo::form::softkeyTableLock());
  vylo::form::SoftkeyTable& t = vylo::form::softkeyTable();
  if (index < 0 || index >= t.size) return 0;
  // The same label at index 0 leaves the whole entry as it was, even when the other values differ.
  if (index == 0 && t.entries[0].label == text) return 0;
  vylo::form::SoftkeyPlacement& e = t.entries[index];
  e.label = std::move(text);
  e.priority = priority;
  e.menuKind = menuKind;
  e.separatorAfter = separatorAfter;
  return 1;
}
