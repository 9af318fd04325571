// Filter matching with backtracking to the last "*" (see push_filter.h).
#include "native/ams/push_filter.h"

#include <cstdint>
#include <cstdio>

namespace vylo::ams {

bool filterMatches(const std::string& filter, const std::string& text) {
  size_t f = 0;
  size_t t = 0;
  size_t starFilter = std::string::npos;  // just after the last "*" seen
  size_t starText = 0;                    // where that "*"'s run ends for now
  while (t < text.size()) {
    if (f < filter.size() && filter[f] == '*') {
      starFilter = ++f;
      starText = t;
    } else if (f < filter.size() && (filter[f] == '?' || filter[f] == text[t])) {
      f++;
      t++;
    } else if (starFilter != std::string::npos) {
      f = starFilter;  // let the last "*" take one character more
      t = ++starText;
    } else {
      return false;
    }
  }
  while (f < filter.size() && filter[f] == '*') f++;
  return f == filter.size();
}

std::string dottedAddress(uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
                address & 0xFF);
  return text;
}

}  // namespace vylo::ams
