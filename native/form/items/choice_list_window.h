// ChoiceListBaseT: the shared list logic joined to the item's list view
// window (T's m_hWnd). It answers the logic's hooks with list view messages
// and handles what the three list items do alike: the row height asked at
// creation, the rows drawn on the reflected draw-item request, and the
// marquee of a highlighted row too wide for its text. T gives
//   static constexpr int32_t kRowHeight;
//   void BeforeRowCount(int32_t count);   // before the view takes a count
#pragma once

#include "native/form/items/choice_list_base.h"
#include "native/form/items/item_window_helpers.h"
#include "native/form/items/row_drawing.h"
#include "platform/wsys/list_view.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/timer.h"
#include "platform/wsys/window.h"

namespace vylo::form {

// The window extended-style bit that leaves the row background to the window.
constexpr wsys::DWORD kRowsKeepBackground = 0x20000000;

template <class T>
class ChoiceListBaseT : public ChoiceListBase {
 public:
  wsys::HWND ListWindow() const { return static_cast<const T*>(this)->m_hWnd; }

  // Full-row selection and one left-aligned column of that width.
  void SetUpColumn(int32_t width) {
    wsys::ListView_SetExtendedListViewStyle(ListWindow(), wsys::LVS_EX_FULLROWSELECT);
    wsys::LVCOLUMN column{};
    column.mask = wsys::LVCF_FMT | wsys::LVCF_WIDTH;
    column.fmt = wsys::LVCFMT_LEFT;
    column.cx = width;
    wsys::ListView_InsertColumn(ListWindow(), 0, &column);
  }

  // The row gets the selected and focused state and the selection mark.
  void MarkRow(int32_t row) override {
    wsys::HWND list = ListWindow();
    if (list == nullptr) return;
    wsys::ListView_SetItemState(list, row, wsys::LVIS_SELECTED | wsys::LVIS_FOCUSED,
                                wsys::LVIS_SELECTED | wsys::LVIS_FOCUSED);
    wsys::ListView_SetSelectionMark(list, row);
  }

  void StopMarquee() {
    if (ListWindow() != nullptr) wsys::KillTimer(ListWindow(), kMarqueeTimerId);
    stopMarquee(marquee);
  }

 protected:
  void RedrawRows(int32_t first, int32_t last) override {
    if (ListWindow() != nullptr) wsys::ListView_RedrawItems(ListWindow(), first, last);
  }
  void InvalidateList() override {
    if (ListWindow() != nullptr) wsys::InvalidateRect(ListWindow(), nullptr, 1);
  }
  void SetRowCount(int32_t count) override {
    if (ListWindow() == nullptr) return;
    static_cast<T*>(this)->BeforeRowCount(count);
    wsys::ListView_SetItemCount(ListWindow(), count);
  }

  // The messages every list item handles alike; true when handled.
  bool HandleListMessage(wsys::UINT msg, wsys::WPARAM wParam, wsys::LPARAM lParam, wsys::LRESULT& result) {
    using namespace vylo::wsys;
    switch (msg) {
      case OCM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(static_cast<uintptr_t>(static_cast<uint32_t>(lParam)))->itemHeight =
            T::kRowHeight;
        result = 1;
        return true;
      case OCM_DRAWITEM:
        DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(static_cast<uintptr_t>(static_cast<uint32_t>(lParam))));
        result = 1;
        return true;
      case WM_TIMER:
        if (wParam != kMarqueeTimerId) return false;
        MarqueeTick();
        result = 0;
        return true;
      case WM_KILLFOCUS:
        StopMarquee();
        return false;
      case WM_SETFOCUS:
        if (marquee.running()) SetTimer(ListWindow(), kMarqueeTimerId, kMarqueeIntervalMs, nullptr);
        return false;
      case OCM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(static_cast<uintptr_t>(static_cast<uint32_t>(lParam)));
        if (header->code == LVN_ITEMCHANGED) StopMarquee();
        return false;
      }
      default:
        return false;
    }
  }

  // The highlight only while the list has the focus.
  void DrawRow(const wsys::DRAWITEMSTRUCT& item) {
    using namespace vylo::wsys;
    if ((item.itemAction & ODA_DRAWENTIRE) == 0 || !IsRow(static_cast<int32_t>(item.itemID))) return;
    HWND list = ListWindow();
    RowLook look;
    look.choiceType = choiceType;
    look.highlighted = (item.itemState & ODS_SELECTED) != 0 && GetFocus() == list;
    look.fillBackground = (static_cast<DWORD>(GetWindowLong(list, GWL_EXSTYLE)) & kRowsKeepBackground) == 0;
    DrawElement(item.hDC, item.rcItem, elements[item.itemID], look);
  }

  // Draws one element into the rectangle; a highlighted text too wide for
  // it starts the marquee. A repaint of the row the marquee runs in (a
  // closed menu uncovering part of it) shows the text where the marquee has
  // it, so the row never shows two offsets.
  void DrawElement(wsys::HDC dc, const wsys::RECT& rect, const ChoiceElement& element, const RowLook& look) {
    using namespace vylo::wsys;
    HGDIOBJ previous = SelectObject(dc, windowFont(ListWindow()));
    const RowTextPlace place = drawChoiceRow(dc, rect, element, look);
    const bool wanted = look.highlighted && marqueeWanted(place.textWidth, place.area.width());
    const bool same = marquee.running() && marquee.text == place.shown && marquee.rect == place.area;
    if (wanted && same) drawMarqueeText(dc, marquee);
    SelectObject(dc, previous);
    if (!wanted || same) return;
    startMarquee(marquee, place.shown, place.textWidth, place.area);
    SetTimer(ListWindow(), kMarqueeTimerId, kMarqueeIntervalMs, nullptr);
  }

  void MarqueeTick() {
    using namespace vylo::wsys;
    if (!marquee.running()) {
      KillTimer(ListWindow(), kMarqueeTimerId);
      return;
    }
    if (!stepMarquee(marquee)) return;
    HDC dc = GetDC(ListWindow());
    HGDIOBJ previous = SelectObject(dc, windowFont(ListWindow()));
    drawMarqueeText(dc, marquee);
    SelectObject(dc, previous);
    ReleaseDC(ListWindow(), dc);
  }
};

}  // namespace vylo::form
