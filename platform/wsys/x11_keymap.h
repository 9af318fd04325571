// The X server's core keyboard mapping (keycode to keysyms, no XKB) and what
// a keysym means to the handset: a virtual key, a character, or nothing.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

namespace vylo::wsys {

class X11Keymap {
 public:
  // Asks the server for the mapping of every keycode (one round trip).
  void load(xcb_connection_t* connection);
  // The mapping as the server sends it: perKeycode keysyms for each keycode
  // from firstKeycode on.
  void set(uint8_t firstKeycode, uint8_t perKeycode, std::vector<uint32_t> keysyms);

  // The keysym of a key in the first group: the second column with Shift
  // (or NumLock on a keypad key) when it has one, else the first.
  uint32_t keysym(uint8_t keycode, uint16_t state) const;

 private:
  uint32_t column(uint8_t keycode, int32_t index) const;

  uint8_t firstKeycode_ = 0;
  uint8_t perKeycode_ = 0;
  std::vector<uint32_t> keysyms_;
};

// The virtual key of a keysym (input.h); 0 when it has none.
int32_t x11VirtualKey(uint32_t keysym);
// The character a keysym types when it has no virtual key; 0 when none.
uint16_t x11Character(uint32_t keysym);

}  // namespace vylo::wsys
