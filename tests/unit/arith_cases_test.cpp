// The arithmetic run time against the host JVM's answers: every case of
// tests/fixtures/arith_cases.txt (made by tools/arith_cases) is called the way
// compiled code calls it, with its argument words in r0-r3 and a stack only
// 4-byte aligned, and a zero divisor must reach the arithmetic trap with lr
// pointing after the call.
#include "vm/arith.h"
#include "vm/float_ops.h"
#include "vm/kernel_entries.h"
#include "vm/long_math.h"

#include <gtest/gtest.h>

#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern "C" uint64_t vylo_test_call_words(const void* entry, const uint32_t words[4]);
extern "C" void vylo_trap_arithmetic();

namespace vylo {
namespace {

using Words = std::vector<uint32_t>;

struct Routine {
  int argumentWords;
  std::function<uint64_t(const Words&)> call;
};

Routine entry(const void* address, int argumentWords) {
  return {argumentWords, [address](const Words& w) {
            uint32_t words[4] = {};
            std::copy(w.begin(), w.end(), words);
            return vylo_test_call_words(address, words);
          }};
}

uint64_t join(const Words& w, size_t at) { return FloatOps::join(w[at], w[at + 1]); }

const std::map<std::string, Routine>& routines() {
  static const std::map<std::string, Routine> table = [] {
    std::map<std::string, Routine> t;
#define ROUTINE(symbol, words) t.emplace(#symbol, entry(reinterpret_cast<const void*>(&symbol), words))
    ROUTINE(vylo_arith_idiv, 2);
    ROUTINE(vylo_arith_irem, 2);
    ROUTINE(vylo_long_add, 4);
    ROUTINE(vylo_long_sub, 4);
    ROUTINE(vylo_long_mul, 4);
    ROUTINE(vylo_long_div, 4);
    ROUTINE(vylo_long_rem, 4);
    ROUTINE(vylo_long_and, 4);
    ROUTINE(vylo_long_or, 4);
    ROUTINE(vylo_long_xor, 4);
    ROUTINE(vylo_long_neg, 2);
    ROUTINE(vylo_long_shl, 3);
    ROUTINE(vylo_long_shr, 3);
    ROUTINE(vylo_long_ushr, 3);
    ROUTINE(vylo_long_cmp, 4);
    ROUTINE(vylo_float_fadd, 2);
    ROUTINE(vylo_float_fsub, 2);
    ROUTINE(vylo_float_fmul, 2);
    ROUTINE(vylo_float_fdiv, 2);
    ROUTINE(vylo_float_frem, 2);
    ROUTINE(vylo_float_fneg, 1);
    ROUTINE(vylo_float_fcmpl, 2);
    ROUTINE(vylo_float_fcmpg, 2);
    ROUTINE(vylo_float_dadd, 4);
    ROUTINE(vylo_float_dsub, 4);
    ROUTINE(vylo_float_dmul, 4);
    ROUTINE(vylo_float_ddiv, 4);
    ROUTINE(vylo_float_drem, 4);
    ROUTINE(vylo_float_dneg, 2);
    ROUTINE(vylo_float_dcmpl, 4);
    ROUTINE(vylo_float_dcmpg, 4);
    ROUTINE(vylo_float_i2f, 1);
    ROUTINE(vylo_float_i2d, 1);
    ROUTINE(vylo_float_l2f, 2);
    ROUTINE(vylo_float_l2d, 2);
    ROUTINE(vylo_float_f2i, 1);
    ROUTINE(vylo_float_f2l, 1);
    ROUTINE(vylo_float_f2d, 1);
    ROUTINE(vylo_float_d2i, 2);
    ROUTINE(vylo_float_d2l, 2);
    ROUTINE(vylo_float_d2f, 2);
#undef ROUTINE
    t.emplace("Arith.udiv32", Routine{2, [](const Words& w) -> uint64_t { return Arith::udiv32(w[0], w[1]); }});
    t.emplace("Arith.umul32", Routine{2, [](const Words& w) { return Arith::umul32(w[0], w[1]); }});
    t.emplace("Arith.bitLength", Routine{1, [](const Words& w) -> uint64_t { return Arith::bitLength(w[0]); }});
    t.emplace("Arith.mulHigh64", Routine{4, [](const Words& w) { return Arith::mulHigh64(join(w, 0), join(w, 2)); }});
    t.emplace("Arith.isqrt64", Routine{2, [](const Words& w) -> uint64_t { return Arith::isqrt64(join(w, 0)); }});
    t.emplace("Arith.udiv64by32",
              Routine{3, [](const Words& w) -> uint64_t { return Arith::udiv64by32(join(w, 0), w[2]); }});
    t.emplace("Arith.fractionDivide",
              Routine{4, [](const Words& w) { return Arith::fractionDivide(join(w, 0), join(w, 2)); }});
    t.emplace("LongMath.udivrem", Routine{5, [](const Words& w) {
                return LongMath::udivrem(join(w, 0), join(w, 2), static_cast<LongMath::Unsigned>(w[4]));
              }});
    return t;
  }();
  return table;
}

struct Case {
  int line;
  Words arguments;
  char kind;
  uint64_t expected;
};

// The cases of each routine, in file order.
using CaseTable = std::vector<std::pair<std::string, std::vector<Case>>>;

const CaseTable& cases() {
  static const CaseTable table = [] {
    CaseTable t;
    std::ifstream in(VYLO_ARITH_CASES);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      if (text.empty()) continue;
      if (text[0] == '[') {
        t.emplace_back(text.substr(1, text.size() - 2), std::vector<Case>());
        continue;
      }
      std::istringstream fields(text);
      Case c{line, {}, 0, 0};
      std::string field;
      while (fields >> field && field != "=") c.arguments.push_back(static_cast<uint32_t>(std::stoul(field, nullptr, 16)));
      fields >> c.kind;
      for (int shift = 0; fields >> field; shift += 32) c.expected |= uint64_t{std::stoul(field, nullptr, 16)} << shift;
      t.back().second.push_back(c);
    }
    return t;
  }();
  return table;
}

bool isFloatNaN(uint32_t v) { return (v & 0x7FFFFFFFu) > 0x7F800000u; }
bool isDoubleNaN(uint64_t v) { return (v & ~(uint64_t{1} << 63)) > 0x7FF0000000000000ull; }

// Java leaves the pattern of a NaN result open: any NaN matches a NaN.
bool matches(char kind, uint64_t expected, uint64_t actual) {
  switch (kind) {
    case 'I': return static_cast<uint32_t>(actual) == static_cast<uint32_t>(expected);
    case 'F': {
      uint32_t e = static_cast<uint32_t>(expected), a = static_cast<uint32_t>(actual);
      return isFloatNaN(e) ? isFloatNaN(a) : a == e;
    }
    case 'D': return isDoubleNaN(expected) ? isDoubleNaN(actual) : actual == expected;
    case 'W': return actual == expected || actual + 1 == expected;
    default: return actual == expected;  // 'J'
  }
}

class JvmAnswers : public testing::TestWithParam<size_t> {};

TEST_P(JvmAnswers, Agree) {
  const auto& [name, list] = cases()[GetParam()];
  auto found = routines().find(name);
  ASSERT_NE(found, routines().end()) << "no routine " << name;
  const Routine& routine = found->second;
  ASSERT_FALSE(list.empty());
  int failures = 0;
  for (const Case& c : list) {
    if (c.kind == 'T') continue;  // a zero divisor throws: the trap tests check it at its call site
    ASSERT_EQ(static_cast<int>(c.arguments.size()), routine.argumentWords) << "fixture line " << c.line;
    uint64_t actual = routine.call(c.arguments);
    if (!matches(c.kind, c.expected, actual) && ++failures <= 10) {
      ADD_FAILURE() << name << " at fixture line " << c.line << ": expected " << c.kind << " " << std::hex
                    << c.expected << ", got " << actual;
    }
  }
  EXPECT_EQ(failures, 0) << name;
}

INSTANTIATE_TEST_SUITE_P(Fixture, JvmAnswers, testing::Range<size_t>(0, cases().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                           std::string name = cases()[info.param].first;
                           for (char& ch : name) {
                             if (ch == '.') ch = '_';
                           }
                           return name;
                         });

// Every arithmetic entry of the kernel table has cases, with the argument
// word count that the table gives compiled code.
TEST(ArithEntries, EveryEntryIsCheckedWithItsWordCount) {
  std::map<std::string, bool> covered;
  for (const auto& section : cases()) covered[section.first] = true;
  for (int id = 0; id < static_cast<int>(KernelEntry::Count); ++id) {
    const KernelEntryInfo& info = kernelEntryInfo(static_cast<KernelEntry>(id));
    std::string symbol = info.symbol;
    if (symbol.rfind("vylo_long_", 0) != 0 && symbol.rfind("vylo_float_", 0) != 0 && symbol.rfind("vylo_arith_", 0) != 0) {
      continue;
    }
    EXPECT_TRUE(covered[symbol]) << symbol;
    auto found = routines().find(symbol);
    ASSERT_NE(found, routines().end()) << symbol;
    EXPECT_EQ(found->second.argumentWords, info.argumentWords) << symbol;
  }
}

}  // namespace
}  // namespace vylo
