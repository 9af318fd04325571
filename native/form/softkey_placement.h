// The application manager's soft-key placement table: where each of its
// commands goes (left soft key, submenu A or B, the main menu) and the
// placeholders shown for commands that are missing. Filled on the VM
// thread, read by the command manager on the UI thread, both under lock().
//
// Invariants (the setters refuse anything else): 0 <= size <= 20,
// count1 >= 0, count2 >= 0, count1 + count2 <= size. Entries 0 to count1 - 1
// belong to submenu A, the next count2 to submenu B, entry count1 + count2
// (when below size) is the left soft key's.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/wsys/menu.h"

namespace vylo::form {

constexpr int32_t kSoftkeyEntries = 20;

enum SoftkeyMenuKind : int32_t { kMainMenu = 0, kSubmenuA = 1, kSubmenuB = 2, kNoMenu = 3 };

struct SoftkeyPlacement {
  std::u16string label;
  int32_t priority = 0;
  int32_t menuKind = kMainMenu;
  int32_t separatorAfter = 0;
};

struct SoftkeyTable {
  int32_t size = 0;
  int32_t count1 = 0;
  int32_t count2 = 0;
  bool active = false;  // the last relayout saw a command of MANAGER_LAYOUT_PRIORITY
  wsys::HMENU submenuA = nullptr;
  wsys::HMENU submenuB = nullptr;
  SoftkeyPlacement entries[kSoftkeyEntries];
  int32_t leftIndex = -1;  // in the merged list, -1 none

  // The left soft key's entry, or -1 when the table has none.
  int32_t leftEntry() const { return count1 + count2 < size ? count1 + count2 : -1; }
  // The first entry with this label and priority, or -1.
  int32_t matchingEntry(const std::u16string& label, int32_t priority) const;
};

SoftkeyTable& softkeyTable();
std::mutex& softkeyTableLock();
// Back to the empty table (tests); the submenus stay with the table.
void resetSoftkeyTableForTests();

}  // namespace vylo::form
