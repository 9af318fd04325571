/*
 * Handles a single-line field whose text stays in the edit control until CommitValue posts it with
 * line feeds as breaks. Typed characters pass the filter first, then go to the control, after
 * which the limit is fitted again. A focus move within the form commits the text.
 */
#include "native/form/items/native_text_field.h"

#include "native/form/form_trace.h"
#include "native/form/form_upcalls.h"
#include "native/form/form_window.h"
#include "platform/wsys/input.h"
#include "platform/wsys/shell.h"

namespace vylo::form {

using namespace vylo::wsys;

HWND NativeTextField::CreateItem(HWND form, int32_t width) { return Create(form, RECT{0, 1000, width, 1020}); }

void NativeTextField::Fill(uint32_t maxSize, int32_t constraintWord, const std::u16string& text) {
  textLimit = maxSize;
  SetConstraints(constraintWord);
  SetWholeText(text);
}

BOOL NativeTextField::OnItemMessage(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
  switch (msg) {
    case WM_CHAR:
      if (!Accepts(static_cast<char16_t>(wParam))) {
        result = 0;
        return 1;
      }
      // This test follows the filter, so an Enter that the filter refuses does not reach the
      // common handling.
      if (wParam == u'\r') return 0;  // Enter: the common handling commits
      result = DefWindowProc();
      SyncLimit();
      return 1;
    case WM_KILLFOCUS: {
      // Only a move inside the form commits; the form keeps a field that
      // lost the focus to another window.
      HWND gaining = reinterpret_cast<HWND>(static_cast<uintptr_t>(wParam));
      HWND form = GetParent(m_hWnd);
      // The window gaining the focus must be the form itself or another direct child of it; a null
      // handle or a window elsewhere commits nothing.
      if (gaining != nullptr && (gaining == form || GetParent(gaining) == form)) CommitValue();
      // The control still has to see the loss of focus to remove its caret, while returning 0 lets
      // the common handling run as well.
      DefWindowProc();
      return 0;
    }
    case WM_SETFOCUS:
      DefWindowProc();  // the control's caret; the common handling follows
      return 0;
    case WM_KEYDOWN:
    case WM_HOTKEY:
      if (msg == WM_KEYDOWN && (wParam == static_cast<WPARAM>(vk::kUp) || wParam == static_cast<WPARAM>(vk::kDown))) return 0;  // they traverse
      result = DefWindowProc();
      SyncLimit();
      return 1;
    default:
      return 0;
  }
}

BOOL NativeTextField::CommitValue() {
  const std::u16string text = withLineFeeds(editText(m_hWnd));
  OPL_form_postTextFieldText(nativeIdOf(this), text.c_str(), static_cast<int32_t>(text.size()));
  traceUpcall(13, "textFieldText", std::to_string(nativeIdOf(this)) + " " + traceChars(text.c_str(), text.size()));
  formWindow().wakeVirtualMachine();
  return 1;
}

}  // namespace vylo::form
