// The edit control's procedure: creation, focus, the text and selection
// messages (WM_*TEXT*, EM_*), and the routing of keys, pen and scrolling.
#include "platform/wsys/controls.h"
#include "platform/wsys/edit_internal.h"
#include "platform/wsys/input.h"
#include "platform/wsys/message.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/scroll_bar.h"
#include "platform/wsys/shell.h"
#include "platform/wsys/timer.h"

namespace vylo::wsys {

namespace {

// Copies up to the terminating 0, so the caller's buffer is not needed after the message.
std::u16string textOf(LPARAM lParam) {
  const auto* text = reinterpret_cast<const char16_t*>(static_cast<uintptr_t>(lParam));
  return text != nullptr ? std::u16string(text) : std::u16string();
}

void create(HWND hwnd, const CREATESTRUCT& cs) {
  auto* st = new EditState();
  // The window word owns the state until WM_NCDESTROY deletes it. It is set before relayout,
  // because setting the scroll bar there may resize the window, and the nested WM_SIZE must find
  // the state.
  SetWindowLong(hwnd, 0, static_cast<LONG>(reinterpret_cast<uintptr_t>(st)));
  st->hasScrollBar = (cs.style & WS_VSCROLL) != 0;
  if ((cs.style & ES_PASSWORD) != 0) st->passwordChar = u'*';
  // The initial text goes in whole, whatever the limit, and no notification is sent for it.
  st->model.setText(cs.lpszName != nullptr ? std::u16string(cs.lpszName) : std::u16string());
  relayout(hwnd, st);
}

LRESULT getSelection(const EditText& m, WPARAM wParam, LPARAM lParam) {
  const auto start = static_cast<DWORD>(m.selectionStart()), end = static_cast<DWORD>(m.selectionEnd());
  if (auto* out = reinterpret_cast<DWORD*>(static_cast<uintptr_t>(wParam))) *out = start;
  if (auto* out = reinterpret_cast<DWORD*>(static_cast<uintptr_t>(lParam))) *out = end;
  // A selection of 3..7 packs as 0x00070003. Each half has 16 bits, so positions above 65535 come
  // whole only through the two pointers.
  return MAKELPARAM(static_cast<int32_t>(start), static_cast<int32_t>(end));
}

void setSelection(HWND hwnd, EditState* st, int32_t start, int32_t end) {
  EditText& m = st->model;
  if (start == -1) {
    m.select(m.caret(), m.caret());  // drops the selection, the caret stays
  } else {
    // start becomes the anchor and end the caret, in either order: 7, 3 selects the same text as
    // 3, 7 but leaves the caret at 3. Nothing scrolls here; EM_SCROLLCARET does that.
    m.select(start, end < 0 ? m.size() : end);
  }
  if (st->focused) startCaret(hwnd, st);
  InvalidateRect(hwnd, nullptr, 0);
}

LRESULT getText(const EditText& m, WPARAM size, LPARAM lParam) {
  auto* buffer = reinterpret_cast<char16_t*>(static_cast<uintptr_t>(lParam));
  // The size test also keeps size - 1 below from wrapping round to a huge count.
  if (buffer == nullptr || size == 0) return 0;
  // The 0 needs a place of its own: a buffer of 5 takes 4 characters of a longer text, and 4 is
  // the result.
  const size_t count = std::min<size_t>(size - 1, m.text().size());
  m.text().copy(buffer, count);
  buffer[count] = 0;
  return static_cast<LRESULT>(count);
}

void setStyleBit(HWND hwnd, DWORD bit, bool on) {
  const auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(on ? style | bit : style & ~bit));
}

// Targets may lie outside the text, since scrollLines clamps them: with 10 lines and 4 visible,
// SB_BOTTOM asks for 10 and gets 6, and SB_LINEUP at the top asks for -1 and gets 0.
void verticalScroll(HWND hwnd, EditState* st, WPARAM wParam) {
  const int32_t page = editVisibleLines(hwnd);
  const int32_t top = st->topLine;
  switch (LOWORD(wParam)) {
    case SB_LINEUP: scrollLines(hwnd, st, top - 1); break;
    case SB_LINEDOWN: scrollLines(hwnd, st, top + 1); break;
    case SB_PAGEUP: scrollLines(hwnd, st, top - page); break;
    case SB_PAGEDOWN: scrollLines(hwnd, st, top + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: scrollLines(hwnd, st, HIWORD(wParam)); break;
    case SB_TOP: scrollLines(hwnd, st, 0); break;
    case SB_BOTTOM: scrollLines(hwnd, st, static_cast<int32_t>(st->model.lines().size())); break;
    default: break;
  }
}

}  // namespace

LRESULT editControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Handled before the state is looked up, because this message makes it.
  if (msg == WM_CREATE) {
    create(hwnd, *reinterpret_cast<const CREATESTRUCT*>(static_cast<uintptr_t>(lParam)));
    return 0;
  }
  EditState* st = editState(hwnd);
  // Messages that come before WM_CREATE or after WM_NCDESTROY find no state and get the default
  // treatment.
  if (st == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
  EditText& m = st->model;
  switch (msg) {
    case WM_NCDESTROY:
      KillTimer(hwnd, kCaretTimer);
      // The word is cleared before the delete, so a later message sees null and not a dangling
      // pointer.
      SetWindowLong(hwnd, 0, 0);
      delete st;
      return 0;
    case WM_PAINT:
      paintEdit(hwnd, st);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint fills the background
    case WM_SIZE:
      // The wrap width follows the client width, so the lines are made again. When SetScrollInfo
      // caused the resize, settingBar keeps this relayout from setting the bar a second time.
      relayout(hwnd, st);
      scrollCaretIntoView(hwnd, st);
      InvalidateRect(hwnd, nullptr, 0);
      return 0;
    case WM_SETFONT:
      // The default procedure takes the new font first, because relayout measures with whatever
      // WM_GETFONT answers.
      DefWindowProc(hwnd, msg, wParam, lParam);
      relayout(hwnd, st);
      scrollCaretIntoView(hwnd, st);
      InvalidateRect(hwnd, nullptr, 0);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, 0);  // the text greys or comes back
      return 0;
    case WM_SETFOCUS:
      st->focused = true;
      startCaret(hwnd, st);
      InvalidateRect(hwnd, nullptr, 0);
      // Sent last, so the parent's handler meets a control whose focus state is already up to
      // date.
      notifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      st->focused = false;
      stopCaret(hwnd, st);
      InvalidateRect(hwnd, nullptr, 0);
      notifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_TIMER:
      // Timers with other ids go on to DefWindowProc.
      if (wParam != kCaretTimer) break;
      st->caretOn = !st->caretOn;
      InvalidateRect(hwnd, nullptr, 0);
      return 0;
    case WM_KEYDOWN:
      // Keys the control has no use for, such as Up and Down in a single-line field, go on to
      // DefWindowProc.
      if (editKeyDown(hwnd, st, static_cast<int32_t>(wParam))) return 0;
      break;
    case WM_KEYUP:
      return 0;  // a key acts on its way down
    case WM_CHAR:
      editChar(hwnd, st, static_cast<char16_t>(wParam));
      return 0;
    case WM_HOTKEY:
      if (HIWORD(static_cast<uint32_t>(lParam)) != vk::kEscape) break;
      // The release is consumed too but deletes nothing, so one press of Back removes one
      // character or the selection.
      if ((LOWORD(static_cast<uint32_t>(lParam)) & MOD_KEYUP) == 0) editBack(hwnd, st);  // Back deletes
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      editPen(hwnd, st, msg, Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_CAPTURECHANGED:
      // Without this, a drag whose capture was taken away would go on selecting with every later
      // move.
      st->penDown = false;
      return 0;
    case WM_VSCROLL:
      verticalScroll(hwnd, st, wParam);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (isMultiLine(hwnd) ? DLGC_WANTALLKEYS : 0);
    case WM_SETTEXT:
      m.setText(textOf(lParam));
      // The caret is now at 0, so the view goes back to the start; both offsets belonged to the
      // old text.
      st->topLine = 0;
      st->scrollX = 0;
      afterEdit(hwnd, st, !isMultiLine(hwnd));  // a multi-line box does not report it
      return 1;
    case WM_GETTEXT:
      return getText(m, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return m.size();
    case EM_GETSEL:
      return getSelection(m, wParam, lParam);
    case EM_SETSEL:
      // Narrowing to 32 signed bits turns 0xFFFFFFFF into the -1 that setSelection tests for.
      setSelection(hwnd, st, static_cast<int32_t>(wParam), lParam);
      return 0;
    case EM_SCROLLCARET:
      scrollCaretIntoView(hwnd, st);
      InvalidateRect(hwnd, nullptr, 0);
      return 1;
    case EM_REPLACESEL:
      // ES_READONLY is not consulted, so a program can still change a read-only control. When
      // nothing changed the parent hears nothing.
      if (m.replaceSelection(textOf(lParam))) afterEdit(hwnd, st, true);
      return 0;
    case EM_LIMITTEXT:
      if (wParam != 0) {
        // The limit governs later edits; text already longer than it stays as it is.
        m.setLimit(wParam);
      } else {
        m.setLimit(isMultiLine(hwnd) ? kEditLargestMultiLineLimit : kEditLargestSingleLineLimit);
      }
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(m.limit());
    case EM_SETREADONLY:
      setStyleBit(hwnd, ES_READONLY, wParam != 0);
      return 1;
    case EM_SETPASSWORDCHAR:
      st->passwordChar = static_cast<char16_t>(wParam);
      setStyleBit(hwnd, ES_PASSWORD, wParam != 0);
      // The mask character has its own width, so the lines and the scroll position have to be
      // worked out again.
      relayout(hwnd, st);
      scrollCaretIntoView(hwnd, st);
      InvalidateRect(hwnd, nullptr, 0);
      return 0;
    case EM_GETPASSWORDCHAR:
      return st->passwordChar;
    case EM_GETLINECOUNT:
      return isMultiLine(hwnd) ? static_cast<LRESULT>(m.lines().size()) : 1;
    default:
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace vylo::wsys
