// The key tables of the main window and the form screens, row by row as the
// handset defines them.
#include <gtest/gtest.h>

#include <string>

#include "native/ui/key_tables.h"

namespace {

TEST(UiKeyTables, VirtualKeysToKeyCodes) {
  struct Row {
    int32_t virtualKey;
    bool shift;
    int32_t keyCode;
  };
  const Row rows[] = {
      {0x08, false, -8},  {0x1B, false, -8},  {0x0D, false, -5},  {0x86, false, -5},  {0x26, false, -1},
      {0x28, false, -2},  {0x25, false, -3},  {0x27, false, -4},  {0x30, false, '0'}, {0x35, false, '5'},
      {0x39, false, '9'}, {0x33, true, '#'},  {0x38, true, '*'},  {0x35, true, 0},    {0x30, true, 0},
      {0x70, false, -6},  {0x71, false, -7},  {0x72, false, -10}, {0x73, false, -11}, {0x77, false, '*'},
      {0x78, false, '#'}, {0x41, false, 0},   {0x10, false, 0},   {0x74, false, 0},   {0x0D, true, -5},
  };
  for (const Row& r : rows)
    EXPECT_EQ(OPL_ui_translateKey(r.virtualKey, r.shift ? 1 : 0), r.keyCode) << std::hex << r.virtualKey << " shift " << r.shift;
}

TEST(UiKeyTables, KeyNames) {
  struct Row {
    int32_t keyCode;
    const char* name;
  };
  const Row rows[] = {
      {-1, "UP"},    {-2, "DOWN"}, {-3, "LEFT"}, {-4, "RIGHT"}, {-5, "SELECT"}, {-6, "SOFT1"}, {-7, "SOFT2"},
      {-8, "CLEAR"}, {-10, "SEND"}, {-11, "END"}, {-12, "POWER"}, {'0', "0"},   {'7', "7"},    {'9', "9"},
      {'*', "*"},    {'#', "#"},   {-9, nullptr}, {0, nullptr},  {-13, nullptr}, {'A', nullptr}, {'a', nullptr},
  };
  for (const Row& r : rows) {
    const char* name = OPL_ui_getKeyName(r.keyCode);
    if (r.name == nullptr) {
      EXPECT_EQ(name, nullptr) << r.keyCode;
    } else {
      ASSERT_NE(name, nullptr) << r.keyCode;
      EXPECT_EQ(std::string(name), r.name) << r.keyCode;
    }
  }
}

TEST(UiKeyTables, GameActions) {
  struct Row {
    int32_t keyCode;
    int32_t action;
  };
  const Row rows[] = {
      {'2', 1}, {-1, 1}, {'4', 2}, {-3, 2}, {'6', 5}, {-4, 5}, {'8', 6}, {-2, 6}, {'5', 8}, {-5, 8},
      {'1', 9}, {'3', 10}, {'7', 11}, {'9', 12}, {'0', 0}, {'*', 0}, {'#', 0}, {-6, 0}, {-7, 0}, {-8, 0},
      {-10, 0}, {-11, 0}, {-12, 0}, {-9, -1}, {0, -1}, {'A', -1}, {-13, -1}, {100, -1},
  };
  for (const Row& r : rows) EXPECT_EQ(OPL_ui_getGameAction(r.keyCode), r.action) << r.keyCode;
}

TEST(UiKeyTables, KeyCodesOfActionsAndNamedKeys) {
  struct Row {
    int32_t actionOrKey;
    int32_t keyCode;
  };
  const Row rows[] = {
      {1, -1},    {100, -1},  {6, -2},    {101, -2},  {2, -3},    {102, -3},  {5, -4}, {103, -4},
      {8, -5},    {104, -5},  {9, 49},    {10, 51},   {11, 55},   {12, 57},   {105, -6}, {106, -7},
      {107, -11}, {108, -8},  {0, 0},     {3, 0},     {4, 0},     {7, 0},     {13, 0}, {99, 0},
      {109, 0},   {-1, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(OPL_ui_getKeyCode(r.actionOrKey), r.keyCode) << r.actionOrKey;
}

}  // namespace
