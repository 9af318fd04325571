// StringItem text layout. The forced breaking never measures the whole text
// again: a break only changes the paragraph it starts, so whether the rest
// fits is read from tables made once (each paragraph's start-of-line chunk
// and every later word too wide on its own).
#include "native/form/items/string_item_layout.h"

#include <algorithm>

namespace vylo::form {

namespace {

constexpr char16_t kFirstIdeograph = 0x2E80;

bool isBreakAfter(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

class Widths {
 public:
  explicit Widths(const std::vector<int32_t>& advances) : sums_(advances.size() + 1, 0) {
    for (size_t i = 0; i < advances.size(); ++i) sums_[i + 1] = sums_[i] + advances[i];
  }
  int64_t of(size_t begin, size_t end) const { return sums_[end] - sums_[begin]; }

 private:
  std::vector<int64_t> sums_;
};

// DrawText's end of the paragraph [begin, i) that an LF at i (or the text's end) closes.
size_t paragraphEnd(const std::u16string& text, size_t begin, size_t i) {
  return i > begin && text[i - 1] == u'\r' ? i - 1 : i;
}

// DrawText's greedy word breaking of one paragraph.
void wrapParagraph(const std::u16string& text, const Widths& widths, size_t begin, size_t end, int32_t maxWidth,
                   WrappedExtent* extent) {
  auto line = [&](size_t from, size_t to) {
    extent->lines++;
    extent->width = static_cast<int32_t>(std::max<int64_t>(extent->width, widths.of(from, to)));
  };
  size_t start = begin;
  size_t lineEnd = begin;
  for (;;) {
    size_t next = lineEnd;
    while (next < end && text[next] == u' ') ++next;
    while (next < end && text[next] != u' ') ++next;
    if (next == lineEnd) {
      line(start, lineEnd);
      return;
    }
    if (lineEnd > start && widths.of(start, next) > maxWidth) {
      line(start, lineEnd);
      start = lineEnd;
      while (start < end && text[start] == u' ') ++start;
      if (start == end) return;
      lineEnd = start;
      continue;
    }
    lineEnd = next;
  }
}

WrappedExtent wrap(const std::u16string& text, const Widths& widths, int32_t maxWidth) {
  WrappedExtent extent;
  size_t begin = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != u'\n') continue;
    wrapParagraph(text, widths, begin, paragraphEnd(text, begin, i), maxWidth, &extent);
    begin = i + 1;
  }
  return extent;
}

// What the wrapping of the text from a paragraph start at b onward needs:
// chunkEnd[b] ends the line's unconditional first chunk (leading spaces and
// one word), tooWideFrom[i] tells whether a word starting at i or later, or
// a later paragraph's first chunk, is wider than the line.
class Remainder {
 public:
  Remainder(const std::u16string& text, const Widths& widths, int32_t maxWidth)
      : widths_(widths), maxWidth_(maxWidth), chunkEnd_(text.size() + 1), tooWideFrom_(text.size() + 2, 0) {
    const size_t n = text.size();
    std::vector<size_t> wordEnd(n + 1);
    std::vector<uint8_t> tooWide(n + 1, 0);
    size_t begin = 0;
    for (size_t i = 0; i <= n; ++i) {
      if (i < n && text[i] != u'\n') continue;
      const size_t end = paragraphEnd(text, begin, i);
      for (size_t j = end; j <= i; ++j) wordEnd[j] = chunkEnd_[j] = j;
      for (size_t j = end; j-- > begin;) {
        wordEnd[j] = text[j] == u' ' ? j : wordEnd[j + 1];
        chunkEnd_[j] = text[j] == u' ' ? chunkEnd_[j + 1] : wordEnd[j];
      }
      size_t j = chunkEnd_[begin];
      if (begin < end && widths.of(begin, j) > maxWidth) tooWide[begin] = 1;
      for (;;) {
        while (j < end && text[j] == u' ') ++j;
        if (j == end) break;
        if (widths.of(j, wordEnd[j]) > maxWidth) tooWide[j] = 1;
        j = wordEnd[j];
      }
      begin = i + 1;
    }
    for (size_t i = n + 1; i-- > 0;) tooWideFrom_[i] = tooWide[i] | tooWideFrom_[i + 1];
  }

  bool fitsFrom(size_t b) const {
    const size_t f = chunkEnd_[b];
    return (b == f || widths_.of(b, f) <= maxWidth_) && tooWideFrom_[f] == 0;
  }

 private:
  const Widths& widths_;
  int32_t maxWidth_;
  std::vector<size_t> chunkEnd_;
  std::vector<uint8_t> tooWideFrom_;
};

// Where the forced break after start goes, or npos when nothing overflows.
size_t forcedBreak(const std::u16string& text, const std::vector<int32_t>& advances, size_t start, int32_t maxWidth) {
  int64_t sum = 0;
  size_t best = start;
  for (size_t i = start; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= kFirstIdeograph || (i > 0 && text[i - 1] >= kFirstIdeograph)) best = i;
    sum += advances[i];
    if (sum > maxWidth) {
      if (best > start) return best;
      return i > start ? i : start + 1;  // a character wider than the line still takes one
    }
    if (isBreakAfter(c)) best = i + 1;
  }
  return std::u16string::npos;
}

}  // namespace

WrappedExtent measureWrapped(const std::u16string& text, const std::vector<int32_t>& advances, int32_t maxWidth) {
  return wrap(text, Widths(advances), maxWidth);
}

StringItemText layOutStringItemText(const std::u16string& text, int32_t maxTextWidth, const CharAdvance& advance,
                                    int32_t lineHeight) {
  StringItemText out;
  out.displayText = text;
  std::replace(out.displayText.begin(), out.displayText.end(), u'\0', u'?');
  if (text.empty()) {
    out.width = out.height = 2;
    return out;
  }
  const std::u16string& shown = out.displayText;
  std::vector<int32_t> advances(shown.size());
  for (size_t i = 0; i < shown.size(); ++i) advances[i] = std::max(0, advance(shown[i]));
  const Widths widths(advances);
  WrappedExtent extent = wrap(shown, widths, maxTextWidth);
  if (extent.width > maxTextWidth) {
    const Remainder remainder(shown, widths, maxTextWidth);
    const size_t limit = std::max<size_t>(1, shown.size() / 16);
    std::vector<size_t> breaks;
    bool headTooWide = false;  // a line before the last break is wider than the item
    size_t start = 0;
    while (breaks.size() < limit) {
      const size_t at = forcedBreak(shown, advances, start, maxTextWidth);
      if (at == std::u16string::npos) break;
      const std::u16string head = shown.substr(start, at - start);
      std::vector<int32_t> headAdvances(advances.begin() + start, advances.begin() + at);
      headTooWide = headTooWide || wrap(head, Widths(headAdvances), maxTextWidth).width > maxTextWidth;
      breaks.push_back(at);
      start = at;
      if (!headTooWide && remainder.fitsFrom(start)) break;
    }
    std::u16string broken;
    broken.reserve(shown.size() + breaks.size());
    size_t from = 0;
    for (size_t at : breaks) {
      broken.append(shown, from, at - from);
      broken.push_back(u'\n');
      from = at;
    }
    broken.append(shown, from, std::u16string::npos);
    const int32_t lineFeed = std::max(0, advance(u'\n'));
    std::vector<int32_t> brokenAdvances;
    brokenAdvances.reserve(broken.size());
    from = 0;
    for (size_t at : breaks) {
      brokenAdvances.insert(brokenAdvances.end(), advances.begin() + from, advances.begin() + at);
      brokenAdvances.push_back(lineFeed);
      from = at;
    }
    brokenAdvances.insert(brokenAdvances.end(), advances.begin() + from, advances.end());
    out.displayText = std::move(broken);
    out.forcedBreaks = static_cast<int32_t>(breaks.size());
    extent = measureWrapped(out.displayText, brokenAdvances, maxTextWidth);
  }
  out.width = extent.width;
  out.height = extent.lines * lineHeight;
  return out;
}

}  // namespace vylo::form
