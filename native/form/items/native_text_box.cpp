/*
 * Runs a multi-line editor in one of two modes. Without PASSWORD the control itself holds the
 * text, and editing keys pass through to it with the limit refitted afterwards. With PASSWORD the
 * text lives in hiddenText: keys become edits of that string at the control's selection, and
 * ShowHidden rewrites the control with asterisks. Fill needs the window from CreateItem, as it
 * sends messages to it, and CommitValue posts the text from whichever of the two places holds it.
 */
#include "native/form/items/native_text_box.h"

#include <algorithm>
#include <cwctype>

#include "native/form/form_trace.h"
#include "native/form/form_upcalls.h"
#include "native/form/form_window.h"
#include "platform/wsys/shell.h"

namespace vylo::form {

using namespace vylo::wsys;

namespace {
constexpr char16_t kBackspace = 8;
constexpr char16_t kReturn = 13;
constexpr int32_t kEscapeKey = 0x1B;  // Back arrives as the hot key VK_ESCAPE
}  // namespace

HWND NativeTextBox::CreateItem(HWND form) {
  RECT client{0, 0, 0, 0};
  GetClientRect(form, &client);
  return Create(form, client);
}

void NativeTextBox::Fill(uint32_t maxSize, int32_t constraintWord, const std::u16string& text, bool proposed) {
  layout = kLayoutFill;
  // The limit must be stored before ApplyConstraints, which already fits the control to it.
  textLimit = maxSize;
  ApplyConstraints(constraintWord);
  Replace(0, 0, text);
  if (proposed) SendMessage(m_hWnd, EM_SETSEL, 0, -1);  // typing replaces it
  SetFocus(m_hWnd);
}

void NativeTextBox::Replace(int32_t start, int32_t count, const std::u16string& text) {
  if (!Password()) {
    ReplaceRange(start, count, text);
    return;
  }
  // Start and count are cut to the text: with "abcd", start 3 and count 5, from is 3 and n is 1,
  // so only the "d" is replaced. A negative start counts as 0, a negative count as an insertion.
  const size_t from = start < 0 ? 0 : std::min(static_cast<size_t>(start), hiddenText.size());
  const size_t n = count < 0 ? 0 : std::min(static_cast<size_t>(count), hiddenText.size() - from);
  hiddenText.replace(from, n, text);
  ShowHidden(static_cast<uint32_t>(from + text.size()));
}

// PASSWORD switched moves the text between the control and hiddenText.
void NativeTextBox::ApplyConstraints(int32_t word) {
  const bool was = Password();
  // The text is read before SetConstraints, because Password() answers from the constraints and
  // would then point at the new place, not the one that still holds the text.
  const std::u16string shown = was ? hiddenText : withLineFeeds(editText(m_hWnd));
  SetConstraints(word);
  if (Password()) {
    hiddenText = shown;
    ShowHidden(static_cast<uint32_t>(hiddenText.size()));
  } else if (was) {
    hiddenText.clear();
    maskText.clear();
    hiddenLength = 0;
    SetWholeText(shown);
  } else {
    SyncLimit();
  }
}

void NativeTextBox::ShowHidden(uint32_t caret) {
  hiddenLength = static_cast<int32_t>(hiddenText.size());
  // Line breaks become asterisks too, so a position in the control equals an index into
  // hiddenText; the password methods rely on this when they use the control's selection directly.
  maskText.assign(hiddenText.size(), u'*');
  SendMessage(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(maskText.c_str()));
  SyncLimit();
  const uint32_t at = std::min<uint32_t>(caret, static_cast<uint32_t>(maskText.size()));
  // Setting the text moves the caret to the start, so it is placed again afterwards.
  SendMessage(m_hWnd, EM_SETSEL, at, at);
  SendMessage(m_hWnd, EM_SCROLLCARET, 0, 0);
}

// A typed character replaces the selection; at the limit it is refused.
void NativeTextBox::PasswordChar(char16_t c) {
  uint32_t start = 0, end = 0;
  editSelection(m_hWnd, start, end);
  start = std::min<uint32_t>(start, static_cast<uint32_t>(hiddenText.size()));
  // Both ends are kept within the text and end never lies before start, so the unsigned end -
  // start cannot wrap.
  end = std::max(start, std::min<uint32_t>(end, static_cast<uint32_t>(hiddenText.size())));
  // The selected characters make room: with a limit of 10 and 10 characters, a selection of 3
  // leaves 7 and the character goes in, while a bare caret leaves 10 and it is refused.
  if (hiddenText.size() - (end - start) >= textLimit) return;
  hiddenText.replace(start, end - start, 1, c == kReturn ? u'\n' : c);
  ShowHidden(start + 1);
}

// Backspace removes left of the caret, Delete right of it; either removes a selection.
void NativeTextBox::PasswordDelete(bool backwards) {
  uint32_t start = 0, end = 0;
  editSelection(m_hWnd, start, end);
  const uint32_t size = static_cast<uint32_t>(hiddenText.size());
  start = std::min(start, size);
  end = std::max(start, std::min(end, size));
  // A bare caret is widened to one character: at 3, Backspace removes 2 to 3 and Delete 3 to 4. At
  // the start or the end respectively there is nothing to remove.
  if (end == start) {
    if (backwards) {
      if (start == 0) return;
      start -= 1;
    } else {
      if (end == size) return;
      end += 1;
    }
  }
  hiddenText.erase(start, end - start);
  ShowHidden(start);
}

LRESULT NativeTextBox::EditThenSyncLimit(UINT msg, WPARAM wParam) {
  // A new line is CR LF in the control but counts once against the limit.
  if (msg == WM_CHAR && wParam == kReturn) {
    // One extra place lets the CR LF pair in when a single counted character is still free: with a
    // limit of 10, 9 counted characters and 2 breaks the control holds 11, the limit becomes 10 +
    // 2 + 1 = 13, and the pair just fits.
    SendMessage(m_hWnd, EM_LIMITTEXT, textLimit + lineBreaksIn(editText(m_hWnd)) + 1, 0);
  }
  const LRESULT result = DefWindowProc();
  SyncLimit();
  return result;
}

BOOL NativeTextBox::OnItemMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  const bool editable = (constraints & kConstraintUneditable) == 0;
  switch (msg) {
    case WM_CHAR: {
      const char16_t c = static_cast<char16_t>(wParam);
      bool accepted = Accepts(c);
      if (Password()) {  // the filter judges the real text, not the mask
        uint32_t start = 0, end = 0;
        editSelection(m_hWnd, start, end);
        accepted = editorAccepts(constraints, hiddenText, start, end, c);
      }
      if (!accepted) {
        // A refused character is reported as handled, so the control never gets it.
        result = 0;
        return 1;
      }
      if (Password() && editable) {
        if (c == kBackspace) PasswordDelete(true);
        else if (c == kReturn || !std::iswcntrl(static_cast<wint_t>(c))) PasswordChar(c);
        result = 0;
        return 1;
      }
      result = EditThenSyncLimit(msg, wParam);
      return 1;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
      // Delete comes as a key message, not as WM_CHAR. Passed on, it would remove an asterisk from
      // the control and leave hiddenText as it was.
      if (wParam == static_cast<WPARAM>(VK_DELETE) && Password()) {
        if (msg == WM_KEYDOWN && editable) PasswordDelete(false);  // the key-up is only swallowed
        result = 0;
        return 1;
      }
      if (msg == WM_KEYDOWN && wParam == static_cast<WPARAM>(VK_DELETE)) {
        result = EditThenSyncLimit(msg, wParam);
        return 1;
      }
      return 0;
    case WM_HOTKEY:
      // WM_HOTKEY carries the key in the high word of lParam and the modifiers in the low word;
      // the release is swallowed too, so one press deletes once.
      if (HIWORD(static_cast<uint32_t>(lParam)) == kEscapeKey && Password()) {
        if (editable && (LOWORD(static_cast<uint32_t>(lParam)) & MOD_KEYUP) == 0) PasswordDelete(true);
        result = 0;
        return 1;
      }
      result = EditThenSyncLimit(msg, wParam);
      return 1;
    default:
      return 0;
  }
}

BOOL NativeTextBox::CommitValue() {
  const std::u16string text = Password() ? hiddenText : withLineFeeds(editText(m_hWnd));
  if (Password()) hiddenLength = static_cast<int32_t>(text.size());
  OPL_form_postTextBoxText(nativeIdOf(this), text.c_str(), static_cast<int32_t>(text.size()));
  traceUpcall(8, "textBoxText", std::to_string(nativeIdOf(this)) + " " + traceChars(text.c_str(), text.size()));
  formWindow().wakeVirtualMachine();
  return 1;
}

}  // namespace vylo::form
