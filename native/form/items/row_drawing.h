// How a row of the list items looks: the highlight only while the list has
// the focus, a check box (MULTIPLE) or radio button (EXCLUSIVE) as high as
// the row, the indentation an element text may carry, the image centred in
// the row and cut to it, then the text centred vertically.
#pragma once

#include <cstdint>
#include <string>

#include "native/form/items/choice_element.h"
#include "native/form/items/marquee.h"
#include "platform/wsys/gdi.h"

namespace vylo::form {

// A text of two characters or more starting with U+0007 is indented by the
// second character's code in pixels; those two are not drawn.
struct RowText {
  int32_t indent = 0;
  std::u16string shown;
};
RowText splitIndentation(const std::u16string& text);

struct RowLook {
  int32_t choiceType = kChoiceImplicit;
  bool highlighted = false;     // the row is selected and the list has the focus
  bool fillBackground = true;   // false: the window colour is left to the window
};

// Where the row's text went: its area and width (a wider text wants a marquee).
struct RowTextPlace {
  wsys::RECT area{0, 0, 0, 0};
  int32_t textWidth = 0;
  std::u16string shown;
};

RowTextPlace drawChoiceRow(wsys::HDC dc, const wsys::RECT& row, const ChoiceElement& element, const RowLook& look);

// One drawing tick of the marquee: the text area filled with the highlight
// (from one pixel below its top), the text at its offset, clipped.
void drawMarqueeText(wsys::HDC dc, const MarqueeState& marquee);

}  // namespace vylo::form
