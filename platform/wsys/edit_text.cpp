/*
 * Holds the text of an edit control as a string with two positions, anchor and caret, and turns
 * edits and pixel positions into changes of them. Typing and both deletions end in
 * replaceSelection, which alone applies the cut to the limit and places the caret. Changing the
 * text leaves the lines as they were, so layout must run before lineOf, xOf or positionAt is asked
 * again. Those three measure the shown string kept by layout, while line breaks are found in the
 * real text.
 */
#include "platform/wsys/edit_text.h"

namespace vylo::wsys {

bool EditText::isPair(int32_t pos) const {
  // The bounds are tested here, so callers may pass pos - 1 or pos - 2 without checking for the
  // start of the text.
  return pos >= 0 && pos + 1 < size() && text_[pos] == u'\r' && text_[pos + 1] == u'\n';
}

void EditText::setText(std::u16string text) {
  text_ = std::move(text);
  anchor_ = caret_ = 0;
}

void EditText::select(int32_t anchor, int32_t caret) {
  auto clamp = [this](int32_t pos) {
    pos = std::clamp(pos, 0, size());
    // In "a\r\nb" position 2 lies between CR and LF and becomes 1.
    return isPair(pos - 1) ? pos - 1 : pos;  // off the middle of a CR LF
  };
  anchor_ = clamp(anchor);
  caret_ = clamp(caret);
}

bool EditText::replaceSelection(std::u16string insert) {
  const int32_t start = selectionStart(), end = selectionEnd();
  const uint64_t kept = static_cast<uint64_t>(size() - (end - start));
  // setText ignores the limit, so the kept text may already exceed it; the room is then 0, not a
  // wrapped difference.
  const uint64_t room = limit_ > kept ? limit_ - kept : 0;
  if (insert.size() > room) {
    size_t cut = static_cast<size_t>(room);
    // With room 2, "x\r\ny" would be cut to "x\r", so it becomes "x". insert[cut] exists because
    // insert is longer than the room.
    if (cut > 0 && insert[cut - 1] == u'\r' && insert[cut] == u'\n') --cut;  // a line break goes whole or not at all
    insert.resize(cut);
  }
  // An empty insert still deletes a selection, which is how the two delete methods use it.
  if (insert.empty() && start == end) return false;
  text_.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), insert);
  anchor_ = caret_ = start + static_cast<int32_t>(insert.size());
  return true;
}

bool EditText::type(const std::u16string& chars) {
  const uint64_t after = static_cast<uint64_t>(size() - (selectionEnd() - selectionStart())) + chars.size();
  if (after > limit_) return false;
  return replaceSelection(chars);
}

bool EditText::deleteBackward() {
  if (!hasSelection()) {
    if (caret_ == 0) return false;
    // Selects the character first, so that one path removes it; a CR LF goes as a whole.
    anchor_ = stepLeft(caret_);
  }
  return replaceSelection(u"");
}

bool EditText::deleteForward() {
  if (!hasSelection()) {
    if (caret_ == size()) return false;
    anchor_ = stepRight(caret_);
  }
  return replaceSelection(u"");
}

int32_t EditText::stepLeft(int32_t pos) const {
  if (pos <= 0) return 0;
  return isPair(pos - 2) ? pos - 2 : pos - 1;
}

int32_t EditText::stepRight(int32_t pos) const {
  if (pos >= size()) return size();
  return isPair(pos) ? pos + 2 : pos + 1;
}

// ---- layout ----

void EditText::layout(const std::u16string& shown, int32_t wrapWidth, const Advance& advance) {
  shown_ = shown;
  lines_.clear();
  int32_t begin = 0;
  for (;;) {
    int32_t end = begin;
    while (end < size() && !isPair(end)) ++end;
    if (wrapWidth > 0) {
      wrapParagraph(begin, end, wrapWidth, advance);
    } else {
      lines_.push_back({begin, end, false});
    }
    if (end == size()) break;
    begin = end + 2;
  }
}

void EditText::wrapParagraph(int32_t begin, int32_t end, int32_t wrapWidth, const Advance& advance) {
  int32_t start = begin;
  for (;;) {
    int32_t x = 0, i = start, lastBreak = -1;
    while (i < end) {
      const char16_t ch = shown_[static_cast<size_t>(i)];
      const int32_t width = advance(ch);
      if (ch != u' ' && x + width > wrapWidth) break;  // spaces may run past the edge
      x += width;
      ++i;
      if (ch == u' ' && (i == end || shown_[static_cast<size_t>(i)] != u' ')) lastBreak = i;
    }
    if (i == end) {
      lines_.push_back({start, end, false});
      return;
    }
    // Without a space to break at, the word is split at i. At least one character is taken, or a
    // character wider than the line would loop forever.
    const int32_t brk = lastBreak > start ? lastBreak : std::max(i, start + 1);
    lines_.push_back({start, brk, true});
    start = brk;
  }
}

int32_t EditText::lineOf(int32_t pos) const {
  int32_t line = 0;
  for (int32_t i = 1; i < static_cast<int32_t>(lines_.size()); ++i) {
    if (lines_[static_cast<size_t>(i)].begin > pos) break;
    line = i;
  }
  return line;
}

int32_t EditText::xOf(int32_t pos, const Advance& advance) const {
  const EditLine& line = lines_[static_cast<size_t>(lineOf(pos))];
  int32_t x = 0;
  for (int32_t i = line.begin; i < std::min(pos, line.end); ++i) x += advance(shown_[static_cast<size_t>(i)]);
  return x;
}

int32_t EditText::positionAt(int32_t lineIndex, int32_t x, const Advance& advance) const {
  lineIndex = std::clamp(lineIndex, 0, static_cast<int32_t>(lines_.size()) - 1);
  const EditLine& line = lines_[static_cast<size_t>(lineIndex)];
  // A wrapped line's end is the next line's start: stop before its last character.
  const int32_t last = line.wrapped ? std::max(line.begin, line.end - 1) : line.end;
  int32_t left = 0;
  for (int32_t i = line.begin; i < last; ++i) {
    const int32_t width = advance(shown_[static_cast<size_t>(i)]);
    // The middle of a character decides its side: for a width of 7, x 3 falls before it and x 4
    // after it.
    if (x < left + (width + 1) / 2) return i;
    left += width;
  }
  return last;
}

}  // namespace vylo::wsys
