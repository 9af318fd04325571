// The call caches' code, run: copies of methods in the shapes the
// translator writes (tests/unit/call_cache_methods.S) give what the methods
// give, a receiver of another class takes the call through its vtable, and
// code the copy could not run elsewhere is refused.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>
#include <vector>

#include "vm/call_cache_code.h"

extern "C" {
extern const uint32_t test_cc_getter[], test_cc_getter_end[];
extern const uint32_t test_cc_framed[], test_cc_framed_end[];
extern const uint32_t test_cc_branchy[], test_cc_branchy_end[];
extern const uint32_t test_cc_uses_lr[], test_cc_uses_lr_end[];
extern const uint32_t test_cc_missed[];
extern const uint32_t test_cc_return[];
extern uint32_t test_cc_room[];
uint32_t test_cc_call(const uint32_t* receiver, uint32_t argument, const uint32_t* code, const uint32_t* vtable);
}

namespace vylo::callcache {
namespace {

constexpr uint32_t kSlotOffset = 8;

struct Fixture {
  uint32_t vtable[3] = {0, 0, reinterpret_cast<uint32_t>(test_cc_missed)};  // slot at kSlotOffset
  uint32_t other[3] = {0, 0, reinterpret_cast<uint32_t>(test_cc_missed)};
  uint32_t receiver[4] = {0, 0, 0, 40};

  Site site(const uint32_t* method) const {
    return {reinterpret_cast<uint32_t>(test_cc_return), kSlotOffset, reinterpret_cast<uint32_t>(vtable),
            reinterpret_cast<uint32_t>(method)};
  }
  // Places the code in the room and calls it with this class's vtable or the other's.
  uint32_t call(const std::vector<uint32_t>& code, uint32_t argument, bool otherClass = false) {
    void* page = test_cc_room;
    EXPECT_EQ(mprotect(page, 4096, PROT_READ | PROT_WRITE | PROT_EXEC), 0);
    std::memcpy(test_cc_room, code.data(), 4 * code.size());
    __builtin___clear_cache(reinterpret_cast<char*>(test_cc_room), reinterpret_cast<char*>(test_cc_room + code.size()));
    EXPECT_EQ(mprotect(page, 4096, PROT_READ | PROT_EXEC), 0);
    return test_cc_call(receiver, argument, test_cc_room, otherClass ? other : vtable);
  }
};

std::vector<uint32_t> wordsOf(const uint32_t* begin, const uint32_t* end) { return {begin, end}; }
uint32_t room() { return reinterpret_cast<uint32_t>(test_cc_room); }

TEST(CallCacheCode, CopiesRunAsTheMethodsDo) {
  Fixture f;
  struct Case {
    const uint32_t *begin, *end;
    uint32_t argument, expected;
  } cases[] = {
      {test_cc_getter, test_cc_getter_end, 0, 40},     {test_cc_framed, test_cc_framed_end, 0x12345, 1},
      {test_cc_framed, test_cc_framed_end, 2, 42},     {test_cc_branchy, test_cc_branchy_end, 0, 0},
      {test_cc_branchy, test_cc_branchy_end, 5, 12},   {test_cc_uses_lr, test_cc_uses_lr_end, 0, 3},
  };
  for (const Case& c : cases) {
    std::optional<std::vector<uint32_t>> code = copyingCode(room(), f.site(c.begin), wordsOf(c.begin, c.end));
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(f.call(*code, c.argument), c.expected);
    EXPECT_EQ(f.call(*code, c.argument, true), 0xdeadu);
  }
}

// A copy saves only the callee-saved registers its code names, and no frame
// pointer, link or stack word: nothing walks the frame of code that can
// neither call nor fault. Code that names lr keeps the method's frame.
TEST(CallCacheCode, CopiesSaveOnlyTheRegistersTheirCodeNames) {
  Fixture f;
  constexpr size_t kCopy = 3;  // the vtable test comes first
  std::optional<std::vector<uint32_t>> slim =
      copyingCode(room(), f.site(test_cc_framed), wordsOf(test_cc_framed, test_cc_framed_end));
  ASSERT_TRUE(slim.has_value());
  EXPECT_EQ((*slim)[kCopy + 1], 0xe92d0030u);  // push {r4, r5}
  std::optional<std::vector<uint32_t>> framed =
      copyingCode(room(), f.site(test_cc_uses_lr), wordsOf(test_cc_uses_lr, test_cc_uses_lr_end));
  ASSERT_TRUE(framed.has_value());
  EXPECT_EQ((*framed)[kCopy + 1], test_cc_uses_lr[1]);
}

TEST(CallCacheCode, BranchesToTheMethodForItsClass) {
  Fixture f;
  std::optional<std::vector<uint32_t>> code = branchingCode(room(), f.site(test_cc_framed));
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(f.call(*code, 2), 42u);
  EXPECT_EQ(f.call(*code, 2, true), 0xdeadu);
}

TEST(CallCacheCode, RefusesWhatACopyCannotRun) {
  Fixture f;
  struct Case {
    const char* what;
    std::vector<uint32_t> words;
  } cases[] = {
      {"bl", {0xebfffffe, 0xe12fff1e}},
      {"blx r3", {0xe12fff33, 0xe12fff1e}},
      {"bx r0", {0xe12fff10}},
      {"ldr pc, [r0]", {0xe590f000}},
      {"mov pc, r0", {0xe1a0f000}},
      {"add r0, pc, #4", {0xe28f0004, 0xe12fff1e}},
      {"ldr r0, [pc, #100] (outside)", {0xe59f0064, 0xe12fff1e}},
      {"b outside", {0xea000010, 0xe12fff1e}},
      {"stm with pc", {0xe92d8000, 0xe12fff1e}},
      {"ldm with lr and pc", {0xe8bdc000}},
      {"mcr", {0xee070f15, 0xe12fff1e}},
      {"unconditional space", {0xf57ff01f, 0xe12fff1e}},
      {"swp", {0xe1020091, 0xe12fff1e}},
      {"falls off the end", {0xe1a00000}},
      {"literal that is code", {0xe59f0000, 0xe1a00000, 0xe12fff1e}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(copyingCode(room(), f.site(test_cc_getter), c.words).has_value()) << c.what;
  }
  std::vector<uint32_t> tooLong(kMaxCopiedWords + 1, 0xe1a00000);
  tooLong.back() = 0xe12fff1e;
  EXPECT_FALSE(copyingCode(room(), f.site(test_cc_getter), tooLong).has_value());
}

}  // namespace
}  // namespace vylo::callcache
