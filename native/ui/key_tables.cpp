#include "native/ui/key_tables.h"

namespace {

struct VirtualKeyCode {
  int32_t virtualKey;
  int32_t keyCode;
};

// MIDP codes: -1..-4 arrows, -5 SELECT, -6/-7 soft keys, -8 CLEAR, -10 SEND, -11 END.
constexpr VirtualKeyCode kVirtualKeys[] = {
    {0x08, -8},  {0x1B, -8},  {0x0D, -5},  {0x86, -5},  {0x26, -1},  {0x28, -2},  {0x25, -3},
    {0x27, -4},  {0x70, -6},  {0x71, -7},  {0x72, -10}, {0x73, -11}, {0x77, '*'}, {0x78, '#'},
};

struct KeyName {
  int32_t keyCode;
  const char* name;
};

constexpr KeyName kKeyNames[] = {
    {-1, "UP"},     {-2, "DOWN"},   {-3, "LEFT"}, {-4, "RIGHT"}, {-5, "SELECT"}, {-6, "SOFT1"},
    {-7, "SOFT2"},  {-8, "CLEAR"},  {-10, "SEND"}, {-11, "END"}, {-12, "POWER"}, {'0', "0"},
    {'1', "1"},     {'2', "2"},     {'3', "3"},   {'4', "4"},    {'5', "5"},      {'6', "6"},
    {'7', "7"},     {'8', "8"},     {'9', "9"},   {'*', "*"},    {'#', "#"},
};

struct GameAction {
  int32_t keyCode;
  int32_t action;
};

// UP 1, LEFT 2, RIGHT 5, DOWN 6, FIRE 8, GAME_A..GAME_D 9..12; 0 a key without one.
constexpr GameAction kGameActions[] = {
    {'2', 1}, {-1, 1}, {'4', 2}, {-3, 2}, {'6', 5}, {-4, 5}, {'8', 6},  {-2, 6},   {'5', 8},  {-5, 8},
    {'1', 9}, {'3', 10}, {'7', 11}, {'9', 12}, {'0', 0}, {'*', 0}, {'#', 0}, {-6, 0}, {-7, 0}, {-8, 0},
    {-10, 0}, {-11, 0}, {-12, 0},
};

struct ActionKey {
  int32_t actionOrKey;
  int32_t keyCode;
};

// Game actions 1-12, then the named keys 100-108.
constexpr ActionKey kActionKeys[] = {
    {1, -1},   {6, -2},   {2, -3},   {5, -4},   {8, -5},   {9, '1'},  {10, '3'}, {11, '7'}, {12, '9'},
    {100, -1}, {101, -2}, {102, -3}, {103, -4}, {104, -5}, {105, -6}, {106, -7}, {107, -11}, {108, -8},
};

}  // namespace

int32_t OPL_ui_translateKey(int32_t virtualKey, int32_t shiftDown) {
  if (virtualKey >= '0' && virtualKey <= '9') {
    if (!shiftDown) return virtualKey;
    return virtualKey == '3' ? '#' : virtualKey == '8' ? '*' : 0;
  }
  for (const VirtualKeyCode& k : kVirtualKeys)
    if (k.virtualKey == virtualKey) return k.keyCode;
  return 0;
}

const char* OPL_ui_getKeyName(int32_t keyCode) {
  for (const KeyName& k : kKeyNames)
    if (k.keyCode == keyCode) return k.name;
  return nullptr;
}

int32_t OPL_ui_getGameAction(int32_t keyCode) {
  for (const GameAction& g : kGameActions)
    if (g.keyCode == keyCode) return g.action;
  return -1;
}

int32_t OPL_ui_getKeyCode(int32_t actionOrKey) {
  for (const ActionKey& a : kActionKeys)
    if (a.actionOrKey == actionOrKey) return a.keyCode;
  return 0;
}
