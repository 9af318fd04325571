// How a cost grows with the size of its input, free of the machine's speed:
// the same step is run on a small and a large input of one kind, and the
// ratio of their CPU times is compared with the ratio of their sizes. A
// near-linear step stays near the size ratio; a quadratic one reaches its
// square. The small run is repeated until the clock's grain no longer
// matters, and the fastest of three such batches is taken.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

namespace vylo::testing {

inline double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds of one run of step.
inline double cpuTimeOf(const std::function<void()>& step) {
  double start = cpuSeconds();
  step();
  return cpuSeconds() - start;
}

// Times `run(size)` at small and at large (after one small run to warm up),
// prints both and expects the time to grow by at most `slack` times the
// growth of the size.
inline void expectNearLinearGrowth(const std::string& what, int small, int large,
                                   const std::function<void(int)>& run, double slack = 4.0) {
  run(small);
  double smallTime = 1e9;
  for (int batch = 0; batch < 3; batch++) {
    int runs = 0;
    double spent = 0;
    while (runs < 2 || spent < 0.05) {
      spent += cpuTimeOf([&] { run(small); });
      runs++;
    }
    smallTime = std::min(smallTime, spent / runs);
  }
  double largeTime = cpuTimeOf([&] { run(large); });
  double sizeRatio = static_cast<double>(large) / small;
  double ratio = largeTime / std::max(smallTime, 1e-6);
  std::printf("[growth] %-60s %6d: %7.3f s  %6d: %7.3f s  x%.1f (size x%.0f)\n", what.c_str(), small, smallTime,
              large, largeTime, ratio, sizeRatio);
  EXPECT_LE(ratio, slack * sizeRatio) << what << ": the cost grows faster than the size";
}

}  // namespace vylo::testing
