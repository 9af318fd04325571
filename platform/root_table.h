// The root table: the device's file-system roots as Java's registry of roots
// sees them. Ten slots, each a name and the native path it stands for (UTF-8,
// both ending in "/"), or empty. One table per process; every reader and
// writer holds RootTable::lock(), which lives as long as the process so that
// a drive notification on another thread can always take it.
#pragma once

#include <cstdint>
#include <mutex>

extern "C" {
// Replaces the path of the root with that name (compared as given), else
// fills the first empty slot; a full table takes nothing. "/" is appended to
// a copy of name and path unless they end in one. Null arguments are ignored.
void OPL_file_addRoot(const char* name, const char* path);
// Empties the first slot with that stored path.
void OPL_file_removeRoot(const char* path);
}

namespace vylo::platform {

class RootTable {
 public:
  static constexpr int32_t kSlots = 10;

  static std::mutex& lock();
  static int32_t count();
  // Null for an empty slot.
  static const char* name(int32_t slot);
  static const char* path(int32_t slot);
  // Empties every slot.
  static void clear();
};

}  // namespace vylo::platform
