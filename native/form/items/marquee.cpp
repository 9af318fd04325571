/*
 * Slides a text offset between 0 and the point where the text's end shows, with a pause at each
 * turn.
 */
#include "native/form/items/marquee.h"

namespace vylo::form {

void startMarquee(MarqueeState& marquee, const std::u16string& text, int32_t textWidth, const wsys::RECT& area) {
  marquee.text = text;
  marquee.width = textWidth;
  marquee.offset = 0;
  marquee.step = -kMarqueeStepPixels;
  marquee.pause = kMarqueePauseTicks;
  marquee.rect = area;
}

void stopMarquee(MarqueeState& marquee) { marquee.text.clear(); }

bool stepMarquee(MarqueeState& marquee) {
  if (marquee.pause > 0) {
    --marquee.pause;
    return false;
  }
  marquee.offset += marquee.step;
  const int32_t leftmost = marquee.rect.width() - marquee.width;  // the text's end at the area's right edge
  // A 105 pixel text in a 100 pixel area has leftmost -5: the offset goes -2, -4, -6, turns, and
  // returns to 0.
  if (marquee.offset < leftmost || marquee.offset >= 0) {
    marquee.step = -marquee.step;
    marquee.pause = kMarqueePauseTicks;
  }
  return true;
}

}  // namespace vylo::form
