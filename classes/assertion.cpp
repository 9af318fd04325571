#include "classes/assertion.h"

#include <cstdio>
#include <cstdlib>

namespace vylo {

void assertionFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "\r\n*** ASSERTION FAILED in %s(%d):\r\n%s\r\n", file, line, condition);
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(kAssertionFailedStatus);
}

}  // namespace vylo
