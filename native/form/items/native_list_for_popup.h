// The list inside the popup dialog of a POPUP choice group: IMPLICIT, rows
// 24 pixels high, over the dialog's client area. A tap or Enter on a row
// ends the dialog with that row.
#pragma once

#include <cstdint>
#include <vector>

#include "native/form/items/choice_list_window.h"
#include "native/form/native_item.h"

namespace vylo::form {

struct ListForPopupTraits {
  static constexpr const char16_t* className = u"VyloListForPopup";
  static constexpr const char16_t* superclassName = u"SysListView32";
  static constexpr DWORD style = 0x50215405;
  static constexpr DWORD exStyle = 0x20;
};

class NativeListForPopup : public SimpleItemImpl<NativeListForPopup, ListForPopupTraits>,
                           public ChoiceListBaseT<NativeListForPopup> {
 public:
  static constexpr int32_t kRowHeight = 24;

  // Over the dialog's client area; the elements, the focus, and the mark
  // on the given row.
  HWND CreateItem(HWND dialog, std::vector<ChoiceElement> fresh, int32_t selected);
  BOOL OnItemMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void BeforeRowCount(int32_t) {}

 private:
  void Choose(int32_t tappedRow);
};

}  // namespace vylo::form
