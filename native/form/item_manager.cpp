/*
 * Keeps the form's child windows in a display-ordered list and stacks them down the client area.
 * Adding or replacing items ends in LayoutFrom, which places the windows from one index on and
 * then brings the scroll bar and the ticker up to date. An item taken out by ReplaceItems is
 * either parked hidden in a pool for reuse or destroyed, while RemoveAllItems destroys the pooled
 * ones too. Labels sit in a map keyed by their item's pointer, so a label has to go before its
 * item does. Item commands reach the command manager as the focus moves.
 */
#include "native/form/item_manager.h"

#include <algorithm>

#include "native/form/command_record.h"
#include "native/form/form_trace.h"
#include "native/form/form_upcalls.h"
#include "native/form/form_window.h"
#include "platform/wsys/controls.h"
#include "platform/wsys/gdi_text.h"
#include "platform/wsys/paint.h"

namespace vylo::form {

using namespace vylo::wsys;


// ---------------------------------------------------------------------------
// Life

ItemManager::ItemManager(HWND formWindow) : window(formWindow) { UpdateItemWidth(); }

ItemManager::~ItemManager() = default;

// The width without the bar, whether it shows now or not.
void ItemManager::UpdateItemWidth() {
  const bool barShown = (static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & WS_VSCROLL) != 0;
  // The client area shrinks when the bar shows, so adding the bar back first gives one result for
  // both states: with a bar of 13, a client of 240 without it or 227 with it both give 221.
  itemWidth = clientOf(window).width() + (barShown ? scrollBarWidth() : 0) - scrollBarWidth() - 6;
}

void destroyItem(NativeItem* item) {
  HWND hwnd = item->GetItemWindow();
  if (hwnd == nullptr || !IsWindow(hwnd)) {
    delete item;  // no window left to bring the final message
    return;
  }
  // Set before DestroyWindow, which delivers the window's last messages before it returns; the
  // item must not be touched after that call.
  item->deleteOnFinalMessage = 1;
  DestroyWindow(hwnd);
}

HGDIOBJ ItemManager::FormFont() const {
  // Cut to 32 unsigned bits so that a handle with its top bit set is not sign-extended into
  // another pointer value.
  auto font = reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(static_cast<uint32_t>(SendMessage(window, WM_GETFONT, 0, 0))));
  return font != nullptr ? font : GetStockObject(SYSTEM_FONT);
}

// ---------------------------------------------------------------------------
// The item list

BOOL ItemManager::AppendItem(NativeItem* item) {
  if (item == nullptr) return 0;
  SendMessage(item->GetItemWindow(), WM_SETFONT, static_cast<WPARAM>(reinterpret_cast<uintptr_t>(FormFont())), 1);
  items.push_back(item);
  // Only the new last item is placed, under the present bottom of the one before it.
  LayoutFrom(static_cast<int32_t>(items.size()) - 1);
  return 1;
}

void ItemManager::FocusIfFirst(NativeItem* item) {
  if (item == nullptr || focusedItem != nullptr) return;
  focusedItem = item;
  SetFocus(item->GetItemWindow());
}

BOOL ItemManager::PrependItem(NativeItem* item) {
  if (item == nullptr) return 0;
  // Puts the item where ReplaceItems will look for it. It must not be in the list already, because
  // only one entry is taken out again.
  items.push_back(item);
  ReplaceItems(item, 0, 0);
  return 1;
}

BOOL ItemManager::ReplaceItems(NativeItem* item, int32_t index, int32_t count) {
  if (item != nullptr) {
    // Creation appended it; a creation that failed appended nothing, so it
    // is looked for rather than assumed last.
    auto at = std::find(items.begin(), items.end(), item);
    if (at != items.end()) items.erase(at);
  }
  const auto size = static_cast<int32_t>(items.size());
  // Clamped after the item itself was taken out, so index counts positions in the list without it.
  // With A, B, C, N and the call (N, 1, 1), N comes out, B is disposed of and the result is A, N,
  // C.
  index = std::clamp(index, 0, size);
  count = std::clamp(count, 0, size - index);
  for (int32_t i = index; i < index + count; ++i) {
    // A pooled item comes back under the same pointer, and LabelOf would then find the old label.
    DestroyLabel(items[static_cast<size_t>(i)]);
    Dispose(items[static_cast<size_t>(i)]);
  }
  items.erase(items.begin() + index, items.begin() + index + count);
  if (item != nullptr) items.insert(items.begin() + index, item);
  // After the last item is removed index equals the size: nothing is placed, but the scroll bar is
  // still updated.
  LayoutFrom(index);
  return 1;
}

void ItemManager::Dispose(NativeItem* item) {
  const ItemPool pool = poolOf(item);
  if (pool == ItemPool::Count) {
    destroyItem(item);
  } else {
    GiveBack(pool, item);
  }
}

void ItemManager::DestroyLabel(const NativeItem* item) {
  auto it = labels.find(item);
  if (it == labels.end()) return;
  NativeItem* labelItem = labelAsItem(it->second);
  // Erased first, so that no lookup during the destruction finds the dying label.
  labels.erase(it);
  destroyItem(labelItem);
}

void ItemManager::RemoveAllItems() {
  std::vector<NativeItem*> gone;
  // Destroying windows sends messages while the loop runs; with the list emptied beforehand,
  // ItemOfWindow cannot return an item that is already deleted.
  gone.swap(items);
  for (NativeItem* item : gone) {
    DestroyLabel(item);
    destroyItem(item);
  }
  for (auto& entry : labels) destroyItem(labelAsItem(entry.second));
  labels.clear();
  for (auto& pool : pools) {
    std::vector<NativeItem*> idle;
    idle.swap(pool);
    for (NativeItem* item : idle) destroyItem(item);
  }
  // Lets FocusIfFirst give the focus to the next screen's first input control.
  focusedItem = nullptr;
}

int32_t ItemManager::IndexOf(const NativeItem* item) const {
  auto at = std::find(items.begin(), items.end(), item);
  return at == items.end() ? -1 : static_cast<int32_t>(at - items.begin());
}

NativeItem* ItemManager::ItemOfWindow(HWND hwnd) const {
  // GetFocus can return null, which would otherwise match an item that has no window.
  if (hwnd == nullptr) return nullptr;
  for (NativeItem* item : items)
    if (item->GetItemWindow() == hwnd) return item;
  return nullptr;
}

NativeItem* ItemManager::FocusedItem() const { return ItemOfWindow(GetFocus()); }

NativeStringItem* ItemManager::LabelOf(const NativeItem* item) const {
  auto it = labels.find(item);
  return it == labels.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------
// Pools

NativeItem* ItemManager::TakeFromPool(ItemPool pool) {
  auto& idle = pools[static_cast<size_t>(pool)];
  if (idle.empty()) return nullptr;
  NativeItem* item = idle.back();
  idle.pop_back();
  // The window reappears where it last stood, until the caller appends the item and it is laid
  // out.
  ShowWindow(item->GetItemWindow(), SW_SHOWNORMAL);
  return item;
}

void ItemManager::GiveBack(ItemPool pool, NativeItem* item) {
  auto& idle = pools[static_cast<size_t>(pool)];
  if (idle.size() >= kPoolLimit) {
    destroyItem(item);
    return;
  }
  item->ClearCommandsAndLabel();
  idle.push_back(item);
  // The window remains a child of the form, so it would stay visible at its old place if not
  // hidden.
  ShowWindow(item->GetItemWindow(), SW_HIDE);
}

// ---------------------------------------------------------------------------
// Layout

// Moves one window to y (after the margins) keeping its size, aligned in
// itemWidth, just below `after` in the window order; its bottom.
int32_t ItemManager::PlaceWindow(HWND hwnd, int32_t layout, int32_t y, HWND after) {
  const RECT client = clientOf(window);
  int32_t x = client.left;
  if ((layout & kLayoutNoMargins) == 0) {
    x += kItemMargin;
    y += kItemGap;
  }
  const RECT r = RectInForm(hwnd);
  const int32_t w = r.width();
  const int32_t h = r.height();
  // With itemWidth 221, a window 100 wide and the client's left at 0, x is 3 by default, 124 for
  // right and 63 for center.
  switch (layout & kLayoutAlignMask) {
    case kLayoutRight: x += itemWidth - w; break;
    case kLayoutCenter: x += (itemWidth - w) / 2; break;
    default: break;
  }
  SetWindowPos(hwnd, after, x, y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  return y + h;
}

void ItemManager::LayoutFrom(int32_t index) {
  const auto size = static_cast<int32_t>(items.size());
  if (index >= 0 && index < size) {
    const RECT client = clientOf(window);
    int32_t y;
    HWND previous;
    if (index == 0) {
      y = client.top;
      // The first window goes to the bottom of the window order and each later one directly behind
      // its predecessor, so front to back matches the list.
      previous = HWND_BOTTOM;
    } else {
      previous = items[static_cast<size_t>(index) - 1]->GetItemWindow();
      // Read from the window itself, so on a scrolled form the new items continue from where the
      // previous one now stands. Everything before index must already be placed.
      y = RectInForm(previous).bottom;
    }
    for (int32_t i = index; i < size; ++i) {
      NativeItem* item = items[static_cast<size_t>(i)];
      HWND hwnd = item->GetItemWindow();
      if (item->layout == kLayoutFill) {
        // Takes all the height left, without margins or label; an item after it would start at the
        // client's bottom edge.
        MoveWindow(hwnd, client.left, y, client.width(), client.bottom - y, 1);
        y = client.bottom;
      } else {
        if (NativeStringItem* label = LabelOf(item)) {
          HWND labelWindow = labelAsItem(label)->GetItemWindow();
          // A label ending at 43 gives y 44, and an item with margins then starts at 49.
          y = PlaceWindow(labelWindow, item->layout, y, previous) + 1;
          previous = labelWindow;
        }
        y = PlaceWindow(hwnd, item->layout, y, previous);
      }
      previous = hwnd;
    }
  }
  UpdateScrollBar();
  KeepTickerOnTop();
}

void ItemManager::LayoutFromItem(NativeItem* item) {
  const int32_t index = IndexOf(item);
  // An unknown item gives an index past the end, which skips placement but still refreshes scroll
  // bar and ticker.
  LayoutFrom(index < 0 ? static_cast<int32_t>(items.size()) : index);
}

// ---------------------------------------------------------------------------
// Focus and commands

void ItemManager::OnItemFocus(NativeItem* item) {
  if (g_commandManager != nullptr) g_commandManager->SetItemCommands(item, item->commands);
  const int32_t screen = g_commandManager != nullptr ? g_commandManager->currentScreenId : 0;
  traceUpcall(4, "itemFocus", std::to_string(screen) + " " + std::to_string(nativeIdOf(item)));
  OPL_form_postItemFocus(screen, nativeIdOf(item));
  formWindow().wakeVirtualMachine();
}

void ItemManager::OnItemKillFocus(NativeItem* item, HWND gaining) {
  // Commands are cleared only when the form window itself gains the focus; another item gaining it
  // sets its own in OnItemFocus.
  if (gaining != nullptr && gaining == GetParent(item->GetItemWindow()) && g_commandManager != nullptr)
    g_commandManager->SetItemCommands(nullptr, CommandList());
}

BOOL ItemManager::AddItemCommand(NativeItem* item, ObjectHeader* command) {
  item->commands.push_back(commandRecordOf(command));
  // Without the focus the list is only stored, and OnItemFocus hands it over later.
  if (GetFocus() == item->GetItemWindow() && g_commandManager != nullptr)
    g_commandManager->SetItemCommands(item, item->commands);
  return 1;
}

BOOL ItemManager::RemoveItemCommand(NativeItem* item, ObjectHeader* command) {
  const int32_t id = command != nullptr ? commandRecordOf(command).id : -1;
  auto& list = item->commands;
  auto at = std::find_if(list.begin(), list.end(), [id](const CommandRecord& r) { return r.id == id; });
  if (at != list.end()) list.erase(at);
  if (GetFocus() == item->GetItemWindow() && g_commandManager != nullptr)
    g_commandManager->SetItemCommands(item, item->commands);
  // Keeps the default from naming a command that was just removed.
  if (item->defaultCommand == id) item->defaultCommand = 0;
  return 1;
}

}  // namespace vylo::form
