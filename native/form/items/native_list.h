// The List screen's content: an owner-drawn list view filling the form
// window's client area, rows 24 pixels high. The user's selections go to
// the application as sub-code 11 (and the mark's moves as 12); an IMPLICIT
// list hands its select command to the command manager after a tap or
// Enter, and a tap-and-hold shows the screen's commands as a context menu.
#pragma once

#include <cstdint>
#include <vector>

#include "native/form/items/choice_list_window.h"
#include "native/form/native_item.h"

namespace vylo::form {

struct ListTraits {
  static constexpr const char16_t* className = u"VyloList";
  static constexpr const char16_t* superclassName = u"SysListView32";
  // child, visible, vertical scroll bar, tab stop, report, single selection,
  // owner drawn, owner data, no column header
  static constexpr DWORD style = 0x50215405;
  static constexpr DWORD exStyle = 0x20;
};

class NativeList : public SimpleItemImpl<NativeList, ListTraits>, public ChoiceListBaseT<NativeList> {
 public:
  static constexpr int32_t kRowHeight = 24;

  // Over the form's client area, with its column.
  HWND CreateItem(HWND form, int32_t choiceType);
  // The elements and select command of the descriptor; the mark on the
  // selection (IMPLICIT) or the first row; then the list takes the focus.
  void Fill(std::vector<ChoiceElement> fresh, int32_t selectCommandId);

  // IMPLICIT only: the mark becomes the selection and is reported.
  BOOL CommitValue() override;
  BOOL OnItemMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void BeforeRowCount(int32_t count);

  bool handled = false;      // the list item's own handled flag
  int32_t selectCommand = 0;  // native id of the select command, 0 when none

 private:
  // A tap (row under the pen, or -1 for none) or Enter (kByKey).
  static constexpr int32_t kByKey = -2;
  void Activate(int32_t tappedRow);
  bool OnPenDown(LPARAM lParam);
  void OnItemChanged(const wsys::NMLISTVIEW& change);
  void PostSelection(int32_t row, int32_t flag);
};

}  // namespace vylo::form
