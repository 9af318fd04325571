// The edit control's keys, characters and pen: caret moves (Shift extends the
// selection), the edits the user makes, and placing the caret by the pen.
#include <climits>

#include "platform/wsys/edit_internal.h"
#include "platform/wsys/input.h"
#include "platform/wsys/input_dispatch.h"
#include "platform/wsys/message.h"

namespace vylo::wsys {

namespace {

bool readOnly(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & ES_READONLY) != 0; }

// With extend the anchor stays put and the caret alone goes to pos, so the selection grows or
// shrinks; otherwise both land on pos and the selection is gone. select() does the clamping, and
// the lines must match the text, because afterMove scrolls by them.
void moveCaret(HWND hwnd, EditState* st, int32_t pos, bool extend) {
  st->model.select(extend ? st->model.anchor() : pos, pos);
  afterMove(hwnd, st);
}

int32_t lineBegin(const EditText& m, int32_t line) { return m.lines()[static_cast<size_t>(line)].begin; }

// Without ES_AUTOHSCROLL a field takes no more than it shows; without
// ES_AUTOVSCROLL a box takes no more lines than it shows.
bool overflows(HWND hwnd, const EditState& st, DWORD style) {
  const EditText& m = st.model;
  if ((style & ES_MULTILINE) != 0) {
    return (style & ES_AUTOVSCROLL) == 0 && static_cast<int32_t>(m.lines().size()) > editVisibleLines(hwnd);
  }
  // Measured on the text already laid out, so editChar calls relayout first. xOf gives the width
  // of the last line, which in a field is the whole text.
  return (style & ES_AUTOHSCROLL) == 0 && m.xOf(m.size(), editAdvance(hwnd)) >= editTextRect(hwnd).width();
}

}  // namespace

bool editKeyDown(HWND hwnd, EditState* st, int32_t key) {
  EditText& m = st->model;
  const bool extend = GetKeyState(vk::kShift) < 0;
  const EditText::Advance advance = editAdvance(hwnd);
  const int32_t line = m.lineOf(m.caret());
  switch (key) {
    case vk::kLeft:
      // An unextended arrow collapses a selection to its near edge instead of stepping: with 3..7
      // selected, Left goes to 3 and Right to 7.
      moveCaret(hwnd, st, m.hasSelection() && !extend ? m.selectionStart() : m.stepLeft(m.caret()), extend);
      return true;
    case vk::kRight:
      moveCaret(hwnd, st, m.hasSelection() && !extend ? m.selectionEnd() : m.stepRight(m.caret()), extend);
      return true;
    case VK_HOME:
      moveCaret(hwnd, st, lineBegin(m, line), extend);
      return true;
    case VK_END:
      // INT_MAX lies right of any character, so positionAt gives the line's last position. On a
      // wrapped line that is one short of its end, as the end itself belongs to the next line.
      moveCaret(hwnd, st, m.positionAt(line, INT_MAX, advance), extend);
      return true;
    case vk::kUp:
    case vk::kDown: {
      if (!isMultiLine(hwnd)) return false;  // the parent may move the focus
      const int32_t to = line + (key == vk::kUp ? -1 : 1);
      if (to < 0 || to >= static_cast<int32_t>(m.lines().size())) return true;
      moveCaret(hwnd, st, m.positionAt(to, m.xOf(m.caret(), advance), advance), extend);
      return true;
    }
    case VK_DELETE:
      if (!readOnly(hwnd) && m.deleteForward()) afterEdit(hwnd, st, true);
      return true;
    default:
      return false;
  }
}

void editChar(HWND hwnd, EditState* st, char16_t ch) {
  if (readOnly(hwnd)) return;
  EditText& m = st->model;
  // A full copy, so a refused character brings back the replaced selection and the caret as well
  // as the text.
  const EditText before = m;
  bool changed = false;
  const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  // Tested before the control characters below, since Backspace is itself less than 0x20.
  if (ch == u'\b') {
    changed = m.deleteBackward();
  } else if (ch == u'\r' || ch == u'\n') {
    if ((style & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN)) changed = m.type(u"\r\n");
  } else if (ch < 0x20 || ch == 0x7F) {
    return;  // other control characters type nothing
  } else if ((style & ES_NUMBER) != 0 && (ch < u'0' || ch > u'9')) {
    return;
  } else {
    changed = m.type(std::u16string(1, ch));
  }
  if (!changed) return;
  // Backspace skips the room test: it only shortens the text, and must work even in a field that
  // is already too full.
  if (ch != u'\b') {
    relayout(hwnd, st);
    if (overflows(hwnd, *st, style)) {
      m = before;  // refused: no room to show it
      // The first relayout may have moved the scroll position and the bar, so the old text is laid
      // out again.
      relayout(hwnd, st);
      return;
    }
  }
  afterEdit(hwnd, st, true);
}

void editBack(HWND hwnd, EditState* st) {
  if (!readOnly(hwnd) && st->model.deleteBackward()) afterEdit(hwnd, st, true);
}

void editPen(HWND hwnd, EditState* st, UINT msg, Point p) {
  if (msg == WM_LBUTTONUP) {
    if (st->penDown) ReleaseCapture();
    st->penDown = false;
    return;
  }
  if (msg == WM_MOUSEMOVE && !st->penDown) return;
  const Rect area = editTextRect(hwnd);
  const int32_t lineHeight = editLineHeight(hwnd);
  const int32_t dy = p.y - area.top;
  const int32_t line = st->topLine + (dy >= 0 ? dy / lineHeight : -1);
  const int32_t pos = st->model.positionAt(line, p.x - area.left + st->scrollX, editAdvance(hwnd));
  if (msg == WM_LBUTTONDOWN) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    SetCapture(hwnd);
    st->penDown = true;
    moveCaret(hwnd, st, pos, false);
  } else {
    moveCaret(hwnd, st, pos, true);  // dragging selects
  }
}

}  // namespace vylo::wsys
