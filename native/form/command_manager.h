// The command manager: turns the shown screen's and the focused item's
// commands into the soft-key bar and its menus, and a choice back into an
// upcall. It also keeps the manager screen's soft-key placement table.
// UI thread only, inside the form window's message handling.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "native/form/softkey_placement.h"
#include "platform/wsys/menu.h"
#include "layout/object_layout.h"

namespace vylo::form {

class NativeItem;  // an item of a Form; its native id is its address

constexpr int32_t SOFTKEY_LEFT = 102;
constexpr int32_t SOFTKEY_RIGHT = 103;
constexpr int32_t MENU_TOGGLE_ID = 46666;
constexpr int32_t MANAGER_LAYOUT_PRIORITY = 666666;

struct CommandRecord {
  std::u16string label;
  std::u16string longLabel;
  int32_t type = 0;
  int32_t priority = 0;
  int32_t id = 0;
};
using CommandList = std::vector<CommandRecord>;

// A record from a javax.microedition.lcdui.Command: List's select command
// and Alert's dismiss command take their fixed labels.
CommandRecord commandRecordOf(ObjectHeader* command);

class CommandManager {
 public:
  explicit CommandManager(wsys::HWND formWindow);  // creates menu bars 128, 129 and 130
  ~CommandManager();
  CommandManager(const CommandManager&) = delete;
  CommandManager& operator=(const CommandManager&) = delete;

  void SetScreenCommands(const CommandList& list);
  void SetItemCommands(NativeItem* item, const CommandList& list);
  void SetFullScreen(bool on);
  void OnCommand(int32_t id);
  void TrackContextPopup(wsys::POINT at);

  int32_t currentScreenId = 0;

  const CommandList& merged() const { return merged_; }

 private:
  void Relayout();
  void ManagerMenus();  // the placement table's submenus and placeholders
  void NormalLayout();
  void FullScreenLayout();
  void PlaceInMenus(const CommandRecord& record, bool& submenuAUsed);
  friend struct CommandManagerProbe;  // tests read the bars
  void SetButton(wsys::HWND bar, int32_t button, const std::u16string& text, bool enabled);
  bool IsScreenCommand(int32_t id) const;

  CommandList merged_;
  CommandList screenCommands_;
  CommandList itemCommands_;
  NativeItem* focusedItem_ = nullptr;
  bool menuBarShown_ = false;
  bool fullScreenLayout_ = false;
  wsys::HWND formWindow_ = nullptr;
  wsys::HWND menuBar_ = nullptr;    // 128: left key, "Menu" popup on the right
  wsys::HWND twoKeyBar_ = nullptr;  // 129: two plain keys
  wsys::HWND hiddenBar_ = nullptr;  // 130: never seen, takes the keys in full screen
  wsys::HMENU menuPopup_ = nullptr;
  // The placement table as the last relayout read it: the layout, OnCommand
  // and the menus agree on it while the VM thread may change the table.
  SoftkeyTable layout_;
};

// The one manager, for the item code; null until the form window exists.
extern CommandManager* g_commandManager;

}  // namespace vylo::form
