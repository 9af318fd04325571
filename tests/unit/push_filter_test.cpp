// The sender filter: the edge cases, then generated filters and texts
// against std::regex as the reference matcher.
#include "native/ams/push_filter.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

namespace {

using vylo::ams::filterMatches;

struct FilterCase {
  const char* filter;
  const char* text;
  bool matches;
};

TEST(PushFilter, EdgeCases) {
  const FilterCase cases[] = {
      {"*", "10.0.0.1", true},
      {"*", "", true},
      {"192.168.*", "192.168.0.7", true},
      {"192.168.*", "10.0.0.1", false},
      {"*7", "127.0.0.7", true},  // "*" backtracks past the first "7"
      {"*.7", "127.0.0.7", true},
      {"1?7.0.0.1", "127.0.0.1", true},
      {"1?7.0.0.1", "17.0.0.1", false},
      {"127.0.0.1", "127.0.0.10", false},
      {"127.0.0.1*", "127.0.0.10", true},
      {"+1555*", "+15550100", true},
      {"+1555*", "15550100", false},
      {"**5", "+15", true},  // a run of "*" counts as one
      {"*1*1*", "+101", true},
      {"*1*1*", "+100", false},
      {"", "", true},
      {"", "1", false},
      {"?", "", false},
  };
  for (const FilterCase& c : cases) {
    EXPECT_EQ(filterMatches(c.filter, c.text), c.matches) << c.filter << " / " << c.text;
  }
}

// The highest byte comes first: 0xC0A80007 splits into 0xC0, 0xA8, 0x00 and 0x07, giving
// 192.168.0.7.
TEST(PushFilter, DottedAddress) {
  EXPECT_EQ(vylo::ams::dottedAddress(0x7F000001u), "127.0.0.1");
  EXPECT_EQ(vylo::ams::dottedAddress(0xC0A80007u), "192.168.0.7");
  EXPECT_EQ(vylo::ams::dottedAddress(0xFFFFFFFFu), "255.255.255.255");
}

// Turns a filter into the equivalent regular expression: "1?7.*" becomes "1.7\..*". The dot must
// be escaped, or it would match any character. Other characters pass unchanged, which is enough
// for the digits generated below.
std::string asRegex(const std::string& filter) {
  std::string pattern;
  for (char c : filter) {
    if (c == '*') {
      pattern += ".*";
    } else if (c == '?') {
      pattern += '.';
    } else if (c == '.') {
      pattern += "\\.";
    } else {
      pattern += c;  // digits: never escaped, "\\1" would be a back-reference
    }
  }
  return pattern;
}

TEST(PushFilter, AgreesWithARegexOnGeneratedCases) {
  // The fixed seed makes each run try the same 3000 pairs.
  std::mt19937 random(59);
  // Few distinct characters make matches frequent enough to test both answers. The remainders 5
  // and 3 used below equal the alphabets' lengths, so the terminating zero is never picked.
  const char filterAlphabet[] = "17.*?";
  const char textAlphabet[] = "17.";
  for (int i = 0; i < 3000; i++) {
    std::string filter;
    std::string text;
    // Filters have 0 to 7 characters and texts 0 to 9, so empty ones occur on both sides.
    int filterLength = static_cast<int>(random() % 8);
    int textLength = static_cast<int>(random() % 10);
    for (int k = 0; k < filterLength; k++) filter += filterAlphabet[random() % 5];
    for (int k = 0; k < textLength; k++) text += textAlphabet[random() % 3];
    // regex_match demands that the whole text fits, as the filter does; a search would also accept
    // a match in the middle.
    bool expected = std::regex_match(text, std::regex(asRegex(filter)));
    ASSERT_EQ(filterMatches(filter, text), expected) << filter << " / " << text;
  }
}

}  // namespace
