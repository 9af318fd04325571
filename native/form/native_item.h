// Native items: every screen part and item the form window shows is a kit
// window and a NativeItem at once. The window part comes first, the
// NativeItem part follows; the address of the NativeItem part is the item's
// native id, the value Java keeps.
#pragma once

#include <cstdint>
#include <string>

#include "native/form/command_manager.h"
#include "native/form/window_kit.h"

namespace vylo::form {

constexpr int32_t kLayoutAlignMask = 0xF;
constexpr int32_t kLayoutRight = 2;
constexpr int32_t kLayoutCenter = 3;
constexpr int32_t kLayoutNoMargins = 0x100000;
constexpr int32_t kLayoutFill = 0x200000;  // exactly this value: the item fills the rest of the client area

class NativeItem {
 public:
  NativeItem() = default;
  NativeItem(const NativeItem&) = delete;
  NativeItem& operator=(const NativeItem&) = delete;

  virtual ~NativeItem();
  // Hands the control's value to the application; true.
  virtual BOOL CommitValue();
  virtual HWND GetItemWindow() = 0;
  // Before the item goes into a pool.
  virtual void ClearCommandsAndLabel();

  int32_t deleteOnFinalMessage = 0;
  int32_t defaultCommand = 0;  // native id of the default command, 0 when none
  std::u16string label;
  CommandList commands;
  int32_t layout = 0;
};

// The id Java keeps for an item, and back.
inline int32_t nativeIdOf(const NativeItem* item) {
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(item));
}
inline NativeItem* itemOfNativeId(uint32_t id) { return reinterpret_cast<NativeItem*>(static_cast<uintptr_t>(id)); }

// The messages every focusable item handles the same way: focus to the item
// manager, all keys wanted, Enter commits and runs the default command,
// UP and DOWN traverse. Answers true when it handled the message.
bool handleCommonItemMessage(NativeItem& item, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                             bool invalidateOnFocus);
// UP (38) or DOWN (40) pressed on the focused item: scroll by thirds or move
// the focus to the previous or next item in tab order.
void traverseFromItem(NativeItem& item, HWND hwnd, UINT virtualKey);

// The window and NativeItem joined. An item class may handle any message
// first in its own
//   BOOL OnItemMessage(UINT msg, WPARAM, LPARAM, LRESULT& result)
// (true when handled); the default handles nothing.
template <class T, class Traits>
class SimpleItemImpl : public WindowImpl<T, Traits>, public NativeItem {
 public:
  HWND GetItemWindow() override { return this->m_hWnd; }
  void OnFinalMessage(HWND) override {
    if (deleteOnFinalMessage != 0) delete this;
  }
  BOOL ProcessWindowMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    return static_cast<T*>(this)->OnItemMessage(msg, wParam, lParam, result);
  }
  BOOL OnItemMessage(UINT, WPARAM, LPARAM, LRESULT&) { return 0; }
};

// A focusable item of a Form. An item class that must not repaint on focus
// changes declares  static constexpr bool kInvalidateOnFocus = false;
template <class T, class Traits>
class CommonItemImpl : public SimpleItemImpl<T, Traits> {
 public:
  static constexpr bool kInvalidateOnFocus = true;

  BOOL ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    const BOOL saved = m_bMsgHandled;
    m_bMsgHandled = static_cast<T*>(this)->OnItemMessage(msg, wParam, lParam, result);
    if (!m_bMsgHandled)
      m_bMsgHandled = handleCommonItemMessage(*this, hwnd, msg, wParam, lParam, result, T::kInvalidateOnFocus);
    const BOOL handled = m_bMsgHandled;
    m_bMsgHandled = saved;
    return handled;
  }

  BOOL m_bMsgHandled = 0;
};

}  // namespace vylo::form
