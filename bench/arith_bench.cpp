// Calls per second of the arithmetic entries compiled code uses most, on
// ordinary operands (not NaNs or edge values). Run with bench/arith.sh.
#include "vm/arith.h"
#include "vm/float_ops.h"
#include "vm/long_math.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using Words4 = uint64_t (*)(uint32_t, uint32_t, uint32_t, uint32_t);

// Operand words for each call: a float pair (1.75f, 0.3f), a double pair
// (1234.5678, 3.25), a long pair and an int pair.
constexpr uint32_t kFloatA = 0x3FE00000u, kFloatB = 0x3E99999Au;
constexpr uint32_t kDoubleA[2] = {0xADC5D639u, 0x40934A48u}, kDoubleB[2] = {0, 0x400A0000u};
constexpr uint32_t kLongA[2] = {0x89ABCDEFu, 0x01234567u}, kLongB[2] = {0x000F4240u, 0};

struct Bench {
  const char* name;
  Words4 entry;
  uint32_t words[4];
};

double seconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

template <typename F>
Words4 words4(F* f) {
  return reinterpret_cast<Words4>(reinterpret_cast<void*>(f));
}

}  // namespace

int main(int argc, char** argv) {
  long calls = argc > 1 ? std::atol(argv[1]) : 2000000;
  const Bench benches[] = {
      {"fadd", words4(vylo_float_fadd), {kFloatA, kFloatB}},
      {"fmul", words4(vylo_float_fmul), {kFloatA, kFloatB}},
      {"fdiv", words4(vylo_float_fdiv), {kFloatA, kFloatB}},
      {"frem", words4(vylo_float_frem), {kFloatA, kFloatB}},
      {"fcmpl", words4(vylo_float_fcmpl), {kFloatA, kFloatB}},
      {"f2i", words4(vylo_float_f2i), {kFloatA}},
      {"i2f", words4(vylo_float_i2f), {123456}},
      {"dadd", words4(vylo_float_dadd), {kDoubleA[0], kDoubleA[1], kDoubleB[0], kDoubleB[1]}},
      {"dmul", words4(vylo_float_dmul), {kDoubleA[0], kDoubleA[1], kDoubleB[0], kDoubleB[1]}},
      {"ddiv", words4(vylo_float_ddiv), {kDoubleA[0], kDoubleA[1], kDoubleB[0], kDoubleB[1]}},
      {"drem", words4(vylo_float_drem), {kDoubleA[0], kDoubleA[1], kDoubleB[0], kDoubleB[1]}},
      {"dcmpg", words4(vylo_float_dcmpg), {kDoubleA[0], kDoubleA[1], kDoubleB[0], kDoubleB[1]}},
      {"d2l", words4(vylo_float_d2l), {kDoubleA[0], kDoubleA[1]}},
      {"l2d", words4(vylo_float_l2d), {kLongA[0], kLongA[1]}},
      {"idiv", words4(vylo_arith_idiv), {1234567, 89}},
      {"irem", words4(vylo_arith_irem), {1234567, 89}},
      {"lmul", words4(vylo_long_mul), {kLongA[0], kLongA[1], kLongB[0], kLongB[1]}},
      {"ldiv", words4(vylo_long_div), {kLongA[0], kLongA[1], kLongB[0], kLongB[1]}},
      {"lrem", words4(vylo_long_rem), {kLongA[0], kLongA[1], kLongB[0], kLongB[1]}},
      {"ldiv32", words4(vylo_long_div), {1234567, 0, 89, 0}},
      {"lshl", words4(vylo_long_shl), {kLongA[0], kLongA[1], 13}},
  };
  for (const Bench& b : benches) {
    uint64_t sink = 0;
    double start = seconds();
    for (long i = 0; i < calls; ++i) sink += b.entry(b.words[0], b.words[1], b.words[2], b.words[3]);
    double elapsed = seconds() - start;
    std::printf("%-6s %12.0f calls/s  (%llx)\n", b.name, calls / elapsed, static_cast<unsigned long long>(sink & 0xF));
  }
  return 0;
}
