/*
 * Shows a form's commands on the shell's soft-key bars and menus and turns a key press or menu
 * choice into a post to the VM. A change in the command lists leads to Relayout, which merges and
 * sorts them, takes a private copy of the shared placement table, and fills the bars for the
 * normal or the full-screen layout. OnCommand later resolves the soft keys against that same
 * merged list and table copy, so both must come from the same Relayout. The shared table is
 * touched only under its lock, and no window call is made while the lock is held.
 */
#include "native/form/command_manager.h"

#include "host/host_device.h"
#include "native/form/command_order.h"
#include "native/form/command_record.h"
#include "native/form/form_trace.h"
#include "native/form/form_upcalls.h"
#include "native/form/module_text.h"
#include "native/form/softkey_placement.h"
#include "native/ui/main_window.h"
#include "platform/wsys/input.h"
#include "platform/wsys/shell.h"

namespace vylo::form {

using namespace wsys;

// Points to the manager constructed last; a destructor clears it only if it still names the object
// being destroyed.
CommandManager* g_commandManager = nullptr;

namespace {

// No default action, notify the owner: mask and value both.
constexpr LPARAM kOverride = MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY);

HWND createBar(HWND owner, UINT id) {
  SHMENUBARINFO info;
  info.hwndParent = owner;
  info.nToolBarId = id;
  info.hInstRes = ui::uiWindowState().instance;
  if (!SHCreateMenuBar(&info)) return nullptr;
  return info.hwndMB;
}

void overrideKeys(HWND bar, std::initializer_list<int32_t> keys) {
  for (int32_t vk : keys) SendMessage(bar, SHCMBM_OVERRIDEKEY, static_cast<WPARAM>(vk), kOverride);
}

// Compares ids in order: the same ids in another order count as a change, while labels and
// priorities are not looked at.
bool sameIds(const CommandList& a, const CommandList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (a[i].id != b[i].id) return false;
  }
  return true;
}

// Items go from a valid menu only: a stale handle is left as it is.
void emptyMenu(HMENU menu) {
  if (menu == nullptr || !IsMenu(menu)) return;
  // RemoveMenu detaches a submenu without destroying it, which DeleteMenu would do, so the two
  // shared submenus can be attached again. The break prevents an endless loop when an item cannot
  // be removed.
  while (GetMenuItemCount(menu) > 0) {
    if (!RemoveMenu(menu, 0, MF_BYPOSITION)) break;
  }
}

// The handle is taken by reference, so a newly created menu lands in the caller's table copy, from
// where Relayout stores it in the shared table.
HMENU emptySubmenu(HMENU& menu) {
  if (menu == nullptr) menu = CreatePopupMenu();
  emptyMenu(menu);
  return menu;
}

// The placeholders of entries [from, to): disabled items with the entry's
// index as id, and their separators.
void appendPlaceholders(HMENU menu, const SoftkeyTable& t, int32_t from, int32_t to, bool skipUnlisted) {
  // PlaceInMenus later finds a placeholder by this index used as its command id. A skipped entry
  // loses its separator as well.
  for (int32_t i = from; i < to; i++) {
    const SoftkeyPlacement& e = t.entries[i];
    if (skipUnlisted && e.menuKind == kNoMenu) continue;
    AppendMenu(menu, MF_STRING | MF_GRAYED, static_cast<UINT_PTR>(i), e.label.c_str());
    if (e.separatorAfter) AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  }
}

}  // namespace

CommandManager::CommandManager(HWND formWindow) : formWindow_(formWindow) {
  menuBar_ = createBar(formWindow, 128);
  overrideKeys(menuBar_, {vk::kEscape});
  // This popup belongs to the menu bar's right key and is reused for every layout; it is emptied
  // and refilled, never replaced.
  menuPopup_ = reinterpret_cast<HMENU>(SendMessage(menuBar_, SHCMBM_GETSUBMENU, 0, SOFTKEY_RIGHT));
  if (menuPopup_ != nullptr) RemoveMenu(menuPopup_, 0, MF_BYPOSITION);  // the resource's placeholder

  twoKeyBar_ = createBar(formWindow, 129);
  overrideKeys(twoKeyBar_, {vk::kEscape, vk::kF2, vk::kF1});

  hiddenBar_ = createBar(formWindow, 130);
  overrideKeys(hiddenBar_, {vk::kEscape, vk::kF2, vk::kF1});
  if (hiddenBar_ != nullptr) MoveWindow(hiddenBar_, 0, 0, -1, -1, 0);

  g_commandManager = this;
  Relayout();  // one bar shown from the start: the two-key bar, empty
}

CommandManager::~CommandManager() {
  if (g_commandManager == this) g_commandManager = nullptr;
  // The submenus belong to the placement table and outlive this popup.
  emptyMenu(menuPopup_);
  // IsWindow skips a bar that has already been destroyed.
  for (HWND bar : {menuBar_, twoKeyBar_, hiddenBar_}) {
    if (bar != nullptr && IsWindow(bar)) DestroyWindow(bar);
  }
}

void CommandManager::SetScreenCommands(const CommandList& list) {
  if (sameIds(list, screenCommands_)) return;
  screenCommands_ = list;
  Relayout();
}

void CommandManager::SetItemCommands(NativeItem* item, const CommandList& list) {
  // Set before the comparison: two items may carry the same command ids, and then no new layout is
  // needed, but OnCommand must still post to the newly focused item.
  focusedItem_ = item;
  if (sameIds(list, itemCommands_)) return;
  itemCommands_ = list;
  Relayout();
}

void CommandManager::SetFullScreen(bool on) {
  fullScreenLayout_ = on;
  // Must come before the ShowWindow calls. The normal layout sets menuBarShown_, which is read
  // below, and the full-screen layout may show the menu bar, which is then hidden again.
  Relayout();
  if (on) {
    ShowWindow(menuBar_, SW_HIDE);
    ShowWindow(twoKeyBar_, SW_HIDE);
  } else {
    ShowWindow(menuBarShown_ ? menuBar_ : twoKeyBar_, SW_SHOW);
    ShowWindow(menuBarShown_ ? twoKeyBar_ : menuBar_, SW_HIDE);
  }
}

// Searches the screen's own list, not merged_, so the implicit select command that Relayout drops
// still counts as a screen command.
bool CommandManager::IsScreenCommand(int32_t id) const {
  for (const CommandRecord& r : screenCommands_) {
    if (r.id == id) return true;
  }
  return false;
}

void CommandManager::SetButton(HWND bar, int32_t button, const std::u16string& text, bool enabled) {
  // The structure wants a writable text pointer, hence the copy. SendMessage returns only after
  // the bar has handled the message, so locals are enough.
  std::u16string copy = text;
  TBBUTTONINFO info;
  info.dwMask = TBIF_TEXT | TBIF_STATE;
  info.fsState = enabled ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE;
  info.pszText = copy.data();
  info.cchText = static_cast<int32_t>(copy.size());
  SendMessage(bar, TB_SETBUTTONINFO, static_cast<WPARAM>(button), reinterpret_cast<LPARAM>(&info));
}

void CommandManager::Relayout() {
  // Both layouts append to this popup, so the previous commands have to go first.
  emptyMenu(menuPopup_);

  merged_ = screenCommands_;
  merged_.insert(merged_.end(), itemCommands_.begin(), itemCommands_.end());
  sortCommands(merged_);

  // A copy, so that no window call happens under the table's lock.
  {
    std::lock_guard<std::mutex> hold(softkeyTableLock());
    layout_ = softkeyTable();
  }
  SoftkeyTable& t = layout_;
  t.active = false;
  t.leftIndex = -1;
  const std::u16string selectLabel = selectCommandLabel();
  const int32_t selectType = selectCommandType(), selectPriority = selectCommandPriority();
  int32_t select = -1;
  for (size_t i = 0; i < merged_.size(); i++) {
    const CommandRecord& r = merged_[i];
    // A single command with this priority switches the whole list to the placement table's layout.
    if (r.priority == MANAGER_LAYOUT_PRIORITY) t.active = true;
    if (r.type == selectType && r.priority == selectPriority && r.label == r.longLabel && r.label == selectLabel) {
      select = static_cast<int32_t>(i);
    }
  }
  // A List's implicit select command is never shown.
  if (select >= 0) merged_.erase(merged_.begin() + select);

  // Runs after the erase because leftIndex is a position in merged_: with the select command at 0
  // and the left key's command at 3, an index taken earlier would point one too far.
  if (t.active) ManagerMenus();
  {
    std::lock_guard<std::mutex> hold(softkeyTableLock());
    SoftkeyTable& shared = softkeyTable();
    // Only these four fields are written back. The submenu handles must be among them, or the next
    // Relayout would create another pair.
    shared.active = t.active;
    shared.leftIndex = t.leftIndex;
    shared.submenuA = t.submenuA;
    shared.submenuB = t.submenuB;
  }
  if (fullScreenLayout_) {
    FullScreenLayout();
  } else {
    NormalLayout();
  }
}

// Builds the popup as submenu A, a separator, submenu B and then the remaining entries, all as
// grey placeholders that PlaceInMenus swaps for real commands. The table is split into consecutive
// ranges: with count1 4, count2 3 and size 11, entries 0 to 3 go to A, 4 to 6 to B and 7 to 10 to
// the popup itself.
void CommandManager::ManagerMenus() {
  SoftkeyTable& t = layout_;
  const int32_t left = t.leftEntry();
  // leftIndex stays -1 when no command matches the left entry in both label and priority;
  // NormalLayout then shows the label on a disabled key.
  if (left >= 0) {
    for (size_t i = 0; i < merged_.size(); i++) {
      if (merged_[i].label == t.entries[left].label && merged_[i].priority == t.entries[left].priority) {
        t.leftIndex = static_cast<int32_t>(i);
        break;
      }
    }
  }
  HMENU a = emptySubmenu(t.submenuA);
  HMENU b = emptySubmenu(t.submenuB);
  appendPlaceholders(a, t, 0, t.count1, false);
  appendPlaceholders(b, t, t.count1, t.count1 + t.count2, false);
  AppendMenu(menuPopup_, MF_POPUP, reinterpret_cast<UINT_PTR>(a), softkeyText(kSubmenuAText).c_str());
  AppendMenu(menuPopup_, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menuPopup_, MF_POPUP, reinterpret_cast<UINT_PTR>(b), softkeyText(kSubmenuBText).c_str());
  appendPlaceholders(menuPopup_, t, t.count1 + t.count2, t.size, true);
}

// Replaces the command's placeholder at the position its table entry prescribes. A command without
// an entry, or any command outside the table's layout, is appended at the end of the popup.
void CommandManager::PlaceInMenus(const CommandRecord& r, bool& submenuAUsed) {
  const SoftkeyTable& t = layout_;
  const int32_t i = t.active ? t.matchingEntry(r.label, r.priority) : -1;
  if (i < 0) {
    AppendMenu(menuPopup_, MF_STRING, static_cast<UINT_PTR>(r.id), r.label.c_str());
    return;
  }
  switch (t.entries[i].menuKind) {
    case kNoMenu:
      return;
    case kSubmenuA: {
      int32_t separators = 0;
      // Separators take up positions too: entry 3 with one separator somewhere before it belongs
      // at position 4. The placeholder is removed first, so the insert fills its gap.
      for (int32_t k = 0; k < i; k++) separators += t.entries[k].separatorAfter ? 1 : 0;
      RemoveMenu(t.submenuA, static_cast<UINT>(i), MF_BYCOMMAND);
      InsertMenu(t.submenuA, static_cast<UINT>(i + separators), MF_BYPOSITION | MF_STRING,
                 static_cast<UINT_PTR>(r.id), r.label.c_str());
      submenuAUsed = true;
      return;
    }
    case kSubmenuB:
      RemoveMenu(t.submenuB, static_cast<UINT>(i), MF_BYCOMMAND);
      // Positions in submenu B start at 0, so entry 5 with count1 4 goes to 1. Separators are not
      // counted here, which fits entries that have none before them.
      InsertMenu(t.submenuB, static_cast<UINT>(i - t.count1), MF_BYPOSITION | MF_STRING, static_cast<UINT_PTR>(r.id),
                 r.label.c_str());
      return;
    default: {
      RemoveMenu(menuPopup_, static_cast<UINT>(i), MF_BYCOMMAND);
      // With count1 4 and count2 3, entry 8 gives 3, the place right after submenu A, the
      // separator and submenu B. That matches the placeholder's place when one earlier entry of
      // this range, such as 7, was skipped as unlisted.
      int32_t p = i - t.count1 - t.count2 + 2;
      // The table's last entry brings the toggle item with it. With size 11, entry 10 starts from
      // position 5: the toggle is inserted at 4 and the command itself at 7.
      if (i == t.size - 1) {
        const UINT checked = wince_getToggleFlag() ? MF_CHECKED : MF_UNCHECKED;
        InsertMenu(menuPopup_, static_cast<UINT>(p - 1), MF_BYPOSITION | MF_STRING | checked,
                   static_cast<UINT_PTR>(MENU_TOGGLE_ID), softkeyText(kToggleText).c_str());
        p += 2;
      }
      InsertMenu(menuPopup_, static_cast<UINT>(p), MF_BYPOSITION | MF_STRING, static_cast<UINT_PTR>(r.id),
                 r.label.c_str());
      return;
    }
  }
}

void CommandManager::NormalLayout() {
  // Up to two commands sit directly on the keys and need no menu, even when the placement table is
  // active.
  if (merged_.size() <= 2) {
    SetButton(twoKeyBar_, SOFTKEY_LEFT, merged_.empty() ? u"" : merged_[0].label, true);
    SetButton(twoKeyBar_, SOFTKEY_RIGHT, merged_.size() == 2 ? merged_[1].label : u"", true);
    ShowWindow(twoKeyBar_, SW_SHOW);
    ShowWindow(menuBar_, SW_HIDE);
    menuBarShown_ = false;
    ShowWindow(hiddenBar_, SW_HIDE);
    return;
  }
  const SoftkeyTable& t = layout_;
  if (t.active) {
    const int32_t left = t.leftEntry();
    SetButton(menuBar_, SOFTKEY_LEFT, left >= 0 ? t.entries[left].label : u"", t.leftIndex != -1);
  } else {
    SetButton(menuBar_, SOFTKEY_LEFT, merged_[0].label, true);
  }
  SetButton(menuBar_, SOFTKEY_RIGHT, softkeyText(kMenuKeyText), true);
  bool submenuAUsed = false;
  // Outside the table's layout the first command is already on the left key, so the menu starts
  // with the second.
  for (size_t i = t.active ? 0 : 1; i < merged_.size(); i++) PlaceInMenus(merged_[i], submenuAUsed);
  // Position 0 is submenu A, which holds nothing but grey placeholders when no command was placed
  // there.
  if (t.active && !submenuAUsed) EnableMenuItem(menuPopup_, 0, MF_BYPOSITION | MF_GRAYED);
  ShowWindow(menuBar_, SW_SHOW);
  ShowWindow(twoKeyBar_, SW_HIDE);
  menuBarShown_ = true;
  ShowWindow(hiddenBar_, SW_HIDE);
}

// Lists the commands flat, without looking up their placement. With no commands, menuBarShown_ and
// the two normal bars are left as they were.
void CommandManager::FullScreenLayout() {
  if (!merged_.empty()) {
    for (const CommandRecord& r : merged_) {
      AppendMenu(menuPopup_, MF_STRING, static_cast<UINT_PTR>(r.id), r.label.c_str());
    }
    menuBarShown_ = true;
    ShowWindow(menuBar_, SW_SHOW);
    ShowWindow(twoKeyBar_, SW_HIDE);
  }
  SetButton(menuBar_, SOFTKEY_RIGHT, u"Menu", true);
  SetButton(menuBar_, SOFTKEY_LEFT, u"", true);
  ShowWindow(hiddenBar_, SW_SHOW);
}

void CommandManager::OnCommand(int32_t id) {
  if (id == SOFTKEY_LEFT) {
    if (merged_.empty()) return;
    const bool managerKey = layout_.active && layout_.leftIndex != -1;
    // The left key means the table's chosen command if there is one, otherwise the first in sorted
    // order, matching what NormalLayout put on the key.
    id = merged_[managerKey ? layout_.leftIndex : 0].id;
  } else if (id == SOFTKEY_RIGHT) {
    // With exactly two commands the right key is a command; with more it is the menu key and
    // stands for none.
    if (merged_.size() != 2) return;
    id = merged_[1].id;
  }
  if (id == MENU_TOGGLE_ID) {
    // The check mark and the flag change together, so the next Relayout, which reads the flag,
    // draws the same state.
    if (wince_getToggleFlag()) {
      CheckMenuItem(menuPopup_, MENU_TOGGLE_ID, MF_BYCOMMAND | MF_UNCHECKED);
      wince_setToggleFlag(0);
    } else {
      CheckMenuItem(menuPopup_, MENU_TOGGLE_ID, MF_BYCOMMAND | MF_CHECKED);
      wince_setToggleFlag(1);
    }
  }
  // The screen's list is asked first, so an id present in both lists goes to the screen. Anything
  // else goes to the focused item, if there is one.
  if (IsScreenCommand(id)) {
    traceUpcall(1, "screenCommand", std::to_string(currentScreenId) + " " + std::to_string(id));
    OPL_form_postScreenCommand(currentScreenId, id);
  } else if (focusedItem_ != nullptr) {
    // The item's address serves as its id, which relies on pointers fitting into 32 bits.
    const auto item = static_cast<int32_t>(reinterpret_cast<uintptr_t>(focusedItem_));
    traceUpcall(2, "itemCommand", std::to_string(item) + " " + std::to_string(id));
    OPL_form_postItemCommand(item, id);
  }
  // The key wakes the VM, so the upcall is delivered at once.
  if (HWND main = ui::uiWindowState().mainWindow) SendMessage(main, WM_KEYDOWN, vk::kReturn, 0);
}

// Outside the manager's layout (a List's tap-and-hold) the popup lists the
// screen's shown commands: the placement table has no entries for them.
void CommandManager::TrackContextPopup(POINT at) {
  if (!layout_.active) {
    HMENU popup = CreatePopupMenu();
    for (const CommandRecord& r : merged_)
      if (IsScreenCommand(r.id)) AppendMenu(popup, MF_STRING, static_cast<UINT_PTR>(r.id), r.label.c_str());
    // TPM_RETURNCMD returns the chosen id, or 0 when the popup is dismissed, and TPM_NONOTIFY
    // suppresses the usual command message, so the explicit OnCommand call is what carries out the
    // choice.
    const int32_t chosen = TrackPopupMenuEx(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, at.x,
                                            at.y, ui::uiWindowState().mainWindow, nullptr);
    if (chosen != 0 && IsScreenCommand(chosen)) OnCommand(chosen);
    DestroyMenu(popup);
    return;
  }
  SoftkeyTable t;
  {
    std::lock_guard<std::mutex> hold(softkeyTableLock());
    t = softkeyTable();
  }
  HMENU popup = CreatePopupMenu();
  // Offers the entries of submenu A alone. An entry with a matching command becomes selectable
  // under that command's id, and the others stay grey under their index.
  for (int32_t i = 0; i < t.count1; i++) {
    const SoftkeyPlacement& e = t.entries[i];
    const CommandRecord* found = nullptr;
    for (const CommandRecord& r : merged_) {
      if (r.label == e.label && r.priority == e.priority) {
        found = &r;
        break;
      }
    }
    if (found != nullptr) {
      AppendMenu(popup, MF_STRING, static_cast<UINT_PTR>(found->id), found->label.c_str());
    } else {
      AppendMenu(popup, MF_STRING | MF_GRAYED, static_cast<UINT_PTR>(i), e.label.c_str());
    }
    if (e.separatorAfter) AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
  }
  const int32_t chosen = TrackPopupMenuEx(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, at.x,
                                          at.y, ui::uiWindowState().mainWindow, nullptr);
  if (chosen != 0 && IsScreenCommand(chosen)) OnCommand(chosen);
  // No submenu is attached to this popup, so destroying it leaves the shared submenus alone.
  DestroyMenu(popup);
}

}  // namespace vylo::form
