// Popup menus: items with ids, texts, separators, submenus, grey and check
// states, and tracking a popup over the screen with keys and the pen.
// A menu belongs to no window until it is tracked; handles stay valid until
// DestroyMenu (which also destroys its submenus).
#pragma once

#include <string>

#include "platform/wsys/message.h"
#include "platform/wsys/window.h"

namespace vylo::wsys {

using UINT_PTR = uint32_t;

// Item flags (AppendMenu, InsertMenu, ModifyMenu) and state bits.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;  // the id argument is the submenu's HMENU
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// idOrSubmenu: the item's command id, or with MF_POPUP the submenu handle.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, LPCWSTR text);
// Inserts before the item at `position` (MF_BYPOSITION; at or past the end
// appends) or before the item with that id (MF_BYCOMMAND).
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCWSTR text);
// RemoveMenu keeps a removed submenu alive; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
// The previous MF_CHECKED state, or -1 (as DWORD) when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// The previous MF_GRAYED|MF_DISABLED state, or -1 when there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
int32_t GetMenuItemCount(HMENU menu);  // -1 for a handle that is no menu
UINT GetMenuItemID(HMENU menu, int32_t position);  // -1 for a separator, submenu or bad position
HMENU GetSubMenu(HMENU menu, int32_t position);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);  // flag bits, -1 when there is no such item
std::u16string menuItemText(HMENU menu, int32_t position);

// TrackPopupMenuEx flags.
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// Shows the popup at (x, y) in screen coordinates and runs a modal loop on
// the calling thread until the user picks an item (Enter, the pen) or
// cancels (Escape, a tap outside). With TPM_RETURNCMD the result is the
// chosen id (0 when cancelled); otherwise WM_COMMAND (id) goes to the owner
// unless TPM_NONOTIFY. The owner is never deactivated.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int32_t x, int32_t y, HWND owner, void* params);
// Closes the popup being tracked, as if cancelled (tests, shutdown).
BOOL EndMenu();
// The window of the deepest open level of the popup being tracked, null
// when none (tests and front ends find the menu on the screen with it).
HWND trackedPopupWindow();

}  // namespace vylo::wsys
