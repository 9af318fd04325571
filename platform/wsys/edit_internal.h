// Inside the edit control: the state each control keeps (in its first window
// word) and what its files share: the view (layout, scrolling, caret),
// painting, and the keys and pen.
#pragma once

#include <cstdint>

#include "platform/wsys/baked_fonts.h"
#include "platform/wsys/edit_control.h"
#include "platform/wsys/edit_text.h"

namespace vylo::wsys {

constexpr int32_t kEditMargin = 2;           // pixels between the client edge and the text
constexpr uintptr_t kCaretTimer = 0xED17;    // the blink timer's id
constexpr uint32_t kCaretBlinkMillis = 500;

struct EditState {
  EditText model;
  char16_t passwordChar = 0;  // 0: the text is shown
  int32_t topLine = 0;        // the first line shown
  int32_t scrollX = 0;        // pixels the text is scrolled left
  bool focused = false;
  bool caretOn = true;        // the blink's phase
  bool penDown = false;       // selecting with the pen
  bool hasScrollBar = false;  // created with WS_VSCROLL: the bar follows the lines
  bool settingBar = false;    // inside SetScrollInfo, which may resize the window
};

// The control's procedure, registered with the window system.
LRESULT editControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

EditState* editState(HWND hwnd);
bool isMultiLine(HWND hwnd);

// ---- view (edit_view.cpp) ----
// The strike of the control's font, and its line height.
const BakedStrike& editStrike(HWND hwnd);
int32_t editLineHeight(HWND hwnd);
EditText::Advance editAdvance(HWND hwnd);
// The rectangle the text is drawn in (client coordinates).
Rect editTextRect(HWND hwnd);
// Whole lines the text rectangle holds (at least one).
int32_t editVisibleLines(HWND hwnd);
// The text as shown: the mask when there is a password character.
std::u16string shownText(const EditState& st);
// Lines again after a change of text, font, size or mask; keeps the scroll
// position within the text and the bar in step.
void relayout(HWND hwnd, EditState* st);
// Scrolls so the caret shows.
void scrollCaretIntoView(HWND hwnd, EditState* st);
// Lines again, shows the caret and redraws; a user edit or EM_REPLACESEL
// also notifies the parent (EN_UPDATE, EN_CHANGE).
void afterEdit(HWND hwnd, EditState* st, bool notify);
// Redraw after the caret or selection moved (the caret restarts its blink).
void afterMove(HWND hwnd, EditState* st);
void notifyParent(HWND hwnd, UINT code);
void startCaret(HWND hwnd, EditState* st);
void stopCaret(HWND hwnd, EditState* st);
void scrollLines(HWND hwnd, EditState* st, int32_t topLine);

// ---- painting (edit_paint.cpp) ----
void paintEdit(HWND hwnd, EditState* st);

// ---- keys and pen (edit_input.cpp) ----
bool editKeyDown(HWND hwnd, EditState* st, int32_t key);
void editChar(HWND hwnd, EditState* st, char16_t ch);
void editBack(HWND hwnd, EditState* st);  // the Back hot key: as Backspace
void editPen(HWND hwnd, EditState* st, UINT msg, Point p);

}  // namespace vylo::wsys
