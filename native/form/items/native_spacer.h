// A Spacer: a plain window of its minimum size in the window colour.
#pragma once

#include <cstdint>

#include "native/form/native_item.h"

namespace vylo::form {

struct SpacerTraits {
  static constexpr const char16_t* className = u"VyloSpacer";
  static constexpr const char16_t* superclassName = nullptr;
  static constexpr DWORD style = 0x50000000;  // child, visible
  static constexpr DWORD exStyle = 0;
};

class NativeSpacer : public SimpleItemImpl<NativeSpacer, SpacerTraits> {
 public:
  HWND CreateItem(HWND form, int32_t minWidth, int32_t minHeight);
  // The window becomes minWidth x minHeight, without a repaint.
  void SetMinimumSize(int32_t minWidth, int32_t minHeight);

  BOOL OnItemMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
};

}  // namespace vylo::form
