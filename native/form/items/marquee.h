// The marquee of a selected row whose text is wider than its row: the text
// slides 2 pixels a tick (timer 1, every 100 ms) to its end, waits 15 ticks,
// slides back, waits again. The state steps without a clock of its own, so
// the timer drives it in the list and a test drives it tick by tick.
#pragma once

#include <cstdint>
#include <string>

#include "platform/wsys/win_types.h"

namespace vylo::form {

constexpr wsys::UINT kMarqueeTimerId = 1;
constexpr wsys::UINT kMarqueeIntervalMs = 100;
constexpr int32_t kMarqueeStepPixels = 2;
constexpr int32_t kMarqueePauseTicks = 15;

struct MarqueeState {
  std::u16string text;   // empty while no marquee runs
  int32_t width = 0;     // the text's width in pixels
  int32_t offset = 0;    // 0 or negative: where the text starts, from rect.left
  int32_t step = -kMarqueeStepPixels;
  int32_t pause = 0;     // ticks left to wait
  wsys::RECT rect{0, 0, 0, 0};  // the row's text area

  bool running() const { return !text.empty(); }
};

// Only a text wider than its area scrolls.
inline bool marqueeWanted(int32_t textWidth, int32_t areaWidth) { return textWidth > areaWidth; }

// Starts at the text's beginning with the first pause.
void startMarquee(MarqueeState& marquee, const std::u16string& text, int32_t textWidth, const wsys::RECT& area);
void stopMarquee(MarqueeState& marquee);

// One tick: false while pausing (nothing to draw); otherwise the offset has
// moved and the text is to be drawn at rect.left + offset. At either end the
// step reverses and a pause begins.
bool stepMarquee(MarqueeState& marquee);

}  // namespace vylo::form
