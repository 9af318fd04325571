// CodeArena: the one RWX region that holds all code made at run time.
// It is at most 32 MB so that a BL from any block reaches any other. Blocks are
// whole pages: code never shares a page with data that is written later (under
// qemu a write into a page of translated code costs a retranslation of the
// page).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vylo {

class CodeArena {
 public:
  static constexpr size_t kMaxSize = 32u << 20;
  static constexpr size_t kPageSize = 4096;

  // Reserves the arena on first use. Returns null when the arena is full or
  // cannot be mapped.
  static uint8_t* allocate(size_t bytes);
  // Makes freshly written instructions visible to the instruction stream.
  static void flush(const void* begin, const void* end);
  static bool contains(const void* p);
  static size_t used();
  // Gives back every block allocated since used() was `mark` (their code
  // must no longer be reachable).
  static void release(size_t mark);

 private:
  static bool reserve();
  static uint8_t* base_;
  static size_t used_;
};

}  // namespace vylo
