// The item manager's scroll bar and scrolling: the range covers the content
// with a margin of 5 above and below, and the position restarts at 0 after
// every layout, so the visible origin is the range's new zero.
#include <algorithm>

#include "native/form/item_manager.h"

#include "native/form/form_window.h"
#include "native/form/items/native_ticker.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/scroll_bar.h"

namespace vylo::form {

using namespace vylo::wsys;

RECT clientOf(HWND hwnd) {
  RECT r{0, 0, 0, 0};
  GetClientRect(hwnd, &r);
  return r;
}

int32_t scrollBarWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

RECT ItemManager::RectInForm(HWND child) const {
  RECT r{0, 0, 0, 0};
  GetWindowRect(child, &r);
  POINT a{r.left, r.top};
  POINT b{r.right, r.bottom};
  ScreenToClient(window, &a);
  ScreenToClient(window, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

namespace {

// The ticker when it is the form's first item, else null.
NativeItem* tickerOf(const std::vector<NativeItem*>& items) {
  NativeItem* ticker = formWindow().ticker;
  return !items.empty() && ticker != nullptr && items.front() == ticker ? ticker : nullptr;
}

}  // namespace

RECT ItemManager::ItemView() const {
  RECT view = clientOf(window);
  const NativeTicker* ticker = formWindow().ticker;
  if (tickerOf(items) != nullptr && ticker->stripShown) view.top += kTickerHeight;
  return view;
}

bool ItemManager::UpdateScrollBar() {
  if (items.empty()) return false;
  const auto page = static_cast<uint32_t>(clientOf(window).height());
  // The fixed ticker strip counts as the content's top: where it stands
  // when the items are not scrolled.
  NativeItem* ticker = tickerOf(items);
  NativeItem* first = ticker != nullptr && items.size() > 1 ? items[1] : items.front();
  NativeStringItem* firstLabel = LabelOf(first);
  HWND topWindow = firstLabel != nullptr ? labelAsItem(firstLabel)->GetItemWindow() : first->GetItemWindow();
  int32_t top = RectInForm(topWindow).top;
  if (ticker != nullptr && first != ticker)
    top -= kTickerHeight + ((first->layout & kLayoutNoMargins) != 0 ? 0 : kItemGap);
  const int32_t bottom = RectInForm(items.back()->GetItemWindow()).bottom;
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  const bool taller = static_cast<uint32_t>(bottom - top) > page;
  if (taller) {
    info.nMin = top - kItemGap;
    info.nMax = bottom + kItemGap;
    info.nPage = page;
  }
  info.nPos = 0;
  SetScrollInfo(window, SB_VERT, &info, 1);
  return taller;
}

void ItemManager::ScrollBy(int32_t delta) {
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (!GetScrollInfo(window, SB_VERT, &info)) return;
  const int32_t page = static_cast<int32_t>(info.nPage);
  const int32_t position = info.nPos;
  int32_t amount;
  if (position + delta < info.nMin) {
    amount = info.nMin - position;  // the minimum is below 0 after a relayout of a scrolled form
  } else if (info.nMax < position + delta + page) {
    amount = info.nMax - page - position + 1;
  } else {
    amount = delta;
  }
  ScrollWindowEx(window, 0, -amount, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  SetScrollPos(window, SB_VERT, position + amount, 1);
  KeepTickerOnTop();
}

// The ticker does not scroll with the items: back to the top, above them.
void ItemManager::KeepTickerOnTop() {
  NativeItem* ticker = tickerOf(items);
  if (ticker == nullptr) return;
  const RECT client = clientOf(window);
  SetWindowPos(ticker->GetItemWindow(), HWND_TOP, client.left, client.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void ItemManager::ScrollIntoView(NativeItem* item) {
  const RECT client = ItemView();
  const RECT r = RectInForm(item->GetItemWindow());
  if (r.top < client.top) {
    ScrollBy(r.top - client.top);
  } else if (r.bottom > client.bottom) {
    ScrollBy(std::min(r.bottom - client.bottom, r.top - client.top));
  }
}

}  // namespace vylo::form
