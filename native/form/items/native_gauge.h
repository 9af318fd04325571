// A Gauge in a Form, or an Alert's activity indicator. A definite gauge is
// a progress bar two thirds of the form wide, with "value/max" on it when
// the user may move it (LEFT, RIGHT, the pen; each change is committed at
// once, sub-code 15). An indefinite gauge (maximum -1) is 32 x 32 and drawn
// here: its value is one of four states, the running ones animated in eight
// frames, CONTINUOUS_RUNNING by timer 1.
#pragma once

#include <cstdint>

#include "native/form/native_item.h"
#include "platform/wsys/progress_bar.h"

namespace vylo::form {

constexpr int32_t kGaugeIndefinite = -1;
constexpr int32_t kGaugeContinuousIdle = 0;
constexpr int32_t kGaugeIncrementalIdle = 1;
constexpr int32_t kGaugeContinuousRunning = 2;
constexpr int32_t kGaugeIncrementalUpdating = 3;
constexpr int32_t kGaugeFrames = 8;
constexpr int32_t kGaugeHeight = 16;
constexpr int32_t kIndefiniteGaugeSide = 32;
constexpr uintptr_t kGaugeTimer = 1;
constexpr wsys::UINT kGaugeTickMs = 200;
constexpr wsys::UINT kGaugeFirstTickMs = 250;  // a gauge made already running

struct GaugeTraits {
  static constexpr const char16_t* className = u"VyloGauge";
  static constexpr const char16_t* superclassName = wsys::PROGRESS_CLASS;
  // child, visible, tab stop, PBS_SMOOTH
  static constexpr DWORD style = 0x50010001;
  static constexpr DWORD exStyle = 0;
};

class NativeGauge : public CommonItemImpl<NativeGauge, GaugeTraits> {
 public:
  // A child of the form below anything visible; the layout moves it.
  HWND CreateItem(HWND form);
  // A new or pooled gauge takes its values: size, range, position and, for
  // one already running, its timer.
  void Setup(bool isInteractive, int32_t max, int32_t initial, int32_t itemLayout);
  // A new maximum resizes the window (definite and indefinite differ) and
  // sets the bar's range; the same maximum changes nothing.
  void SetMaxValue(int32_t max);
  // A definite gauge's value, or an indefinite one's state (the same state
  // again only advances INCREMENTAL_UPDATING).
  void SetValue(int32_t v);
  // One animation step (timer 1).
  void NextFrame();

  BOOL CommitValue() override;
  // Into the pool: a hidden gauge does not animate.
  void ClearCommandsAndLabel() override;
  BOOL OnItemMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

  uint8_t interactive = 0;
  int32_t maxValue = 100;
  int32_t value = 0;
  int32_t frame = 0;

 private:
  bool Indefinite() const { return maxValue == kGaugeIndefinite; }
  bool HasWindow() const;
  void ApplySizeAndRange();
  void EnterState(int32_t state, wsys::UINT tickMs);
  // The user's new value: committed when the bar showed another, then shown.
  void MoveTo(int32_t newValue);
  bool OnKeyDown(WPARAM virtualKey, LPARAM keyData);
  void OnPenDown(LPARAM point);
  void PaintDefiniteOverlay();
  void PaintIndefinite();
};

// The value the pen at x gives on a bar whose client area spans left..right:
// max x (x - left) / (right - left), in 64 bits.
int32_t gaugeValueAt(int32_t max, int32_t x, int32_t left, int32_t right);

}  // namespace vylo::form
