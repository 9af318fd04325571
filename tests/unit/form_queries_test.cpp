/*
 * Calls four form queries through their C names and compares the plain integers they return.
 * Values outside the known range are tried beside the valid ones: an unknown alert type still
 * returns 1 and beeps, and an unknown colour specifier gives 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/beep.h"
#include "layout/object_layout.h"

extern "C" {
int32_t OPL_form_playAlertSound(int32_t alertType);
int32_t OPL_form_getColor(vylo::ObjectHeader* display, int32_t specifier);
int32_t OPL_form_getBorderStyle(int32_t highlighted);
int32_t OPL_form_clampTextBoxSize(int32_t size);
}

namespace {

TEST(FormQueries, AlertTypesBeepTheirKindAndOthersTheSimpleBeep) {
  // The history is shared and keeps growing, so beeps from earlier tests would break the exact
  // comparison below.
  vylo::platform::clearBeepHistory();
  for (int32_t type : {1, 2, 3, 4, 5, 9, 0, -1}) EXPECT_EQ(OPL_form_playAlertSound(type), 1) << type;
  const uint32_t simple = vylo::platform::MB_SIMPLE_BEEP;
  std::vector<uint32_t> expected = {0x40, 0x30, 0x10, 0, 0x20, simple, simple, simple};
  EXPECT_EQ(vylo::platform::beepHistory(), expected);
}

TEST(FormQueries, ColoursAreTheThemesInRedGreenBlueOrder) {
  const int32_t expected[] = {0xFFFFFF, 0x000000, 0x000080, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0, 0};
  const int32_t specifiers[] = {0, 1, 2, 3, 4, 5, 7, -1};
  for (int i = 0; i < 8; i++) EXPECT_EQ(OPL_form_getColor(nullptr, specifiers[i]), expected[i]) << specifiers[i];
}

TEST(FormQueries, BordersAndTextSizes) {
  EXPECT_EQ(OPL_form_getBorderStyle(1), 0);  // solid
  EXPECT_EQ(OPL_form_getBorderStyle(0), 1);  // dotted
  // A size above 32577 is cut to it; smaller ones pass through unchanged.
  EXPECT_EQ(OPL_form_clampTextBoxSize(40000), 32577);
  EXPECT_EQ(OPL_form_clampTextBoxSize(100), 100);
}

}  // namespace
