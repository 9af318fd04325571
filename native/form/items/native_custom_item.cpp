/*
 * Turns the focus, key and pen messages of one application-drawn window into upcalls and applies
 * what the application sends back. OnItemMessage routes messages to OnFocus, OnKey and OnPen,
 * which post events under the item's native id and wake the virtual machine. The results arrive by
 * separate calls: TakePainted stores pixels that Paint later draws, and OnTraverseAnswer scrolls
 * the form or moves the focus. OnFocus sets traverseOnEntry and cameFrom, which OnTraverseAnswer
 * needs to judge a declined traversal.
 */
#include "native/form/items/native_custom_item.h"

#include <algorithm>
#include <string>

#include "native/form/form_trace.h"
#include "native/form/form_upcalls.h"
#include "native/form/form_window.h"
#include "native/form/item_manager.h"
#include "native/form/items/item_window_helpers.h"
#include "native/ui/key_tables.h"
#include "platform/clock.h"
#include "platform/wsys/controls.h"
#include "platform/wsys/gdi_shapes.h"
#include "platform/wsys/input.h"
#include "platform/wsys/input_dispatch.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"

namespace vylo::form {

using namespace vylo::wsys;

namespace {

constexpr int32_t kPressed = 0;
constexpr int32_t kRepeated = 1;
constexpr int32_t kReleased = 2;
// The same value as kRepeated: 1 means a repeat in a key upcall and a drag in a pointer upcall.
constexpr int32_t kDragged = 1;
constexpr int32_t kSoftKey1 = -6;
constexpr int32_t kSoftKey2 = -7;
constexpr uint32_t kDragIntervalMs = 40;  // at most one drag upcall this often

std::string words(std::initializer_list<int32_t> values) {
  std::string out;
  for (int32_t v : values) out += (out.empty() ? "" : " ") + std::to_string(v);
  return out;
}

// The arrow keys ask for a traversal in their direction; -1 for other keys.
int32_t arrowDirection(WPARAM virtualKey) {
  switch (static_cast<int32_t>(virtualKey)) {
    case vk::kLeft: return kTraverseLeft;
    case vk::kUp: return kTraverseUp;
    case vk::kRight: return kTraverseRight;
    case vk::kDown: return kTraverseDown;
    default: return -1;
  }
}

// A clock function set on the form window takes precedence over the platform's tick count.
uint32_t tickNow() {
  uint32_t (*clock)() = formWindow().tickCount;
  return clock != nullptr ? clock() : platform::tickCountMillis();
}

int32_t clampToInt(int64_t v, int32_t low, int32_t high) {
  // std::clamp requires low <= high, so the item sizes given to clampToItem must not be negative.
  return static_cast<int32_t>(std::clamp<int64_t>(v, low, high));
}

}  // namespace

// In a 100 x 50 item, x 90, y 10, w 30, h -5 becomes left 90, top 10, right 100 (cut from 120) and
// bottom 10: an empty rectangle, but still inside the item.
RECT clampToItem(int32_t x, int32_t y, int32_t w, int32_t h, int32_t itemWidth, int32_t itemHeight) {
  const int64_t right = static_cast<int64_t>(x) + std::max(w, 0);
  const int64_t bottom = static_cast<int64_t>(y) + std::max(h, 0);
  return RECT{clampToInt(x, 0, itemWidth), clampToInt(y, 0, itemHeight), clampToInt(right, 0, itemWidth),
              clampToInt(bottom, 0, itemHeight)};
}

HWND NativeCustomItem::CreateItem(HWND form) { return Create(form, RECT{0, 1000, 1, 1001}); }

void NativeCustomItem::Reset() {
  picture.Clear();
  traverseOnEntry = false;
  cameFrom = nullptr;
  lastDragTime = 0;
  pressedKeyCode = 0;
}

void NativeCustomItem::ClearCommandsAndLabel() {
  NativeItem::ClearCommandsAndLabel();
  picture.Clear();  // an idle item holds nothing of its last owner
}

void NativeCustomItem::SetContentSize(int32_t width, int32_t height) {
  // With redraw false the window is not invalidated here; TakePainted does that once new pixels
  // are in.
  sizeClientArea(m_hWnd, std::max(width, 0), std::max(height, 0), false);
}

void NativeCustomItem::TakePainted(const graphics::ImageSurface& image, int32_t x, int32_t y, int32_t w, int32_t h) {
  const RECT client = clientOf(m_hWnd);
  // The picture is brought to the present client size before the region is copied into it.
  picture.Resize(client.width(), client.height(), rgbTo565(GetSysColor(COLOR_WINDOW)));
  picture.CopyFrom(image, x, y, w, h);
  InvalidateRect(m_hWnd, nullptr, 0);
}

bool NativeCustomItem::IsShown() const {
  ItemManager* m = formWindow()._itemManager;
  return m != nullptr && m->IndexOf(this) >= 0;
}

// ---------------------------------------------------------------------------
// Traversal

void NativeCustomItem::PostTraverse(int32_t direction) {
  const RECT client = clientOf(m_hWnd);
  FormWnd& form = formWindow();
  const int32_t id = nativeIdOf(this);
  const int32_t viewportWidth = form.screenWidth;
  const int32_t viewportHeight = form.screenHeight;
  traceUpcall(32, "customItemTraverse",
              words({id, direction, viewportWidth, viewportHeight, 0, 0, client.width(), client.height()}));
  OPL_form_postCustomItemTraverse(id, direction, viewportWidth, viewportHeight, 0, 0, client.width(),
                                  client.height());
  form.wakeVirtualMachine();
}

// The direction tells where the focus came from: the item before this one
// in tab order means it came down, the one after means up.
void NativeCustomItem::OnFocus(HWND previous) {
  cameFrom = previous;
  traverseOnEntry = true;
  int32_t direction = kTraverseNone;
  HWND form = GetParent(m_hWnd);
  if (previous != nullptr && form != nullptr) {
    // 1 searches backwards in tab order, 0 forwards. The search wraps around, so with only two tab
    // stops both name the same window and the first test wins: the direction is down.
    if (GetNextDlgTabItem(form, m_hWnd, 1) == previous) {
      direction = kTraverseDown;
    } else if (GetNextDlgTabItem(form, m_hWnd, 0) == previous) {
      direction = kTraverseUp;
    }
  }
  PostTraverse(direction);
}

void NativeCustomItem::OnTraverseAnswer(bool handled, int32_t direction, const RECT& visible) {
  // Kept in a local because the flag is cleared before the test for a declined entry reads it.
  const bool onEntry = traverseOnEntry;
  traverseOnEntry = false;  // every answer ends the entry
  ItemManager* m = formWindow()._itemManager;
  if (handled) {
    // The rectangle the application keeps visible, in form coordinates.
    if (m == nullptr) return;
    const RECT item = m->RectInForm(m_hWnd);
    const RECT client = clientOf(m->window);
    const int32_t top = item.top + visible.top;
    const int32_t bottom = item.top + visible.bottom;
    if (top < client.top) {
      m->ScrollBy(top - client.top);
    } else if (bottom > client.bottom) {
      // The smaller distance wins, so a rectangle taller than the view keeps its top visible: in a
      // view from 0 to 200, one from 150 to 400 would need 200 for its bottom but scrolls only
      // 150.
      m->ScrollBy(std::min(bottom - client.bottom, top - client.top));
    }
    return;
  }
  // A later refusal counts only while this window still has the focus; otherwise it would pull the
  // focus away from wherever it has gone since.
  if (onEntry || GetFocus() != m_hWnd) return;  // declined on entry: the focus stays
  switch (direction) {
    case kTraverseNone:
      // The answer comes some time after the focus did, so the earlier window may have been
      // destroyed meanwhile; the form window itself is not gone back to either.
      if (cameFrom != nullptr && cameFrom != GetParent(m_hWnd) && IsWindow(cameFrom)) SetFocus(cameFrom);
      break;
    // Left leaves the item as UP does, and right as DOWN does.
    case kTraverseUp:
    case kTraverseLeft: traverseFromItem(*this, m_hWnd, static_cast<UINT>(vk::kUp)); break;
    case kTraverseRight:
    case kTraverseDown: traverseFromItem(*this, m_hWnd, static_cast<UINT>(vk::kDown)); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Keys and the pen

void NativeCustomItem::PostKey(int32_t code, int32_t kind) {
  const int32_t id = nativeIdOf(this);
  traceUpcall(27, "customItemKey", words({id, code, kind}));
  OPL_form_postCustomItemKey(id, code, kind);
  formWindow().wakeVirtualMachine();
}

// A key pressed with Shift reports the same code on release, whether Shift
// is still held or not. The pad's centre press is followed by the device's
// own Return: only that one counts.
void NativeCustomItem::OnKey(UINT msg, WPARAM virtualKey, LPARAM keyData) {
  const int32_t direction = arrowDirection(virtualKey);
  if (direction >= 0) {
    // A held arrow key asks again with each repeated WM_KEYDOWN; its release asks for nothing.
    if (msg == WM_KEYDOWN) PostTraverse(direction);
    return;
  }
  if (virtualKey == static_cast<WPARAM>(ui::kVkAction)) return;
  // GetKeyState sets the top bit of its signed result while the key is down, which makes it
  // negative.
  const bool shift = GetKeyState(ui::kVkShift) < 0;
  const int32_t code = OPL_ui_translateKey(static_cast<int32_t>(virtualKey), shift ? 1 : 0);
  if (code == 0 || code == kSoftKey1 || code == kSoftKey2) return;
  // The bitset holds codes 0 to 255 and its set and test throw beyond that, so a higher code skips
  // the press bookkeeping.
  const bool tracked = virtualKey < keysPressedHere.size();
  if (msg == WM_KEYDOWN) {
    if (shift) pressedKeyCode = code;
    if (tracked) keysPressedHere.set(virtualKey);
    // Bit 30 of the key data says the key was already down before this message, which marks an
    // automatic repeat.
    const bool wasDown = (static_cast<uint32_t>(keyData) & (1u << 30)) != 0;
    PostKey(code, wasDown ? kRepeated : kPressed);
    return;
  }
  if (tracked) {
    if (!keysPressedHere.test(virtualKey)) return;
    keysPressedHere.reset(virtualKey);
  }
  const int32_t released = pressedKeyCode != 0 ? pressedKeyCode : code;
  pressedKeyCode = 0;
  PostKey(released, kReleased);
}

// The pen stays with the item from its press until it is lifted, wherever
// it goes; a stroke that began elsewhere is not the item's.
void NativeCustomItem::OnPen(UINT msg, WPARAM buttons, LPARAM point) {
  int32_t kind;
  if (msg == WM_LBUTTONDOWN) {
    const bool tabStop = (static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_STYLE)) & WS_TABSTOP) != 0;
    // SetFocus delivers WM_SETFOCUS before it returns, so the traversal request from OnFocus is
    // posted ahead of this press.
    if (tabStop && GetFocus() != m_hWnd) SetFocus(m_hWnd);
    // Capture brings the moves and the release here even from outside the window, and the branches
    // below use it to recognise the item's own stroke.
    SetCapture(m_hWnd);
    kind = kPressed;
  } else if (GetCapture() != m_hWnd) {
    return;
  } else if (msg == WM_LBUTTONUP) {
    ReleaseCapture();
    kind = kReleased;
  } else {
    if ((buttons & MK_LBUTTON) == 0) return;  // a move without the pen down
    const uint32_t now = tickNow();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms, so that drag is dropped. At exactly 40 ms it is dropped too, at 41 it is posted.
    if (now - lastDragTime <= kDragIntervalMs) return;
    lastDragTime = now;
    kind = kDragged;
  }
  const int32_t id = nativeIdOf(this);
  // Read as signed values, since a captured pen left of or above the item has negative
  // coordinates.
  const int32_t x = GET_X_LPARAM(point);
  const int32_t y = GET_Y_LPARAM(point);
  traceUpcall(28, "customItemPointer", words({id, x, y, kind}));
  OPL_form_postCustomItemPointer(id, x, y, kind);
  formWindow().wakeVirtualMachine();
}

// ---------------------------------------------------------------------------
// Messages

void NativeCustomItem::Paint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  const RECT client = clientOf(m_hWnd);
  // What the picture does not cover (none yet, or a grown item) shows the window colour.
  if (picture.width() < client.width() || picture.height() < client.height()) fillWithWindowColour(dc, client);
  picture.Draw(dc);
  // DrawFocusRect inverts the pixels beneath it, so it has to follow the picture; drawn earlier it
  // would be painted over.
  if (GetFocus() == m_hWnd) DrawFocusRect(dc, &client);
  EndPaint(m_hWnd, &ps);
}

BOOL NativeCustomItem::OnItemMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (msg) {
    case WM_PAINT:
      Paint();
      return 1;
    case WM_ERASEBKGND:
      result = 1;  // the paint covers everything
      return 1;
    case WM_SETFOCUS:
      // wParam is the window losing the focus. It may be null, and OnFocus then posts
      // kTraverseNone.
      OnFocus(reinterpret_cast<HWND>(static_cast<uintptr_t>(wParam)));
      return 0;  // the common handling follows
    case WM_KILLFOCUS:
      if (IsShown()) {
        traceUpcall(33, "customItemTraverseOut", words({nativeIdOf(this)}));
        OPL_form_postCustomItemTraverseOut(nativeIdOf(this));
        formWindow().wakeVirtualMachine();
      }
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      OnKey(msg, wParam, lParam);
      // Returned even for keys OnKey ignores, so that an arrow key does not reach the common
      // handling and move the focus before the application has answered.
      return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      OnPen(msg, wParam, lParam);
      return 1;
    default:
      return 0;
  }
}

}  // namespace vylo::form
