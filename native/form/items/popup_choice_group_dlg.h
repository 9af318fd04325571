// The popup dialog of a POPUP choice group: a full-screen shell dialog
// (template 107) with a Done button and an empty menu bar, holding a list
// of a copy of the group's elements. It ends with the row chosen, or -1
// when cancelled (Back) or when the group's contents change meanwhile.
#pragma once

#include <cstdint>
#include <vector>

#include "native/form/items/choice_element.h"
#include "native/form/items/native_list_for_popup.h"
#include "platform/wsys/dialog.h"

namespace vylo::form {

class PopupChoiceGroupDlg {
 public:
  PopupChoiceGroupDlg(std::vector<ChoiceElement> elements, int32_t selectedIndex);
  ~PopupChoiceGroupDlg();
  PopupChoiceGroupDlg(const PopupChoiceGroupDlg&) = delete;
  PopupChoiceGroupDlg& operator=(const PopupChoiceGroupDlg&) = delete;

  // Shows the dialog modally over the owner; the row chosen or -1.
  int32_t DoModal(HWND owner);
  // Ends the shown dialog with the result (nothing when none is shown).
  void End(int32_t result);
  // The dialog object of a popup dialog window, or null.
  static PopupChoiceGroupDlg* FromWindow(HWND hwnd);

  HWND hwnd = nullptr;

 private:
  static wsys::INT_PTR DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void OnInitDialog();

  std::vector<ChoiceElement> elements_;
  int32_t selectedIndex_;
  int32_t result_ = -1;  // a dialog ended any other way (destroyed, quit) chose nothing
  NativeListForPopup* list_ = nullptr;
};

}  // namespace vylo::form
