/*
 * Fills a popup dialog with a list of choices and closes the dialog with the row the user takes.
 * CreateItem copies in the elements, marks the current choice and scrolls to it; a click or Enter
 * then goes through Choose, which hands the marked row to the parent dialog's End.
 */
#include "native/form/items/native_list_for_popup.h"

#include "native/form/item_manager.h"
#include "native/form/items/popup_choice_group_dlg.h"
#include "platform/wsys/dialog.h"
#include "platform/wsys/controls.h"
#include "platform/wsys/list_view.h"

namespace vylo::form {

using namespace vylo::wsys;

namespace {
constexpr WPARAM kEnter = 13;
constexpr int32_t kByKey = -2;
}  // namespace

HWND NativeListForPopup::CreateItem(HWND dialog, std::vector<ChoiceElement> fresh, int32_t selected) {
  choiceType = kChoiceImplicit;
  const RECT client = clientOf(dialog);
  if (Create(dialog, client) == nullptr) return nullptr;
  // The count is taken from fresh here because the move below empties it.
  const bool overflows = static_cast<int64_t>(fresh.size()) * kRowHeight > client.height();
  SetUpColumn(client.width() - (overflows ? scrollBarWidth() : 0));
  elements = std::move(fresh);
  // A selection outside the rows becomes -1, and no row is marked or scrolled to.
  selectedIndex = IsRow(selected) ? selected : -1;
  SetRowCount(static_cast<int32_t>(elements.size()));
  SetFocus(m_hWnd);
  if (IsRow(selected)) {
    MarkRow(selected);
    ListView_EnsureVisible(m_hWnd, selected, 0);
  }
  return m_hWnd;
}

void NativeListForPopup::Choose(int32_t tappedRow) {
  if (tappedRow != kByKey && !IsRow(tappedRow)) return;
  // The marked row is the result; the tapped one just rules out clicks beside the rows. Without a
  // marked row or a dialog the popup stays open.
  const int32_t row = ListView_GetSelectionMark(m_hWnd);
  PopupChoiceGroupDlg* dialog = PopupChoiceGroupDlg::FromWindow(GetParent(m_hWnd));
  if (IsRow(row) && dialog != nullptr) dialog->End(row);
}

BOOL NativeListForPopup::OnItemMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    case OCM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(static_cast<uintptr_t>(static_cast<uint32_t>(lParam)));
      if (header->code != NM_CLICK) break;
      Choose(reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem);
      result = 0;
      return 1;
    }
    case WM_CHAR:
      if (wParam != kEnter) break;
      Choose(kByKey);
      result = 0;
      return 1;
    case WM_GETDLGCODE:
      // Without this the dialog handling could take Enter before WM_CHAR arrives.
      result = DLGC_WANTALLKEYS;
      return 1;
    default:
      break;
  }
  return HandleListMessage(msg, wParam, lParam, result) ? 1 : 0;
}

}  // namespace vylo::form
