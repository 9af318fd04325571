/*
 * Runs one list view window either as an open group or as a closed popup, with choiceType choosing
 * between the two. OnItemMessage looks at paint, key and pen messages first and leaves what it
 * does not finish to HandleListMessage. In both kinds a user's choice ends the same way:
 * SetSelected changes the elements, then ReportSelection posts the row and wakes the virtual
 * machine. A new row count resizes the window and has the form laid out again from this item.
 */
#include "native/form/items/native_choice_group.h"

#include <string>

#include "native/form/form_trace.h"
#include "native/form/form_upcalls.h"
#include "native/form/form_window.h"
#include "native/form/item_manager.h"
#include "native/form/items/popup_choice_group_dlg.h"
#include "platform/wsys/gdi_shapes.h"
#include "platform/wsys/list_view.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"

namespace vylo::form {

using namespace vylo::wsys;

namespace {

constexpr WPARAM kEnter = 13;
constexpr WPARAM kVkUp = 38;
constexpr WPARAM kVkDown = 40;

ItemManager* manager() { return formWindow()._itemManager; }

}  // namespace

HWND NativeChoiceGroup::CreateItem(HWND form, int32_t width, int32_t type) {
  choiceType = type;
  DWORD style = ChoiceGroupTraits::style;
  // A list view accepts LVS_OWNERDATA only at creation, so the bit is settled before Create; a
  // window made for one kind cannot be switched to the other later.
  if (type == kChoicePopup) style &= ~kListOwnerData;
  if (Create(form, RECT{0, 1000, width, 1020}, nullptr, style) == nullptr) return nullptr;
  SetUpColumn(width);
  return m_hWnd;
}

void NativeChoiceGroup::Fill(std::vector<ChoiceElement> fresh) {
  SetElements(std::move(fresh));
  if (!elements.empty()) MarkRow(0);
}

void NativeChoiceGroup::ClearCommandsAndLabel() {
  NativeItem::ClearCommandsAndLabel();
  StopMarquee();
  elements.clear();
  selectedIndex = -1;
}

// The client area keeps its width and is as tall as the rows.
void NativeChoiceGroup::BeforeRowCount(int32_t count) {
  RECT client{0, 0, 0, 0};
  GetClientRect(m_hWnd, &client);
  // A popup with 5 elements still gets a client height of 20, an open group with 5 gets 100.
  const int32_t rows = choiceType == kChoicePopup ? 1 : count;
  sizeClientArea(m_hWnd, client.width(), rows * kRowHeight, true);
  if (choiceType == kChoicePopup) InvalidateRect(m_hWnd, nullptr, 1);
  // The layout comes after the resize, so that it can work with the new height.
  if (ItemManager* m = manager()) m->LayoutFromItem(this);
}

// Whatever the dialog shows may go with this change: it ends unanswered.
void NativeChoiceGroup::OnContentsChanging() {
  if (openPopup != nullptr) openPopup->End(-1);
}

void NativeChoiceGroup::ReportSelection(int32_t row, int32_t flag) {
  const int32_t id = nativeIdOf(this);
  traceUpcall(17, "choiceSelection", std::to_string(id) + " " + std::to_string(row) + " " + std::to_string(flag));
  OPL_form_postChoiceSelection(id, row, flag);
  formWindow().wakeVirtualMachine();
}

void NativeChoiceGroup::Activate(int32_t tappedRow) {
  // -2 stands for Enter, which has no tapped row; any other value must be a real row. In both
  // cases the row acted on is the selection mark, not tappedRow.
  if (tappedRow != -2 && !IsRow(tappedRow)) return;
  const int32_t row = ListView_GetSelectionMark(m_hWnd);
  if (!IsRow(row)) return;
  SetSelected(row, FlagAfterActivation(row));
  // Reports the low byte of the state the element holds after SetSelected, not the flag that was
  // asked for.
  ReportSelection(row, elements[static_cast<size_t>(row)].selected & 0xFF);
}

// Moves the mark inside the group when it can, first scrolling the form so
// the row it goes to shows. False at the group's ends.
bool NativeChoiceGroup::MoveInside(WPARAM virtualKey) {
  if (choiceType == kChoicePopup) return false;
  const int32_t mark = ListView_GetSelectionMark(m_hWnd);
  const int32_t last = static_cast<int32_t>(elements.size()) - 1;
  // With 3 rows last is 2: DOWN from row 2 and UP from row 0 return false, and OnItemMessage then
  // hands the key to HandleListMessage.
  if (virtualKey == kVkUp ? mark <= 0 : (mark < 0 || mark >= last)) return false;
  if (ItemManager* m = manager()) {
    const RECT group = m->RectInForm(m_hWnd);
    const RECT client = clientOf(m->window);
    if (virtualKey == kVkUp) {
      // Top of the row above the mark: a group at 50 with mark 3 gives 50 + 60 - 20 = 90, where
      // row 2 starts.
      const int32_t top = group.top + mark * kRowHeight - kRowHeight;
      if (top < client.top) m->ScrollBy(top - client.top);
    } else {
      // Bottom of the row below the mark, hence + 2: a group at 50 with mark 1 gives 110, where
      // row 2 ends.
      const int32_t bottom = group.top + (mark + 2) * kRowHeight;
      if (bottom > client.bottom) m->ScrollBy(bottom - client.bottom);
    }
  }
  // The list view's own key handling moves the mark; the true returned afterwards keeps the key
  // from being handled a second time.
  DefWindowProc();
  return true;
}

// Background, the arrowhead at the right, the selection (row 0 when none)
// drawn as a row, and the focus rectangle.
void NativeChoiceGroup::PaintClosedPopup() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{0, 0, 0, 0};
  GetClientRect(m_hWnd, &client);
  fillWithWindowColour(dc, client);
  const int32_t middle = client.height() / 2;
  const POINT arrow[] = {{client.right - 4, middle}, {client.right - 7, middle - 3}, {client.right - 7, middle + 3}};
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Polygon(dc, arrow, 3);
  // GDI objects must not be deleted while selected into a device context, so the old pen and brush
  // go back first.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
  RECT shown{client.left, client.top, client.right - kPopupArrowSpace, client.bottom};
  const int32_t row = IsRow(selectedIndex) ? selectedIndex : 0;
  // Row 0 does not exist in an empty group, which then shows only the arrowhead.
  if (IsRow(row)) {
    RowLook look;
    look.choiceType = kChoicePopup;
    DrawElement(dc, shown, elements[static_cast<size_t>(row)], look);
  }
  if (GetFocus() == m_hWnd) DrawFocusRect(dc, &shown);
  EndPaint(m_hWnd, &ps);
}

void NativeChoiceGroup::OpenPopup() {
  if (elements.empty()) return;
  PopupChoiceGroupDlg dialog(elements, selectedIndex < 0 ? 0 : selectedIndex);
  // The dialog lives in this stack frame. The pointer is set only around DoModal, so
  // OnContentsChanging can end a running dialog but cannot reach one that is gone.
  openPopup = &dialog;
  const int32_t row = dialog.DoModal(GetParent(m_hWnd));  // the form window
  openPopup = nullptr;
  // Tested against the elements as they are now, since they may have changed while the dialog ran
  // its own message loop.
  if (IsRow(row)) {
    SetSelected(row, true);
    ReportSelection(row, 1);
  }
  SetFocus(m_hWnd);
}

BOOL NativeChoiceGroup::OnItemMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    case WM_PAINT:
      if (choiceType != kChoicePopup) break;
      PaintClosedPopup();
      result = 0;
      return 1;
    case WM_ERASEBKGND:
      if (choiceType != kChoicePopup) break;
      // Reports the erasing as done, because PaintClosedPopup fills the whole client area itself.
      result = 1;
      return 1;
    case OCM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(static_cast<uintptr_t>(static_cast<uint32_t>(lParam)));
      if (header->code == NM_CLICK && choiceType != kChoicePopup) {
        Activate(reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem);
        result = 0;
        return 1;
      }
      break;
    }
    case WM_CHAR:
      if (wParam != kEnter) break;
      if (choiceType == kChoicePopup) {
        OpenPopup();
      } else {
        Activate(-2);
      }
      result = 0;
      return 1;
    case WM_KEYDOWN:
      if ((wParam == kVkUp || wParam == kVkDown) && MoveInside(wParam)) {
        result = 0;
        return 1;
      }
      break;
    case WM_LBUTTONDOWN:
      if (choiceType == kChoicePopup) {
        if (GetFocus() == m_hWnd) {
          OpenPopup();
        } else {
          SetFocus(m_hWnd);  // a first tap only takes the focus
        }
        result = 0;
        return 1;
      }
      if (GetFocus() != m_hWnd) SetFocus(m_hWnd);
      break;
    default:
      break;
  }
  return HandleListMessage(msg, wParam, lParam, result) ? 1 : 0;
}

}  // namespace vylo::form
