// A ChoiceGroup in a Form: an owner-drawn list view with a border, rows 20
// pixels high, as tall as its rows (one row for POPUP). UP and DOWN move
// inside the group, scrolling the form, before they leave it. Every change
// the user makes is reported at once as sub-code 17. A closed POPUP paints
// its selection itself and opens the popup dialog on Enter or a tap while
// it has the focus.
#pragma once

#include <cstdint>
#include <vector>

#include "native/form/items/choice_list_window.h"
#include "native/form/native_item.h"

namespace vylo::form {

class PopupChoiceGroupDlg;

struct ChoiceGroupTraits {
  static constexpr const char16_t* className = u"VyloChoiceGroup";
  static constexpr const char16_t* superclassName = u"SysListView32";
  // as the List's, with a border and without the scroll bar
  static constexpr DWORD style = 0x50815405;
  static constexpr DWORD exStyle = 0x20;
};

constexpr DWORD kListOwnerData = 0x1000;  // LVS_OWNERDATA

class NativeChoiceGroup : public CommonItemImpl<NativeChoiceGroup, ChoiceGroupTraits>,
                          public ChoiceListBaseT<NativeChoiceGroup> {
 public:
  static constexpr int32_t kRowHeight = 20;
  static constexpr int32_t kPopupArrowSpace = 10;  // the closed POPUP's arrow column

  // A child of the form below anything visible; a POPUP has no owner data.
  HWND CreateItem(HWND form, int32_t width, int32_t choiceType);
  // The descriptor's elements; the first row marked.
  void Fill(std::vector<ChoiceElement> fresh);

  BOOL CommitValue() override { return 1; }  // every change is reported at once
  void ClearCommandsAndLabel() override;
  BOOL OnItemMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void BeforeRowCount(int32_t count);

  bool handled = false;
  PopupChoiceGroupDlg* openPopup = nullptr;  // while its dialog is shown

 protected:
  void OnContentsChanging() override;

 private:
  void Activate(int32_t tappedRow);
  void ReportSelection(int32_t row, int32_t flag);
  bool MoveInside(WPARAM virtualKey);
  void PaintClosedPopup();
  void OpenPopup();
};

}  // namespace vylo::form
