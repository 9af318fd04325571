// The key tables the main window and the form screens share: the handset's
// virtual keys to MIDP key codes, key names, game actions, and the key codes
// of game actions and named keys.
#pragma once

#include <cstdint>

namespace vylo::ui {

constexpr int32_t kVkShift = 0x10;
constexpr int32_t kVkAction = 0x86;  // the navigation pad's centre press

}  // namespace vylo::ui

extern "C" {
// 0 for a key with no MIDP code; shiftDown picks '#' and '*' on 3 and 8.
int32_t OPL_ui_translateKey(int32_t virtualKey, int32_t shiftDown);
// ASCII name, or null for a code without one.
const char* OPL_ui_getKeyName(int32_t keyCode);
// 1-12 the action, 0 a key without one, -1 not a key code.
int32_t OPL_ui_getGameAction(int32_t keyCode);
// Game action 1-12 or named key 100-108; 0 for anything else.
int32_t OPL_ui_getKeyCode(int32_t actionOrKey);
}
