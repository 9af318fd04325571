// The form window: the one visible top-level window every screen is shown
// in, with its title, its soft-key bars and the canvas blits. It lives on
// the UI thread beside the hidden main window; the VM thread reaches it
// through the synchronous sends of nativeFormDlg.cpp.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "native/form/command_manager.h"
#include "native/form/form_upcalls.h"
#include "platform/wsys/message.h"
#include "platform/wsys/window.h"

namespace vylo::form {

class ItemManager;
class NativeTicker;
class NativeImageItem;
class NativeStringItem;
class NativeGauge;

using wsys::HWND;
using wsys::LPARAM;
using wsys::LRESULT;
using wsys::UINT;
using wsys::WPARAM;

// The protocol's messages, sent by the VM thread only.
constexpr UINT kMsgSetCurrent = 0x8067;
constexpr UINT kMsgList = 0x8068;
constexpr UINT kMsgAlert = 0x8069;
constexpr UINT kMsgTextBox = 0x806A;
constexpr UINT kMsgAddCommand = 0x806B;
constexpr UINT kMsgRemoveCommand = 0x806C;
constexpr UINT kMsgClearScreen = 0x806D;
constexpr UINT kMsgCreate = 0x806E;
constexpr UINT kMsgInsertItem = 0x806F;
constexpr UINT kMsgScrollToItem = 0x8070;
constexpr UINT kMsgAddItemCommand = 0x8071;
constexpr UINT kMsgRemoveItemCommand = 0x8072;
constexpr UINT kMsgSetItemDefaultCommand = 0x8073;
constexpr UINT kMsgSetTicker = 0x8074;
constexpr UINT kMsgStringItemSetText = 0x8075;
constexpr UINT kMsgImageItemSetImage = 0x8076;
constexpr UINT kMsgDateField = 0x8077;
constexpr UINT kMsgTextField = 0x8078;
constexpr UINT kMsgGauge = 0x8079;
constexpr UINT kMsgCustomItem = 0x807A;
constexpr UINT kMsgChoiceGroup = 0x807B;
constexpr UINT kMsgCommitItem = 0x807C;
constexpr UINT kMsgSetFullScreen = 0x807D;
constexpr UINT kMsgFlushRegion = 0x807E;
constexpr UINT kMsgSpacerSetMinimumSize = 0x807F;
constexpr UINT kMsgSetItemLabel = 0x8080;
// A gauge message's maximum word when only the value changes (-1 is INDEFINITE).
constexpr int32_t kGaugeKeepMaximum = INT32_MIN;
// From the VM thread: the window destroys itself on its own thread.
constexpr UINT kMsgDestroyFormWindow = 0x8066;
constexpr UINT kMsgRaise = 0x8065;  // a later start asked for the runtime

// Platform messages the window system does not name.
constexpr UINT kMsgSetText = 0x000C;    // lParam: the new text, zero-terminated
constexpr UINT kMsgCopyData = 0x004A;   // lParam: a CopyData
constexpr UINT kMsgHelp = 0x0053;
constexpr UINT kMsgCommand = 0x0111;
constexpr UINT kMsgHotKey = 0x0312;

constexpr uint32_t kCopyDataInstallUrl = 0x8002;
constexpr wsys::DWORD kStyleVScroll = 0x00200000;

// WM_COPYDATA's block: the bytes are counted, never zero-terminated.
struct CopyData {
  uint32_t dwData;
  uint32_t cbData;
  const void* lpData;
};

// The canvas blit's block.
struct FormBlitBlock {
  ObjectHeader* image;
  int32_t x, y, w, h;
};

constexpr int32_t kFlushIntervalMs = 40;
constexpr uint32_t kPenMoveIntervalMs = 40;  // a canvas gets at most one drag this often

// A character a canvas key produced: its release reports the character too.
struct KeyChar {
  uint16_t virtualKey;
  uint16_t character;
};

class FormWnd {
 public:
  FormWnd();

  // The message map; the handled flag is kept around each call.
  LRESULT ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // The loop's message filter, for every message of the UI thread; true consumes it.
  bool PreTranslateMessage(const wsys::MSG& msg);

  HWND hwnd = nullptr;
  CommandManager* _commandManager = nullptr;
  CommandList screenCommands;
  ItemManager* _itemManager = nullptr;
  int32_t currentKind = 0;
  NativeTicker* ticker = nullptr;
  NativeItem* listContent = nullptr;     // the List screens bring their class
  NativeItem* textBoxContent = nullptr;  // the TextBox screens bring theirs
  NativeImageItem* alertImage = nullptr;
  NativeStringItem* alertText = nullptr;
  NativeGauge* alertIndicator = nullptr;  // the Alert's gauge while it shows one
  HWND rememberedFocus = nullptr;
  HWND openPopupDialog = nullptr;  // a POPUP choice group's dialog while it is shown
  bool fullScreen = false;
  std::atomic<int32_t> screenWidth{0};
  std::atomic<int32_t> screenHeight{0};
  int32_t softKeyBarHeight = 26;
  int32_t topBarHeight = 26;
  int32_t placedWidth = 0;  // the screen the window was last placed on
  int32_t placedHeight = 0;
  wsys::HDC memoryDC = nullptr;
  uint32_t lastPenMoveTime = 0;
  // Canvas keys: the last key-down's virtual key and the code it posted
  // (0 once its character came), and the characters keys produced.
  uint32_t pendingKeyVk = 0;
  int32_t pendingKeyCode = 0;
  std::vector<KeyChar> keyChars;
  uint32_t (*tickCount)() = nullptr;  // the pen's clock; the platform's tick count unless a test sets one
  bool handled = false;  // the message-handled flag of the running handler

  // After an upcall the user caused: the main window turns this into a key
  // press that wakes the VM.
  void wakeVirtualMachine();

 private:
  LRESULT dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT onCreate();
  LRESULT onDestroy();
  LRESULT onPaint();
  LRESULT onHelp(WPARAM wParam, LPARAM lParam);
  LRESULT onSetText(LPARAM lParam);
  LRESULT onCommand(WPARAM wParam, LPARAM lParam);
  LRESULT onActivate(WPARAM wParam, LPARAM lParam);
  LRESULT onHotKey(WPARAM wParam, LPARAM lParam);
  LRESULT onCopyData(LPARAM lParam);
  LRESULT forwardToMainWindow(UINT msg, WPARAM wParam, LPARAM lParam);
  // Keys, characters and the pen: a canvas's upcalls, else the main window's.
  LRESULT onInput(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT onVScroll(WPARAM wParam);
  // A turn of the screen: the window takes the new work area (or the whole
  // screen in full-screen mode) and lays its items out at the new width.
  LRESULT onSize();
  bool focusFirstItem();
  void onCanvasKeyDown(WPARAM virtualKey, LPARAM keyData);
  void onCanvasChar(WPARAM character, LPARAM keyData);
  void onCanvasKeyUp(WPARAM virtualKey, LPARAM keyData);
  void onCanvasPen(UINT msg, WPARAM buttons, LPARAM lParam);
  void postCanvasKey(int32_t code, int32_t kind);
  // The protocol's handlers (0x8067 to 0x8080).
  LRESULT onProtocol(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT onSetCurrent(WPARAM id, LPARAM kind);
  LRESULT onAddCommand(WPARAM relayout, LPARAM command);
  LRESULT onRemoveCommand(WPARAM relayout, LPARAM command);
  LRESULT onClearScreen();
  LRESULT onSetFullScreen(WPARAM id, LPARAM on);
  void showTickerStrip(bool shown);
  LRESULT onFlushRegion(const FormBlitBlock& block);
  // The item messages (form_item_protocol.cpp).
  LRESULT onItemProtocol(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT onCreateItem(WPARAM kind, ObjectHeader* object);
  LRESULT onCreateAlert(ObjectHeader* alert);
  LRESULT onAlert(WPARAM op, ObjectHeader* object);
  LRESULT onSetTicker(ObjectHeader* text);
  // The list messages (form_list_protocol.cpp).
  LRESULT onListProtocol(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT onCreateList(ObjectHeader* list);
  LRESULT onCreateChoiceGroup(ObjectHeader* group);
  // The text editor messages (form_text_protocol.cpp).
  LRESULT onTextProtocol(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT onCreateTextBox(ObjectHeader* box);
  LRESULT onCreateTextField(ObjectHeader* field);
  // The DateField and Gauge messages (form_date_gauge_protocol.cpp).
  LRESULT onDateGaugeProtocol(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT onCreateDateGauge(WPARAM kind, ObjectHeader* object);
  void removeAlertIndicator();
  // The item an id names, or null when no shown item has it.
  NativeItem* itemOfId(WPARAM id) const;
  // 1 while the form shows its vertical scroll bar.
  LRESULT scrollBarShown() const;
  void publishScreenCommands();
  void postCanvasPaint(int32_t screenId);
  void postSizeChanged(int32_t screenId, int32_t width, int32_t height);
};

// The one form window object (sizes are read by the VM thread without a message).
FormWnd& formWindow();

// On the UI thread: the form window in the work area less the soft-key
// bar, visible; sets g_formWnd. Null when it cannot be made.
HWND createFormWindow();

// The soft-key bar's height for a screen this wide (the top bar's is the same).
int32_t softKeyBarHeightFor(int32_t screenWidth);

}  // namespace vylo::form

extern "C" {
// The application manager's install request (a zero-terminated URL); 1
// when it was posted or kept for the manager.
int32_t OPL_ams_postInstallRequest(const char* url);
// A later start's request (kind 0x8002 an install URL of `length` bytes, 0
// activation) to the form window: 1 taken, 0 refused, -1 when there is no
// form window to take it.
int32_t OPL_ui_forwardRequest(uint32_t kind, const char* bytes, uint32_t length);
}
