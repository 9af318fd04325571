// Prints how long a StringItem's layout takes for single words of growing
// length: the forced breaks should cost time in proportion to the length.
#include <chrono>
#include <cstdio>
#include <string>

#include "native/form/items/string_item_layout.h"

int main() {
  const vylo::form::CharAdvance advance = [](char16_t c) { return c == u'i' ? 3 : 7; };
  for (size_t length = 12500; length <= 100000; length *= 2) {
    std::u16string word(length, u'm');
    for (size_t i = 0; i < length; i += 7) word[i] = u'i';
    const auto start = std::chrono::steady_clock::now();
    const vylo::form::StringItemText out = vylo::form::layOutStringItemText(word, 221, advance, 16);
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%6zu characters, %5d forced breaks: %8.1f ms\n", length, out.forcedBreaks, ms);
  }
  return 0;
}
