// The one input path of the window system. Every front end (the X11 window,
// the headless input script) reports what the user did through the installed
// sink; the window system's sink turns it into messages for the focus window
// (WM_KEYDOWN/UP with the repeat bits, WM_CHAR through TranslateMessage,
// WM_LBUTTONDOWN/MOUSEMOVE/UP, WM_SIZE on rotation, WM_CLOSE, WM_ACTIVATE).
// Tests install a recording sink of their own.
#pragma once

#include <cstdint>

namespace vylo::wsys {

// Virtual key codes the front ends produce (the handset's values).
namespace vk {
constexpr int32_t kBack = 0x08;
constexpr int32_t kShift = 0x10;  // the script's; the X11 front end shifts the keysym instead
constexpr int32_t kReturn = 0x0D;
constexpr int32_t kEscape = 0x1B;
constexpr int32_t kLeft = 0x25;
constexpr int32_t kUp = 0x26;
constexpr int32_t kRight = 0x27;
constexpr int32_t kDown = 0x28;
constexpr int32_t k0 = 0x30;  // '0'..'9' are 0x30..0x39
constexpr int32_t kA = 0x41;  // the letter keys 'A'..'Z' are 0x41..0x5A
constexpr int32_t kF1 = 0x70;  // left soft key
constexpr int32_t kF2 = 0x71;  // right soft key
constexpr int32_t kF3 = 0x72;  // call (talk)
constexpr int32_t kF4 = 0x73;  // end
constexpr int32_t kStar = 0x77;   // '*' (the handset's F8)
constexpr int32_t kPound = 0x78;  // '#' (the handset's F9)
constexpr int32_t kAction = 0x86;  // the navigation pad's centre press
}  // namespace vk

enum class PenAction { kDown, kMove, kUp };

class InputSink {
 public:
  virtual ~InputSink() = default;
  // down with the key already down is an auto-repeat.
  virtual void key(int32_t virtualKey, bool down) = 0;
  // A character typed without a key of its own (the script's "char c").
  virtual void character(uint16_t ch) = 0;
  // Framebuffer coordinates.
  virtual void pen(PenAction action, int32_t x, int32_t y) = 0;
  // 0, 90, 180 or 270 degrees.
  virtual void rotate(int32_t degrees) = 0;
  // The user closed the window: WM_CLOSE to the top-level windows.
  virtual void close() = 0;
  // Iconified (false) or restored (true).
  virtual void activate(bool active) = 0;
};

// The sink input goes to; null drops input. Set before front ends start.
void setInputSink(InputSink* sink);
InputSink* inputSink();

}  // namespace vylo::wsys
