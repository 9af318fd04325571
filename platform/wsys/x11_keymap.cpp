#include "platform/wsys/x11_keymap.h"

#include <cstdlib>
#include <utility>

#include "platform/wsys/input.h"

namespace vylo::wsys {

namespace {

constexpr uint16_t kShiftMask = XCB_MOD_MASK_SHIFT;
constexpr uint16_t kNumLockMask = XCB_MOD_MASK_2;  // where servers put NumLock

bool isKeypad(uint32_t keysym) { return keysym >= 0xFF80 && keysym <= 0xFFBD; }

struct KeysymKey {
  uint32_t keysym;
  int32_t virtualKey;
};

constexpr KeysymKey kKeys[] = {
    {0xFF08, vk::kBack},    // BackSpace
    {0xFF0D, vk::kReturn},  // Return
    {0xFF8D, vk::kReturn},  // KP_Enter
    {0xFF1B, vk::kEscape},  // Escape
    {0xFF51, vk::kLeft},    {0xFF52, vk::kUp},    {0xFF53, vk::kRight}, {0xFF54, vk::kDown},
    {0xFF96, vk::kLeft},    {0xFF97, vk::kUp},    {0xFF98, vk::kRight}, {0xFF99, vk::kDown},  // keypad arrows
    {0xFFBE, vk::kF1},      {0xFFBF, vk::kF2},    {0xFFC0, vk::kF3},    {0xFFC1, vk::kF4},
    {0x002A, vk::kStar},    // asterisk
    {0xFFAA, vk::kStar},    // KP_Multiply
    {0x0023, vk::kPound},   // numbersign
    {0xFF9D, vk::kAction},  // KP_Begin, the keypad's centre
};

}  // namespace

void X11Keymap::load(xcb_connection_t* connection) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  uint8_t first = setup->min_keycode;
  uint8_t count = static_cast<uint8_t>(setup->max_keycode - first + 1);
  xcb_get_keyboard_mapping_reply_t* reply =
      xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, first, count), nullptr);
  if (reply == nullptr) return;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
  int32_t length = xcb_get_keyboard_mapping_keysyms_length(reply);
  set(first, reply->keysyms_per_keycode, std::vector<uint32_t>(syms, syms + length));
  std::free(reply);
}

void X11Keymap::set(uint8_t firstKeycode, uint8_t perKeycode, std::vector<uint32_t> keysyms) {
  firstKeycode_ = firstKeycode;
  perKeycode_ = perKeycode;
  keysyms_ = std::move(keysyms);
}

uint32_t X11Keymap::column(uint8_t keycode, int32_t index) const {
  if (keycode < firstKeycode_ || index >= perKeycode_) return 0;
  size_t at = static_cast<size_t>(keycode - firstKeycode_) * perKeycode_ + static_cast<size_t>(index);
  return at < keysyms_.size() ? keysyms_[at] : 0;
}

uint32_t X11Keymap::keysym(uint8_t keycode, uint16_t state) const {
  uint32_t plain = column(keycode, 0);
  uint32_t shifted = column(keycode, 1);
  if (shifted == 0) return plain;
  bool shift = (state & kShiftMask) != 0;
  if ((state & kNumLockMask) != 0 && isKeypad(shifted)) shift = !shift;
  return shift ? shifted : plain;
}

int32_t x11VirtualKey(uint32_t keysym) {
  if (keysym >= '0' && keysym <= '9') return vk::k0 + static_cast<int32_t>(keysym - '0');
  if (keysym >= 0xFFB0 && keysym <= 0xFFB9) return vk::k0 + static_cast<int32_t>(keysym - 0xFFB0);  // KP_0..KP_9
  // The handset's letter keys; a capital, typed with Shift, stays a character.
  if (keysym >= 'a' && keysym <= 'z') return vk::kA + static_cast<int32_t>(keysym - 'a');
  for (const KeysymKey& k : kKeys) {
    if (k.keysym == keysym) return k.virtualKey;
  }
  return 0;
}

uint16_t x11Character(uint32_t keysym) {
  if (x11VirtualKey(keysym) != 0) return 0;
  // Latin-1 keysyms are their characters; 0x01000000 + code is any other.
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return static_cast<uint16_t>(keysym);
  if (keysym >= 0x01000100 && keysym <= 0x0100FFFF) return static_cast<uint16_t>(keysym & 0xFFFF);
  return 0;
}

}  // namespace vylo::wsys
