#include "compiler/codestore/code_arena.h"

#include <sys/mman.h>

#include "vm/compiled_frame.h"

namespace vylo {

uint8_t* CodeArena::base_ = nullptr;
size_t CodeArena::used_ = 0;

extern "C" {
uint32_t vylo_code_arena_start = 0;
uint32_t vylo_code_arena_end = 0;
}

// The end of the program's own image (bss included), from the linker.
extern "C" char _end[];

namespace {

// Where the arena asks to be: just above the program's image, with room for
// the C heap's break below it. Code made at run time then reaches the kernel
// and the ROM's code with a plain BL instead of a trampoline. Anywhere else
// still works: far calls go through trampolines, and a saved code image whose
// calls no longer reach is refused and compiled again.
constexpr uintptr_t kBreakRoom = 4u << 20;
constexpr uintptr_t kAlignment = 1u << 20;

void* preferredBase() {
  uintptr_t end = reinterpret_cast<uintptr_t>(_end) + kBreakRoom;
  return reinterpret_cast<void*>((end + kAlignment - 1) & ~(kAlignment - 1));
}

}  // namespace

bool CodeArena::reserve() {
  if (base_ != nullptr) return true;
  // A hint, not MAP_FIXED: a taken range gives an arena elsewhere.
  void* p = mmap(preferredBase(), kMaxSize, PROT_READ | PROT_WRITE | PROT_EXEC,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return false;
  base_ = static_cast<uint8_t*>(p);
  vylo_code_arena_start = vylo_code_arena_end = reinterpret_cast<uint32_t>(base_);
  return true;
}

uint8_t* CodeArena::allocate(size_t bytes) {
  if (!reserve()) return nullptr;
  size_t rounded = (bytes + kPageSize - 1) & ~(kPageSize - 1);
  if (rounded == 0 || rounded > kMaxSize - used_) return nullptr;
  uint8_t* block = base_ + used_;
  used_ += rounded;
  vylo_code_arena_end = reinterpret_cast<uint32_t>(base_ + used_);
  return block;
}

void CodeArena::flush(const void* begin, const void* end) {
  __builtin___clear_cache(static_cast<char*>(const_cast<void*>(begin)),
                          static_cast<char*>(const_cast<void*>(end)));
}

bool CodeArena::contains(const void* p) {
  auto* b = static_cast<const uint8_t*>(p);
  return base_ != nullptr && b >= base_ && b < base_ + used_;
}

size_t CodeArena::used() { return used_; }

void CodeArena::release(size_t mark) {
  if (mark < used_) used_ = mark;
  if (base_ != nullptr) vylo_code_arena_end = reinterpret_cast<uint32_t>(base_ + used_);
}

}  // namespace vylo
