// A StringItem's text layout: the text as drawn (NUL shown as '?', forced
// line breaks inside words too wide for the item) and the extent DrawText
// gives it with DT_CALCRECT | DT_WORDBREAK. Pure: the font comes in as the
// advance of single characters, so the breaks can be checked off-screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vylo::form {

using CharAdvance = std::function<int32_t(char16_t)>;

struct StringItemText {
  std::u16string displayText;
  int32_t width = 0;   // of the text rectangle
  int32_t height = 0;
  int32_t forcedBreaks = 0;
};

// DrawText's word-wrapped extent (lines at LF, CR before it dropped, greedy
// breaks at spaces, a word wider than maxWidth alone on its line) from the
// characters' advances, in time linear in the text.
struct WrappedExtent {
  int32_t width = 0;
  int32_t lines = 0;
};
WrappedExtent measureWrapped(const std::u16string& text, const std::vector<int32_t>& advances, int32_t maxWidth);

// An empty text gives 2 x 2. A text whose wrapping leaves a line wider than
// maxTextWidth gets forced breaks: from the last break on, characters are
// added up until they overflow the width; the break goes after the last
// space, tab, CR or LF or before or after the last ideograph (U+2E80 and up)
// met on the way, else before the overflowing character. At most
// length / 16 breaks (at least one); each costs only the characters it
// scans, never a new measure of the whole text.
StringItemText layOutStringItemText(const std::u16string& text, int32_t maxTextWidth, const CharAdvance& advance,
                                    int32_t lineHeight);

}  // namespace vylo::form
