// One element of a List or ChoiceGroup as the list items keep it: the
// element's image (a bitmap the Java Image owns; the element only refers to
// it), its size, its text and its selection flag.
#pragma once

#include <cstdint>
#include <string>

#include "platform/wsys/win_types.h"

namespace vylo::form {

struct ChoiceElement {
  wsys::HBITMAP image = nullptr;  // null when the element has none
  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  std::u16string text;
  int32_t selected = 0;  // only the low byte is reported
};

// The served API's choice types.
constexpr int32_t kChoiceExclusive = 1;
constexpr int32_t kChoiceMultiple = 2;
constexpr int32_t kChoiceImplicit = 3;
constexpr int32_t kChoicePopup = 4;

}  // namespace vylo::form
