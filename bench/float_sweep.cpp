// Checks the floating-point run time against the host JVM's results on a
// long sweep: reads the JVM's results (8 bytes per case, little-endian, from
// FloatSweep.java's "results" mode) on stdin, makes the same cases, and
// prints each case that differs and a count per operation. Run with
// bench/float_sweep.sh.
#include "../tests/unit/float_sweep_cases.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: vylo-float-sweep <seed hex> <cases per operation> [operation...] < results\n");
    return 2;
  }
  uint64_t seed = std::strtoull(argv[1], nullptr, 16);
  long cases = std::atol(argv[2]);
  int count;
  const vylo::SweepOperation* operations = vylo::sweepOperations(&count);
  long total = 0, mismatches = 0;
  for (int index = 0; index < count; ++index) {
    const vylo::SweepOperation& operation = operations[index];
    bool wanted = argc == 3;
    for (int k = 3; k < argc; ++k) {
      size_t n = std::strlen(operation.name), m = std::strlen(argv[k]);
      wanted |= n >= m && std::strcmp(operation.name + n - m, argv[k]) == 0;
    }
    if (!wanted) continue;
    vylo::SweepStream stream(seed, index);
    long wrong = 0;
    for (long c = 0; c < cases; ++c) {
      unsigned char bytes[8];
      if (std::fread(bytes, 1, 8, stdin) != 8) {
        std::fprintf(stderr, "vylo-float-sweep: the JVM's results end early\n");
        return 2;
      }
      uint64_t expected = 0;
      for (int k = 7; k >= 0; --k) expected = (expected << 8) | bytes[k];
      vylo::SweepCase sweepCase = stream.next(operation);
      uint64_t actual = vylo::sweepResult(operation, sweepCase);
      if (actual == expected) continue;
      if (++wrong <= 20) {
        std::printf("%s case %ld:", operation.name, c);
        for (int w = 0; w < sweepCase.wordCount; ++w) std::printf(" %08" PRIx32, sweepCase.words[w]);
        std::printf("  expected %016" PRIx64 " got %016" PRIx64 "\n", expected, actual);
      }
    }
    std::printf("%-18s %10ld cases %8ld differ\n", operation.name, cases, wrong);
    total += cases;
    mismatches += wrong;
  }
  std::printf("all                %10ld cases %8ld differ\n", total, mismatches);
  return mismatches == 0 ? 0 : 1;
}
