// Popup menu data: the items of each menu and the queries on them.
#include "platform/wsys/menu_data.h"

#include <unordered_set>

namespace vylo::wsys {

namespace {

using Held = std::lock_guard<std::mutex>;

// Handles are the Menu pointers themselves, and membership here is what makes one valid. Read or
// change the set only with menuLock() held.
std::unordered_set<Menu*>& liveMenus() {
  static std::unordered_set<Menu*> menus;
  return menus;
}

constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED;
constexpr UINT kNoItem = static_cast<UINT>(-1);

// The index of the item that `item` names (by position or by command id,
// searching submenus too); fills *owner with the menu holding it.
int32_t findItem(Menu* menu, UINT item, UINT flags, Menu** owner) {
  // A position counts within this menu alone. MF_BYCOMMAND is zero, so a search by id is simply
  // the absence of MF_BYPOSITION.
  if ((flags & MF_BYPOSITION) != 0) {
    *owner = menu;
    return item < menu->items.size() ? static_cast<int32_t>(item) : -1;
  }
  // The menu's own items are all tried before any submenu, so an id found here wins over the same
  // id deeper down. Separators and submenu items are skipped because their id stays 0 and would
  // match a search for 0.
  for (size_t i = 0; i < menu->items.size(); ++i) {
    const MenuItem& it = menu->items[i];
    if ((it.flags & (MF_POPUP | MF_SEPARATOR)) == 0 && it.id == item) {
      *owner = menu;
      return static_cast<int32_t>(i);
    }
  }
  for (MenuItem& it : menu->items) {
    // An item keeps its handle when the submenu is destroyed separately, so the handle is checked
    // before the search goes into it.
    Menu* sub = (it.flags & MF_POPUP) != 0 ? liveMenu(it.submenu) : nullptr;
    if (sub != nullptr) {
      int32_t found = findItem(sub, item, flags, owner);
      if (found >= 0) return found;
    }
  }
  return -1;
}

// Fails only for MF_POPUP with a handle that is not live. Callers run it before touching the item
// list, so a failure leaves the menu unchanged.
bool makeItem(UINT flags, UINT_PTR idOrSubmenu, LPCWSTR text, MenuItem* out) {
  out->flags = flags & (kStateBits | MF_POPUP | MF_SEPARATOR);
  if ((flags & MF_SEPARATOR) != 0) {
    // Drops every other bit, MF_POPUP included, so a separator never leads to a submenu.
    out->flags = MF_SEPARATOR;
    return true;
  }
  if ((flags & MF_POPUP) != 0) {
    out->submenu = reinterpret_cast<HMENU>(idOrSubmenu);
    if (liveMenu(out->submenu) == nullptr) return false;
  } else {
    out->id = idOrSubmenu;
  }
  if (text != nullptr) out->text = text;
  return true;
}

void destroyLocked(Menu* menu) {
  // Erasing first makes this the guard as well: a stale handle, or a submenu reached a second time
  // through another item, is skipped and not deleted twice. The caller holds menuLock(), which is
  // not recursive, so nothing here may lock it again.
  if (liveMenus().erase(menu) == 0) return;
  for (MenuItem& it : menu->items) {
    if ((it.flags & MF_POPUP) != 0) destroyLocked(it.submenu);
  }
  delete menu;
}

}  // namespace

std::mutex& menuLock() {
  static std::mutex lock;
  return lock;
}

// Looks the pointer up without dereferencing it, so a stale handle can be tested.
Menu* liveMenu(HMENU menu) { return liveMenus().count(menu) != 0 ? menu : nullptr; }

// The new menu belongs to the live set, not to the caller's scope; it lasts until it is destroyed
// directly or through a menu that holds it.
HMENU CreatePopupMenu() {
  Held held(menuLock());
  Menu* menu = new Menu();
  liveMenus().insert(menu);
  return menu;
}

BOOL DestroyMenu(HMENU menu) {
  Held held(menuLock());
  if (liveMenu(menu) == nullptr) return 0;
  destroyLocked(menu);
  return 1;
}

BOOL IsMenu(HMENU menu) {
  Held held(menuLock());
  return liveMenu(menu) != nullptr;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, LPCWSTR text) {
  Held held(menuLock());
  Menu* m = liveMenu(menu);
  MenuItem item;
  if (m == nullptr || !makeItem(flags, idOrSubmenu, text, &item)) return 0;
  m->items.push_back(std::move(item));
  return 1;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCWSTR text) {
  Held held(menuLock());
  Menu* m = liveMenu(menu);
  MenuItem item;
  if (m == nullptr || !makeItem(flags, idOrSubmenu, text, &item)) return 0;
  Menu* owner = m;
  int32_t at = static_cast<int32_t>(m->items.size());
  if ((flags & MF_BYPOSITION) == 0) {
    // The id may be found in a submenu. owner then names that submenu, and the new item goes
    // there, not into m.
    at = findItem(m, position, MF_BYCOMMAND, &owner);
    if (at < 0) return 0;
  } else if (position < m->items.size()) {
    at = static_cast<int32_t>(position);
  }
  owner->items.insert(owner->items.begin() + at, std::move(item));
  return 1;
}

static BOOL removeItem(HMENU menu, UINT position, UINT flags, bool destroySubmenu) {
  Held held(menuLock());
  Menu* m = liveMenu(menu);
  if (m == nullptr) return 0;
  Menu* owner = m;
  int32_t at = findItem(m, position, flags, &owner);
  if (at < 0) return 0;
  // Copied before the erase, because the submenu handle is still needed afterwards and a reference
  // would dangle.
  MenuItem item = owner->items[at];
  owner->items.erase(owner->items.begin() + at);
  if (destroySubmenu && (item.flags & MF_POPUP) != 0) destroyLocked(item.submenu);
  return 1;
}

// The detached submenu stays in the live set, so the caller must attach it elsewhere or destroy
// it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return removeItem(menu, position, flags, false); }
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return removeItem(menu, position, flags, true); }

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  Held held(menuLock());
  Menu* m = liveMenu(menu);
  Menu* owner = m;
  int32_t at = m != nullptr ? findItem(m, item, flags, &owner) : -1;
  if (at < 0) return kNoItem;
  MenuItem& it = owner->items[at];
  DWORD previous = it.flags & MF_CHECKED;
  // Flags without MF_CHECKED clear the mark, as MF_UNCHECKED is zero.
  it.flags = (it.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  Held held(menuLock());
  Menu* m = liveMenu(menu);
  Menu* owner = m;
  int32_t at = m != nullptr ? findItem(m, item, flags, &owner) : -1;
  // A missing item gives -1 and a previously enabled one 0, so callers must not read the result as
  // plain success or failure.
  if (at < 0) return -1;
  MenuItem& it = owner->items[at];
  BOOL previous = static_cast<BOOL>(it.flags & (MF_GRAYED | MF_DISABLED));
  it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return previous;
}

int32_t GetMenuItemCount(HMENU menu) {
  Held held(menuLock());
  Menu* m = liveMenu(menu);
  return m != nullptr ? static_cast<int32_t>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int32_t position) {
  Held held(menuLock());
  Menu* m = liveMenu(menu);
  if (m == nullptr || position < 0 || static_cast<size_t>(position) >= m->items.size()) return kNoItem;
  const MenuItem& it = m->items[position];
  // Compare with kNoItem, not 0: an ordinary item may have been added with id 0.
  return (it.flags & (MF_POPUP | MF_SEPARATOR)) != 0 ? kNoItem : it.id;
}

HMENU GetSubMenu(HMENU menu, int32_t position) {
  Held held(menuLock());
  Menu* m = liveMenu(menu);
  if (m == nullptr || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
  const MenuItem& it = m->items[position];
  return (it.flags & MF_POPUP) != 0 ? it.submenu : nullptr;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  Held held(menuLock());
  Menu* m = liveMenu(menu);
  Menu* owner = m;
  int32_t at = m != nullptr ? findItem(m, item, flags, &owner) : -1;
  if (at < 0) return kNoItem;
  const MenuItem& it = owner->items[at];
  if ((it.flags & MF_POPUP) != 0) {
    Menu* sub = liveMenu(it.submenu);
    UINT count = sub != nullptr ? static_cast<UINT>(sub->items.size()) : 0;
    // The item count sits above the low eight flag bits: a greyed submenu of 3 items gives 0x311.
    // A submenu no longer live counts as 0 items.
    return (count << 8) | (it.flags & (kStateBits | MF_POPUP));
  }
  return it.flags;
}

// Returns a copy, so the text stays usable once the lock is released. A bad handle or position
// gives the same empty string as an item without text.
std::u16string menuItemText(HMENU menu, int32_t position) {
  Held held(menuLock());
  Menu* m = liveMenu(menu);
  if (m == nullptr || position < 0 || static_cast<size_t>(position) >= m->items.size()) return {};
  return m->items[position].text;
}

}  // namespace vylo::wsys
