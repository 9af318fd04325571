// The edit control's text model: the characters, the selection, the limit,
// and the lines the text is laid out in. It knows nothing of windows; the
// width of a character comes from the caller.
//
// Invariants: 0 <= anchor, caret <= size(); neither lies between the CR and
// the LF of a CR LF pair, which every edit and move treats as one character.
// The lines cover the text in order; a line breaks after a CR LF (which is
// not shown) or, when wrapping, after a run of spaces or inside a word too
// wide for a line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/wsys/edit_control.h"

namespace vylo::wsys {

struct EditLine {
  int32_t begin;
  int32_t end;        // what is shown ends here
  bool wrapped;       // the next line goes on at end without a break in the text
};

class EditText {
 public:
  using Advance = std::function<int32_t(char16_t)>;

  const std::u16string& text() const { return text_; }
  int32_t size() const { return static_cast<int32_t>(text_.size()); }
  int32_t caret() const { return caret_; }
  int32_t anchor() const { return anchor_; }
  int32_t selectionStart() const { return std::min(anchor_, caret_); }
  int32_t selectionEnd() const { return std::max(anchor_, caret_); }
  bool hasSelection() const { return anchor_ != caret_; }

  uint32_t limit() const { return limit_; }
  void setLimit(uint32_t limit) { limit_ = limit; }

  // The whole text, caret at 0. No limit applies.
  void setText(std::u16string text);
  // anchor and caret clamped into the text and off the middle of a CR LF.
  void select(int32_t anchor, int32_t caret);
  // Replaces the selection, cut so the text stays within the limit (never
  // between CR and LF); the caret follows what was inserted. False when
  // nothing changed.
  bool replaceSelection(std::u16string insert);
  // Typed characters over the selection: all or, past the limit, none (false).
  bool type(const std::u16string& chars);
  // The selection, else the character left (Backspace) or right (Delete) of the caret.
  bool deleteBackward();
  bool deleteForward();

  // One character left or right of pos, a CR LF pair counting as one.
  int32_t stepLeft(int32_t pos) const;
  int32_t stepRight(int32_t pos) const;

  // Lays the shown form of the text (shown: the text, or its mask, of the
  // same length) out in lines: at CR LF always, and when wrapWidth > 0 at
  // spaces (a word wider than a line is broken between characters).
  void layout(const std::u16string& shown, int32_t wrapWidth, const Advance& advance);
  const std::vector<EditLine>& lines() const { return lines_; }
  // The line holding pos (a position at a wrap belongs to the next line).
  int32_t lineOf(int32_t pos) const;
  // Pixels from the line's start to pos, and the position nearest to x.
  int32_t xOf(int32_t pos, const Advance& advance) const;
  int32_t positionAt(int32_t line, int32_t x, const Advance& advance) const;

 private:
  bool isPair(int32_t pos) const;  // a CR LF starts at pos
  void wrapParagraph(int32_t begin, int32_t end, int32_t wrapWidth, const Advance& advance);

  std::u16string text_;
  std::u16string shown_;
  int32_t anchor_ = 0;
  int32_t caret_ = 0;
  uint32_t limit_ = kEditDefaultLimit;
  std::vector<EditLine> lines_{{0, 0, false}};
};

}  // namespace vylo::wsys
