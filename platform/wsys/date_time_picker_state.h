// Inside the date-time picker: the state each control keeps (in its first
// window word) and what its files share: layout and painting, the keys,
// characters and pen, and telling the parent of a change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wsys/date_time_format.h"
#include "platform/wsys/date_time_picker.h"
#include "platform/wsys/gdi_text.h"

namespace vylo::wsys {

constexpr int32_t kPickerMargin = 3;  // the frame and two pixels of air before the text

struct PickerState {
  SYSTEMTIME time{};
  std::vector<FormatPart> parts;
  int32_t selected = -1;  // the selected part; -1 when the format has no field
  std::u16string typed;   // digits typed into the selected field, while its entry is open
  bool focused = false;
};

PickerState* pickerState(HWND hwnd);

// ---- layout and painting (date_time_picker_paint.cpp) ----
struct PartBox {
  std::u16string text;
  int32_t left;  // client x, after scrolling the selected field into view
  int32_t right;
};
// Each part's text and place, measured in the control's font.
std::vector<PartBox> layoutParts(HWND hwnd, const PickerState& st);
// The font the control draws with: its WM_SETFONT font, else the system font.
HFONT pickerFont(HWND hwnd);
// The whole text shown, as WM_GETTEXT gives it.
std::u16string shownPickerText(const PickerState& st);
void paintPicker(HWND hwnd, const PickerState& st);

// ---- the user's input (date_time_picker_input.cpp) ----
bool pickerKeyDown(HWND hwnd, int32_t key);  // false: not the control's key
void pickerChar(HWND hwnd, char16_t ch);
void pickerPenDown(HWND hwnd, Point p);
// Ends the selected field's entry: a typed value not yet taken is taken,
// clamped to the field's limits when all its digits were typed; a shorter
// one out of range leaves the field as it was.
void closeEntry(HWND hwnd);
// The first selectable part at or after `from` going by `step`, or -1.
int32_t selectableFrom(const PickerState& st, int32_t from, int32_t step);

}  // namespace vylo::wsys
