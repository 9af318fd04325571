/*
 * Runs a full-window list whose rows can be marked, selected and activated. Pen, click and Enter
 * all end in a row taken from the list view's selection mark; the element's flag is updated, the
 * selection is posted for the current screen and the virtual machine is woken. With no current
 * screen nothing is posted. Moves of the selection are reported separately from the list view's
 * change notifications, and messages not used up here go on to HandleListMessage.
 */
#include "native/form/items/native_list.h"

#include <string>

#include "native/form/form_trace.h"
#include "native/form/form_upcalls.h"
#include "native/form/form_window.h"
#include "native/form/item_manager.h"
#include "platform/wsys/gesture.h"
#include "platform/wsys/controls.h"
#include "platform/wsys/list_view.h"

namespace vylo::form {

using namespace vylo::wsys;

namespace {

constexpr WPARAM kEnter = 13;

int32_t currentScreen() { return g_commandManager != nullptr ? g_commandManager->currentScreenId : 0; }

POINT pointOf(LPARAM lParam) {
  // The halves are signed: 0xFFFB has to become -5, a point left of or above the window, and not
  // 65531.
  return POINT{static_cast<int16_t>(LOWORD(static_cast<uint32_t>(lParam))),
               static_cast<int16_t>(HIWORD(static_cast<uint32_t>(lParam)))};
}

}  // namespace

HWND NativeList::CreateItem(HWND form, int32_t type) {
  choiceType = type;
  layout = kLayoutFill;
  const RECT client = clientOf(form);
  if (Create(form, client) == nullptr) return nullptr;
  SetUpColumn(client.width() - scrollBarWidth());
  return m_hWnd;
}

// An IMPLICIT list without a selection falls back to the first row like the other types, and an
// empty list gets no mark.
void NativeList::Fill(std::vector<ChoiceElement> fresh, int32_t selectCommandId) {
  SetElements(std::move(fresh));
  if (choiceType == kChoiceImplicit && selectedIndex >= 0) {
    MarkRow(selectedIndex);
  } else if (!elements.empty()) {
    MarkRow(0);
  }
  selectCommand = selectCommandId;
  SetFocus(m_hWnd);
}

// The column leaves room for the scroll bar when the rows overflow. The
// width is the list's own (it has no border): the client width would
// already lack a bar that shows, and the column would stop a bar short.
void NativeList::BeforeRowCount(int32_t count) {
  RECT client{0, 0, 0, 0};
  RECT window{0, 0, 0, 0};
  GetClientRect(m_hWnd, &client);
  GetWindowRect(m_hWnd, &window);
  // Rows that fit exactly need no bar: in a client area 240 high, 10 rows take 240 and fit, 11
  // take 264 and overflow.
  const bool overflows = static_cast<int64_t>(count) * kRowHeight > client.height();
  ListView_SetColumnWidth(m_hWnd, 0, window.width() - (overflows ? scrollBarWidth() : 0));
}

void NativeList::PostSelection(int32_t row, int32_t flag) {
  const int32_t screen = currentScreen();
  if (screen == 0) return;
  traceUpcall(11, "listSelection", std::to_string(screen) + " " + std::to_string(row) + " " + std::to_string(flag));
  OPL_form_postListSelection(screen, row, flag);
  formWindow().wakeVirtualMachine();
}

BOOL NativeList::CommitValue() {
  if (choiceType != kChoiceImplicit) return 1;
  const int32_t mark = ListView_GetSelectionMark(m_hWnd);
  if (!IsRow(mark)) return 1;
  SetSelected(mark, true);
  PostSelection(mark, 1);
  return 1;
}

void NativeList::Activate(int32_t tappedRow) {
  // The tapped row serves as a check, so a tap on empty space does nothing; the row acted on is
  // the marked one. Enter has no tapped row and passes kByKey, which differs from the -1 of a
  // miss.
  if (tappedRow != kByKey && !IsRow(tappedRow)) return;
  const int32_t row = ListView_GetSelectionMark(m_hWnd);
  if (!IsRow(row)) return;
  const bool flag = FlagAfterActivation(row);
  // The flag is stored before it is read back for the post, and the selection is posted before the
  // select command runs, so the command comes second.
  SetSelected(row, flag);
  PostSelection(row, elements[static_cast<size_t>(row)].selected & 0xFF);
  if (choiceType == kChoiceImplicit && selectCommand != 0 && g_commandManager != nullptr)
    g_commandManager->OnCommand(selectCommand);
}

// A row under the pen is selected and committed at once; on an IMPLICIT
// list a hold opens the screen's commands. True when the pen was used up.
bool NativeList::OnPenDown(LPARAM lParam) {
  LVHITTESTINFO hit{};
  hit.pt = pointOf(lParam);
  hit.flags = LVHT_ONITEMICON | LVHT_ONITEMLABEL;
  const int32_t row = ListView_HitTest(m_hWnd, &hit);
  if (!IsRow(row)) return false;
  ListView_SetItemState(m_hWnd, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // CommitValue works on the mark, so the mark must be on the new row before the call.
  ListView_SetSelectionMark(m_hWnd, row);
  CommitValue();
  // False lets the list view handle the pen as well.
  if (choiceType != kChoiceImplicit) return false;
  SHRGINFO gesture;
  gesture.hwndClient = m_hWnd;
  gesture.ptDown = hit.pt;
  gesture.dwFlags = SHRG_RETURNCMD;
  if (SHRecognizeGesture(&gesture) != GN_CONTEXTMENU) return false;
  POINT at = hit.pt;
  // The gesture takes client coordinates, the menu screen coordinates.
  ClientToScreen(m_hWnd, &at);
  if (g_commandManager != nullptr) g_commandManager->TrackContextPopup(at);
  return true;
}

void NativeList::OnItemChanged(const NMLISTVIEW& change) {
  // A move from row 2 to row 5 changes both rows; the test keeps the one that gained the
  // selection, so 5 is reported and 2 is not.
  const bool gained = (change.uChanged & LVIF_STATE) != 0 && (change.uNewState & LVIS_SELECTED) != 0 &&
                      (change.uOldState & LVIS_SELECTED) == 0;
  if (!gained || !IsRow(change.iItem)) return;
  const int32_t screen = currentScreen();
  if (screen == 0) return;
  traceUpcall(12, "listFocus", std::to_string(screen) + " " + std::to_string(change.iItem));
  OPL_form_postListFocus(screen, change.iItem);
}

BOOL NativeList::OnItemMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    case OCM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(static_cast<uintptr_t>(static_cast<uint32_t>(lParam)));
      if (header->code == NM_CLICK) {
        Activate(reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem);
        result = 0;
        return 1;
      }
      if (header->code == LVN_ITEMCHANGED) OnItemChanged(*reinterpret_cast<const NMLISTVIEW*>(header));
      break;
    }
    case WM_CHAR:
      if (wParam != kEnter) break;
      Activate(kByKey);
      result = 0;
      return 1;
    case WM_GETDLGCODE:
      // Claiming all keys brings Enter here as WM_CHAR instead of leaving it to the dialog
      // handling.
      result = DLGC_WANTALLKEYS;
      return 1;
    case WM_LBUTTONDOWN:
      if (OnPenDown(lParam)) {
        result = 0;
        return 1;
      }
      break;
    default:
      break;
  }
  return HandleListMessage(msg, wParam, lParam, result) ? 1 : 0;
}

}  // namespace vylo::form
