// Popup menu data: building menus and reading them back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/wsys/menu.h"

namespace vylo::wsys {
namespace {

// The menu as one line: "text:id[flags]" per item, "-" for a separator,
// "text>(...)" for a submenu.
std::string describe(HMENU menu) {
  std::string out;
  // For a menu that is gone the count is -1, so the loop does not run and the result is an empty
  // string.
  for (int32_t i = 0; i < GetMenuItemCount(menu); ++i) {
    if (i > 0) out += ' ';
    // Read by position, since a separator has no id to ask by.
    UINT state = GetMenuState(menu, i, MF_BYPOSITION);
    if ((state & MF_SEPARATOR) != 0) {
      // A separator ends here, without text, id or flags.
      out += '-';
      continue;
    }
    // Narrowing each unit to char is enough only because the labels in this test are plain ASCII.
    for (char16_t c : menuItemText(menu, i)) out += static_cast<char>(c);
    // An item with a submenu shows the submenu's items in place of an id. The recursion ends
    // because no menu here contains itself.
    if (HMENU sub = GetSubMenu(menu, i)) {
      out += ">(" + describe(sub) + ")";
    } else {
      out += ":" + std::to_string(GetMenuItemID(menu, i));
    }
    if ((state & MF_GRAYED) != 0) out += "[g]";
    if ((state & MF_CHECKED) != 0) out += "[c]";
  }
  return out;
}

TEST(WsysMenu, OperationsChangeTheItemsAsListed) {
  // The steps run in order on the same two menus, so each after describes the result of all steps
  // up to it, and a step added in the middle changes every line below it.
  struct Step {
    const char* what;
    std::function<int64_t(HMENU menu, HMENU sub)> op;
    // Wide enough for yes or no answers, state bits and -1 alike. Where a call answers an unsigned
    // value, the step casts it to int32_t first; otherwise 0xFFFFFFFF would widen to 4294967295
    // and not equal -1.
    int64_t result;
    const char* after;
  } steps[] = {
      {"append", [](HMENU m, HMENU) { return AppendMenu(m, MF_STRING, 10, u"Open"); }, 1, "Open:10"},
      {"append a separator", [](HMENU m, HMENU) { return AppendMenu(m, MF_SEPARATOR, 0, nullptr); }, 1,
       "Open:10 -"},
      {"append greyed", [](HMENU m, HMENU) { return AppendMenu(m, MF_GRAYED, 11, u"Save"); }, 1,
       "Open:10 - Save:11[g]"},
      {"insert by position", [](HMENU m, HMENU) { return InsertMenu(m, 0, MF_BYPOSITION, 12, u"New"); }, 1,
       "New:12 Open:10 - Save:11[g]"},
      {"insert by command", [](HMENU m, HMENU) { return InsertMenu(m, 11, MF_BYCOMMAND, 13, u"Copy"); }, 1,
       "New:12 Open:10 - Copy:13 Save:11[g]"},
      {"insert past the end appends", [](HMENU m, HMENU s) { return InsertMenu(m, 99, MF_BYPOSITION | MF_POPUP,
                                                                               reinterpret_cast<UINT_PTR>(s), u"More"); },
       1, "New:12 Open:10 - Copy:13 Save:11[g] More>(Zoom:20)"},
      {"insert before a missing id", [](HMENU m, HMENU) { return InsertMenu(m, 77, MF_BYCOMMAND, 14, u"X"); }, 0,
       "New:12 Open:10 - Copy:13 Save:11[g] More>(Zoom:20)"},
      {"check by command", [](HMENU m, HMENU) { return CheckMenuItem(m, 10, MF_CHECKED); }, 0,
       "New:12 Open:10[c] - Copy:13 Save:11[g] More>(Zoom:20)"},
      {"check reaches a submenu", [](HMENU m, HMENU) { return CheckMenuItem(m, 20, MF_CHECKED); }, 0,
       "New:12 Open:10[c] - Copy:13 Save:11[g] More>(Zoom:20[c])"},
      {"uncheck answers the old state", [](HMENU m, HMENU) { return CheckMenuItem(m, 1, MF_BYPOSITION); },
       MF_CHECKED, "New:12 Open:10 - Copy:13 Save:11[g] More>(Zoom:20[c])"},
      {"check a missing item", [](HMENU m, HMENU) { return static_cast<int32_t>(CheckMenuItem(m, 99, 0)); }, -1,
       "New:12 Open:10 - Copy:13 Save:11[g] More>(Zoom:20[c])"},
      {"enable answers the old state", [](HMENU m, HMENU) { return EnableMenuItem(m, 11, MF_ENABLED); },
       MF_GRAYED, "New:12 Open:10 - Copy:13 Save:11 More>(Zoom:20[c])"},
      {"grey by position", [](HMENU m, HMENU) { return EnableMenuItem(m, 0, MF_BYPOSITION | MF_GRAYED); }, 0,
       "New:12[g] Open:10 - Copy:13 Save:11 More>(Zoom:20[c])"},
      {"enable a missing item", [](HMENU m, HMENU) { return EnableMenuItem(m, 9, MF_BYPOSITION); }, -1,
       "New:12[g] Open:10 - Copy:13 Save:11 More>(Zoom:20[c])"},
      {"remove by command", [](HMENU m, HMENU) { return RemoveMenu(m, 13, MF_BYCOMMAND); }, 1,
       "New:12[g] Open:10 - Save:11 More>(Zoom:20[c])"},
      {"remove a missing item", [](HMENU m, HMENU) { return RemoveMenu(m, 6, MF_BYPOSITION); }, 0,
       "New:12[g] Open:10 - Save:11 More>(Zoom:20[c])"},
      {"remove keeps the submenu", [](HMENU m, HMENU s) { return RemoveMenu(m, 4, MF_BYPOSITION) + IsMenu(s); }, 2,
       "New:12[g] Open:10 - Save:11"},
      {"item id of a separator", [](HMENU m, HMENU) { return static_cast<int32_t>(GetMenuItemID(m, 2)); }, -1,
       "New:12[g] Open:10 - Save:11"},
      {"append a dead submenu", [](HMENU m, HMENU) { return AppendMenu(m, MF_POPUP, 4, u"Bad"); }, 0,
       "New:12[g] Open:10 - Save:11"},
  };
  HMENU menu = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  // sub gets its item before the steps attach it, as their texts expect Zoom:20 inside More.
  ASSERT_TRUE(AppendMenu(sub, MF_STRING, 20, u"Zoom"));
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The operation runs before the menu is described. Failed operations are followed by the same
    // text as before, which shows that they changed nothing.
    EXPECT_EQ(s.op(menu, sub), s.result);
    EXPECT_EQ(describe(menu), s.after);
  }
  // Save was greyed when added and enabled by a later step, so no state bits are left.
  EXPECT_EQ(GetMenuState(menu, 11, MF_BYCOMMAND), 0u);
  EXPECT_TRUE(DestroyMenu(menu));
  // The old handle can still be asked about after the menu is destroyed; it answers no, and a
  // count of -1.
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_EQ(GetMenuItemCount(menu), -1);
  // The steps detached sub with RemoveMenu, so destroying menu could not reach it.
  EXPECT_TRUE(IsMenu(sub)) << "a removed submenu outlives its old parent";
  HMENU parent = CreatePopupMenu();
  // Hangs the same submenu under a new parent, to set DeleteMenu against the RemoveMenu step
  // above.
  AppendMenu(parent, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"More");
  EXPECT_TRUE(DeleteMenu(parent, 0, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(sub)) << "DeleteMenu destroys the submenu";
  HMENU outer = CreatePopupMenu();
  HMENU inner = CreatePopupMenu();
  // inner is still attached when outer is destroyed, unlike sub when menu was.
  AppendMenu(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), u"In");
  DestroyMenu(outer);
  EXPECT_FALSE(IsMenu(inner)) << "DestroyMenu takes its submenus along";
  // DeleteMenu took only the item and its submenu, so the emptied parent still has to be destroyed
  // itself.
  DestroyMenu(parent);
}

}  // namespace
}  // namespace vylo::wsys
