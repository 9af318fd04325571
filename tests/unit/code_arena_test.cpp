// Generated code runs: instruction words written into the arena, flushed and called.
#include "compiler/codestore/code_arena.h"

#include <gtest/gtest.h>

#include <cstring>

#include "compiler/arm/arm_encoding.h"

namespace vylo {
namespace {

using Fn = int (*)(int, int);

uint32_t* place(const std::initializer_list<uint32_t>& words) {
  auto* code = reinterpret_cast<uint32_t*>(CodeArena::allocate(words.size() * 4));
  EXPECT_NE(code, nullptr);
  std::memcpy(code, words.begin(), words.size() * 4);
  CodeArena::flush(code, code + words.size());
  return code;
}

// BL from `from` to `to`: a signed word offset relative to from + 8.
uint32_t bl(const uint32_t* from, const uint32_t* to) {
  int32_t offset = static_cast<int32_t>(reinterpret_cast<intptr_t>(to) - reinterpret_cast<intptr_t>(from) - 8) >> 2;
  return 0xEB000000u | (static_cast<uint32_t>(offset) & 0x00FFFFFFu);
}

TEST(CodeArena, RunsALoopWrittenAtRunTime) {
  // sum of 1..r0
  uint32_t* code = place({
      0xE3A01000,  // mov r1, #0
      0xE0811000,  // loop: add r1, r1, r0
      0xE2500001,  // subs r0, r0, #1
      0x1AFFFFFC,  // bne loop
      0xE1A00001,  // mov r0, r1
      0xE12FFF1E,  // bx lr
  });
  EXPECT_EQ(reinterpret_cast<Fn>(code)(100, 0), 5050);
  EXPECT_TRUE(CodeArena::contains(code));
}

TEST(CodeArena, BlocksCallEachOtherAndNeverSharePages) {
  uint32_t* twice = place({0xE0800000, 0xE12FFF1E});  // add r0, r0, r0; bx lr
  auto* caller = reinterpret_cast<uint32_t*>(CodeArena::allocate(16));
  ASSERT_EQ(reinterpret_cast<uintptr_t>(caller) % CodeArena::kPageSize, 0u);
  ASSERT_GE(caller - twice, static_cast<ptrdiff_t>(CodeArena::kPageSize / 4));
  caller[0] = 0xE92D4010;  // push {r4, lr}
  caller[1] = 0xE0800001;  // add r0, r0, r1
  caller[2] = bl(&caller[2], twice);
  caller[3] = 0xE8BD8010;  // pop {r4, pc}
  CodeArena::flush(caller, caller + 4);
  EXPECT_EQ(reinterpret_cast<Fn>(caller)(20, 1), 42);
}

// Placed above the program's image: code made at run time calls the
// program's own functions with a plain BL.
TEST(CodeArena, CallsTheProgramsCodeWithoutATrampoline) {
  uint32_t* block = place({0xE12FFF1E});
  for (const void* f : {reinterpret_cast<const void*>(&CodeArena::used), reinterpret_cast<const void*>(&std::memcpy)}) {
    EXPECT_TRUE(arm::branchReaches(reinterpret_cast<uint32_t>(block), reinterpret_cast<uint32_t>(f)));
  }
}

TEST(CodeArena, RefusesWhatDoesNotFit) {
  EXPECT_EQ(CodeArena::allocate(CodeArena::kMaxSize + 1), nullptr);
  EXPECT_EQ(CodeArena::allocate(0), nullptr);
}

// A run's blocks go back at once: the next run is given the same pages.
TEST(CodeArena, ReleaseGivesBackEverythingAfterTheMark) {
  size_t mark = CodeArena::used();
  uint8_t* first = CodeArena::allocate(3 * CodeArena::kPageSize);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(CodeArena::allocate(1), nullptr);
  CodeArena::release(mark);
  EXPECT_EQ(CodeArena::used(), mark);
  EXPECT_FALSE(CodeArena::contains(first));
  EXPECT_EQ(CodeArena::allocate(CodeArena::kPageSize), first);
  CodeArena::release(CodeArena::used() + CodeArena::kPageSize);  // a mark ahead changes nothing
  EXPECT_EQ(CodeArena::used(), mark + CodeArena::kPageSize);
}

}  // namespace
}  // namespace vylo
