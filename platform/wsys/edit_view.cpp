// The edit control's view: its font, the lines of its text, the scroll
// position that keeps the caret in sight, the scroll bar and the caret's blink.
#include <atomic>

#include "platform/wsys/controls.h"
#include "platform/wsys/edit_internal.h"
#include "platform/wsys/gdi_object.h"
#include "platform/wsys/message.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/scroll_bar.h"
#include "platform/wsys/timer.h"
#include "platform/wsys/window_tree.h"

namespace vylo::wsys {

namespace {

// One setting for all edit controls. Changing it touches no running timer; startCaret reads it the
// next time it runs.
std::atomic<bool> caretBlinks{true};

bool wraps(HWND hwnd) {
  const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  return (style & ES_MULTILINE) != 0 && (style & ES_AUTOHSCROLL) == 0;
}

void updateScrollBar(HWND hwnd, EditState* st) {
  // SetScrollInfo may resize the window, and the nested WM_SIZE comes back here through relayout;
  // the flag ends that recursion.
  if (!st->hasScrollBar || st->settingBar) return;
  st->settingBar = true;
  // Showing or hiding the bar narrows or widens the text, which may change the lines: set it again then.
  for (int32_t round = 0; round < 2; ++round) {
    const size_t lines = st->model.lines().size();
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range is inclusive: 10 lines give 0..9, and with a page of 4 the last position is 6, the
    // same bound relayout clamps topLine to.
    info.nMax = static_cast<int32_t>(lines) - 1;
    info.nPage = static_cast<UINT>(editVisibleLines(hwnd));
    info.nPos = st->topLine;
    SetScrollInfo(hwnd, SB_VERT, &info, 1);
    // An unchanged line count means the values just set still hold. The loop stops after two
    // rounds, so a bar whose own width alters the line count cannot keep it going.
    if (st->model.lines().size() == lines) break;
  }
  st->settingBar = false;
}

}  // namespace

void setEditCaretBlinks(bool blinks) { caretBlinks.store(blinks, std::memory_order_release); }
bool editCaretBlinks() { return caretBlinks.load(std::memory_order_acquire); }

EditState* editState(HWND hwnd) { return reinterpret_cast<EditState*>(static_cast<uintptr_t>(GetWindowLong(hwnd, 0))); }

bool isMultiLine(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & ES_MULTILINE) != 0; }

const BakedStrike& editStrike(HWND hwnd) {
  auto font = reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(SendMessage(hwnd, WM_GETFONT, 0, 0)));
  const GdiObject* object = liveGdiObject(font, GdiKind::kFont);
  // With no font set, or a handle that is no longer a live font, the stock font stands in, so
  // callers need no null test.
  if (object == nullptr) object = stockFont();
  return *object->strike;
}

int32_t editLineHeight(HWND hwnd) {
  const BakedStrike& s = editStrike(hwnd);
  // At least 1, because editVisibleLines and editPen divide by it.
  return std::max(1, s.ascent + s.descent);
}

EditText::Advance editAdvance(HWND hwnd) {
  // The function keeps a pointer to the strike, not a copy. Fetch a new one for each operation
  // rather than storing it, since the font may change.
  const BakedStrike* s = &editStrike(hwnd);
  return [s](char16_t ch) { return static_cast<int32_t>(bakedGlyph(*s, ch).advance); };
}

Rect editTextRect(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  Rect r{client.left + kEditMargin, client.top, client.right - kEditMargin, client.bottom};
  if (isMultiLine(hwnd)) {
    r.top += 1;
  } else {
    // A 20-pixel client with a 12-pixel line starts the text 4 pixels down; a client lower than
    // the line starts it at the top.
    r.top += std::max(0, (client.height() - editLineHeight(hwnd)) / 2);  // one line, in the middle
  }
  // A client narrower than its margins gives an empty rectangle, not one with a negative width.
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

int32_t editVisibleLines(HWND hwnd) { return std::max(1, editTextRect(hwnd).height() / editLineHeight(hwnd)); }

std::u16string shownText(const EditState& st) {
  if (st.passwordChar == 0) return st.model.text();
  // CR and LF are masked too: equal length is what lets positions in the text serve for the shown
  // string.
  return std::u16string(st.model.text().size(), st.passwordChar);
}

void relayout(HWND hwnd, EditState* st) {
  const int32_t wrapWidth = wraps(hwnd) ? std::max(1, editTextRect(hwnd).width() - 1) : 0;  // a pixel for the caret
  st->model.layout(shownText(*st), wrapWidth, editAdvance(hwnd));
  const int32_t lines = static_cast<int32_t>(st->model.lines().size());
  // Runs after layout, as it needs the new line count. When text shrinks from 10 lines to 5 with 4
  // visible, a topLine of 6 drops to 1.
  st->topLine = std::clamp(st->topLine, 0, std::max(0, lines - editVisibleLines(hwnd)));
  if (wrapWidth > 0) st->scrollX = 0;
  updateScrollBar(hwnd, st);
}

void scrollCaretIntoView(HWND hwnd, EditState* st) {
  const EditText& m = st->model;
  const int32_t line = m.lineOf(m.caret());
  const int32_t shown = editVisibleLines(hwnd);
  if (line < st->topLine) st->topLine = line;
  if (line >= st->topLine + shown) st->topLine = line - shown + 1;
  if (!wraps(hwnd)) {
    const EditText::Advance advance = editAdvance(hwnd);
    const int32_t width = editTextRect(hwnd).width();
    int32_t widest = 0;
    // Asking for l.end works only without wrapping, where a line's end still belongs to that line;
    // at a wrap it would be measured on the next one.
    for (const EditLine& l : m.lines()) widest = std::max(widest, m.xOf(l.end, advance));
    const int32_t x = m.xOf(m.caret(), advance);
    if (widest < width) {
      st->scrollX = 0;  // everything fits
    } else if (x < st->scrollX) {
      // Leaves a third of the field before the caret: at width 90, x 50 and scrollX 80, the new
      // scrollX is 20 and the caret shows at 30.
      st->scrollX = std::max(0, x - width / 3);
    } else if (x >= st->scrollX + width) {
      // At width 90 and scrollX 0, a caret at 100 gives 100 - 90 + 30 = 40, so it shows at 60.
      st->scrollX = x - width + width / 3;  // a third of the field opens beyond the caret
    }
  }
  updateScrollBar(hwnd, st);
}

void notifyParent(HWND hwnd, UINT code) {
  HWND parent = GetParent(hwnd);
  if (parent == nullptr) return;
  const auto id = static_cast<uint32_t>(GetWindowLong(hwnd, GWL_ID));
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(MAKELPARAM(static_cast<int32_t>(id), static_cast<int32_t>(code))),
              static_cast<LPARAM>(reinterpret_cast<uintptr_t>(hwnd)));
}

void afterEdit(HWND hwnd, EditState* st, bool notify) {
  {
    // Held for the copy alone. relayout and notifyParent send messages and so run other window
    // code, which must not find this lock taken.
    std::lock_guard<std::mutex> held(windowSystem().lock);
    if (isLive(hwnd)) hwnd->text = st->model.text();  // what windowText reads
  }
  // Comes before EN_UPDATE, so a parent that asks for the line count in its handler gets the new
  // one.
  relayout(hwnd, st);
  if (notify) notifyParent(hwnd, EN_UPDATE);
  afterMove(hwnd, st);
  if (notify) notifyParent(hwnd, EN_CHANGE);
}

void afterMove(HWND hwnd, EditState* st) {
  // Works from the present lines, so after a change of text relayout must have run, as afterEdit
  // sees to.
  scrollCaretIntoView(hwnd, st);
  if (st->focused) startCaret(hwnd, st);
  InvalidateRect(hwnd, nullptr, 0);
}

void startCaret(HWND hwnd, EditState* st) {
  // Starting in the shown phase keeps the caret visible while the user types or moves; with
  // blinking off it simply stays on.
  st->caretOn = true;
  if (editCaretBlinks()) SetTimer(hwnd, kCaretTimer, kCaretBlinkMillis, nullptr);  // restarts the period
}

void stopCaret(HWND hwnd, EditState* st) {
  st->caretOn = false;
  KillTimer(hwnd, kCaretTimer);
}

void scrollLines(HWND hwnd, EditState* st, int32_t topLine) {
  const int32_t lines = static_cast<int32_t>(st->model.lines().size());
  topLine = std::clamp(topLine, 0, std::max(0, lines - editVisibleLines(hwnd)));
  // Nothing moved, so neither the bar nor the window is touched. The caret is left where it is,
  // perhaps out of sight, until the next edit or move scrolls back to it.
  if (topLine == st->topLine) return;
  st->topLine = topLine;
  updateScrollBar(hwnd, st);
  InvalidateRect(hwnd, nullptr, 0);
}

}  // namespace vylo::wsys
