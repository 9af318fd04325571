/*
 * Holds name and path pairs in two parallel arrays of malloc'ed strings. In each slot both
 * pointers are set or both are null, and occupied counts the slots in use. Nothing here takes the
 * lock by itself: the caller holds RootTable::lock() around a call and for as long as it uses a
 * returned pointer, because replacing or removing a root frees the string.
 */
#include "platform/root_table.h"

#include <cstdlib>
#include <cstring>

namespace {

using vylo::platform::RootTable;

char* names[RootTable::kSlots];
char* paths[RootTable::kSlots];
int32_t occupied = 0;

// A malloc'ed copy ending in "/"; null when out of memory.
char* withSlash(const char* text) {
  size_t length = std::strlen(text);
  bool slash = length > 0 && text[length - 1] == '/';
  // One byte is for the terminator and one more for a missing "/": "ab" needs 4 bytes, and so does
  // "ab/".
  char* copy = static_cast<char*>(std::malloc(length + (slash ? 1 : 2)));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, length);
  if (!slash) copy[length++] = '/';
  copy[length] = '\0';
  return copy;
}

// The slot must be in use, or occupied would drop below the true count.
void empty(int32_t slot) {
  std::free(names[slot]);
  std::free(paths[slot]);
  names[slot] = paths[slot] = nullptr;
  occupied--;
}

}  // namespace

void OPL_file_addRoot(const char* name, const char* path) {
  if (name == nullptr || path == nullptr) return;
  for (int32_t slot = 0; slot < RootTable::kSlots; slot++) {
    if (names[slot] != nullptr && std::strcmp(names[slot], name) == 0) {
      // The copy is made before the old path is freed, so the old path stays in place when memory
      // runs out.
      if (char* copy = withSlash(path)) {
        std::free(paths[slot]);
        paths[slot] = copy;
      }
      return;
    }
  }
  for (int32_t slot = 0; slot < RootTable::kSlots; slot++) {
    if (names[slot] != nullptr) continue;
    char* nameCopy = withSlash(name);
    char* pathCopy = withSlash(path);
    // A slot is filled with both strings or not at all; free() accepts the one that is null.
    if (nameCopy == nullptr || pathCopy == nullptr) {
      std::free(nameCopy);
      std::free(pathCopy);
      return;
    }
    names[slot] = nameCopy;
    paths[slot] = pathCopy;
    occupied++;
    return;
  }
}

void OPL_file_removeRoot(const char* path) {
  if (path == nullptr) return;
  for (int32_t slot = 0; slot < RootTable::kSlots; slot++) {
    // Stored paths end in "/", so the argument must end in one to match.
    if (paths[slot] != nullptr && std::strcmp(paths[slot], path) == 0) {
      empty(slot);
      return;
    }
  }
}

namespace vylo::platform {

std::mutex& RootTable::lock() {
  static std::mutex tableLock;
  return tableLock;
}

int32_t RootTable::count() { return occupied; }
// A slot out of range looks the same as an empty one.
const char* RootTable::name(int32_t slot) { return slot >= 0 && slot < kSlots ? names[slot] : nullptr; }
const char* RootTable::path(int32_t slot) { return slot >= 0 && slot < kSlots ? paths[slot] : nullptr; }

void RootTable::clear() {
  for (int32_t slot = 0; slot < kSlots; slot++) {
    if (names[slot] != nullptr) empty(slot);
  }
}

}  // namespace vylo::platform
