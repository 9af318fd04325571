// DrawText: lines at '\n' and, with WORDBREAK, at spaces; aligned in the
// rectangle and drawn with ExtTextOut, or only measured (CALCRECT).
#include <algorithm>
#include <vector>

#include "platform/wsys/gdi_font_internal.h"

namespace vylo::wsys {

namespace {

struct Line {
  int32_t begin;
  int32_t end;
};

class Layout {
 public:
  Layout(const BakedStrike& strike, const char16_t* text) : strike_(strike), text_(text) {}

  int32_t width(int32_t begin, int32_t end) const {
    int32_t w = 0;
    for (int32_t i = begin; i < end; ++i) w += bakedGlyph(strike_, text_[i]).advance;
    return w;
  }

  // Greedy breaking at spaces: a line takes words while it fits; a word wider
  // than the rectangle gets a line of its own.
  void breakWords(int32_t begin, int32_t end, int32_t maxWidth, std::vector<Line>* lines) const {
    int32_t start = begin;
    int32_t lineEnd = begin;
    for (;;) {
      int32_t next = lineEnd;
      while (next < end && text_[next] == u' ') ++next;
      while (next < end && text_[next] != u' ') ++next;
      if (next == lineEnd) {
        lines->push_back({start, lineEnd});
        return;
      }
      if (lineEnd > start && width(start, next) > maxWidth) {
        lines->push_back({start, lineEnd});
        start = lineEnd;
        while (start < end && text_[start] == u' ') ++start;
        if (start == end) return;
        lineEnd = start;
        continue;
      }
      lineEnd = next;
    }
  }

 private:
  const BakedStrike& strike_;
  const char16_t* text_;
};

}  // namespace

int32_t DrawText(HDC dc, const char16_t* text, int32_t count, RECT* rect, UINT format) {
  if (dc == nullptr || rect == nullptr || (text == nullptr && count != 0)) return 0;
  if (count < 0) {
    count = 0;
    while (text[count] != 0) ++count;
  }
  const BakedStrike& strike = *selectedFont(dc).strike;
  const int32_t lineHeight = strike.ascent + strike.descent;
  const Layout layout(strike, text);
  std::vector<Line> lines;
  if ((format & DT_SINGLELINE) != 0) {
    lines.push_back({0, count});
  } else {
    int32_t begin = 0;
    for (int32_t i = 0; i <= count; ++i) {
      if (i < count && text[i] != u'\n') continue;
      const int32_t end = i > begin && text[i - 1] == u'\r' ? i - 1 : i;
      if ((format & DT_WORDBREAK) != 0) {
        layout.breakWords(begin, end, rect->width(), &lines);
      } else {
        lines.push_back({begin, end});
      }
      begin = i + 1;
    }
  }
  const auto height = static_cast<int32_t>(lines.size()) * lineHeight;
  if ((format & DT_CALCRECT) != 0) {
    int32_t widest = 0;
    for (const Line& line : lines) widest = std::max(widest, layout.width(line.begin, line.end));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  int32_t y = rect->top;
  if ((format & DT_SINGLELINE) != 0) {
    if ((format & DT_VCENTER) != 0) y = rect->top + (rect->height() - lineHeight) / 2;
    else if ((format & DT_BOTTOM) != 0) y = rect->bottom - lineHeight;
  }
  const UINT options = (format & DT_NOCLIP) != 0 ? 0 : ETO_CLIPPED;
  for (const Line& line : lines) {
    const int32_t w = layout.width(line.begin, line.end);
    int32_t x = rect->left;
    if ((format & DT_CENTER) != 0) x = rect->left + (rect->width() - w) / 2;
    else if ((format & DT_RIGHT) != 0) x = rect->right - w;
    ExtTextOut(dc, x, y, options, rect, text + line.begin, static_cast<UINT>(line.end - line.begin), nullptr);
    y += lineHeight;
  }
  return height;
}

}  // namespace vylo::wsys
