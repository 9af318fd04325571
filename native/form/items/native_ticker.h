// The ticker strip across the top of a screen: its text, line feeds shown as
// spaces, enters from the right and moves 2 pixels left every 100 ms; once
// it has left on the left it enters again from the right.
#pragma once

#include <cstdint>
#include <string>

#include "native/form/native_item.h"
#include "platform/wsys/geometry.h"

namespace vylo::form {

constexpr int32_t kTickerHeight = 19;
constexpr uintptr_t kTickerTimer = 713;
constexpr uint32_t kTickerPeriodMs = 100;
constexpr int32_t kTickerStep = 2;

struct TickerTraits {
  static constexpr const char16_t* className = u"VyloTicker";
  static constexpr const char16_t* superclassName = u"STATIC";
  static constexpr DWORD style = 0x50800000;  // child, visible, border
  static constexpr DWORD exStyle = 0;
};

class NativeTicker : public SimpleItemImpl<NativeTicker, TickerTraits> {
 public:
  // The strip: the form's client width, kTickerHeight high, at its top.
  HWND CreateItem(HWND form);
  // Restarts the text from the right edge and the timer.
  void SetTickerText(const char16_t* text, int32_t length);
  // One timer step.
  void Tick();
  // Full screen folds the strip to nothing; leaving it gives the strip back
  // across the form's client width.
  void SetStripShown(bool shown);

  BOOL OnItemMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

  std::u16string tickerText;
  wsys::RECT tickerRect{0, 0, 0, 0};
  int32_t tickerPosition = 0;
  int32_t created = 0;
  bool stripShown = true;  // false while full screen has folded it

 private:
  void Paint();
  int32_t TextWidth();
};

}  // namespace vylo::form

namespace vylo::form {

// A canvas region's rows on the form window while a ticker strip shows:
// moved down by the strip's height and clipped at the client bottom.
struct CanvasRows {
  int32_t top;
  int32_t height;  // 0 or more
};
CanvasRows canvasRowsBelowTicker(int32_t y, int32_t height, int32_t tickerHeight, int32_t clientBottom);

}  // namespace vylo::form
