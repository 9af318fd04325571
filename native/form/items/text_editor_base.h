// What TextBox and TextField share over the edit control: the input
// constraints (kind in the low 16 bits, PASSWORD and UNEDITABLE above), the
// character filter of the numeric kinds, and the translation between the
// application's text, where a line break is one LF, and the control's, where
// it is CR LF. Positions and the text limit are kept in the application's
// units; the control's limit is raised by the line breaks it holds.
#pragma once

#include <cstdint>
#include <string>

#include "native/form/native_item.h"
#include "platform/wsys/edit_control.h"

namespace vylo::form {

constexpr int32_t kConstraintKindMask = 0xFFFF;
constexpr int32_t kKindAny = 0;
constexpr int32_t kKindEmailAddr = 1;
constexpr int32_t kKindNumeric = 2;
constexpr int32_t kKindPhoneNumber = 3;
constexpr int32_t kKindUrl = 4;
constexpr int32_t kKindDecimal = 5;
constexpr int32_t kConstraintPassword = 0x10000;
constexpr int32_t kConstraintUneditable = 0x20000;

// The filter: whether character c may be typed into text (the control's,
// CR LF breaks) with [selStart, selEnd) selected. Kinds other than NUMERIC,
// PHONENUMBER and DECIMAL take everything.
bool editorAccepts(int32_t constraints, const std::u16string& text, uint32_t selStart, uint32_t selEnd, char16_t c);

// CR LF pairs become LF, and LF (alone) becomes CR LF.
std::u16string withLineFeeds(const std::u16string& controlText);
std::u16string withCrLf(const std::u16string& text);
// A position in the application's text as one in the control's, and back.
uint32_t controlPosition(const std::u16string& controlText, uint32_t position);
uint32_t textPosition(const std::u16string& controlText, uint32_t controlPos);
// The CR LF pairs in a control text: what its limit must grow by.
uint32_t lineBreaksIn(const std::u16string& controlText);

// The edit control's text, selection and limit, in its own units.
std::u16string editText(HWND edit);
void editSelection(HWND edit, uint32_t& start, uint32_t& end);

// The constraint handling both editors mix in; T is the item class (its
// window the edit control).
template <class T>
class TextEditorBaseT {
 public:
  // Style, password character and read-only state for the word. NUMERIC
  // takes no ES_NUMBER: the filter alone decides, so a leading minus passes.
  void SetConstraints(int32_t word) {
    constraints = word;
    HWND edit = self().m_hWnd;
    DWORD style = static_cast<DWORD>(wsys::GetWindowLong(edit, wsys::GWL_STYLE));
    if ((word & kConstraintKindMask) <= kKindDecimal) style &= ~wsys::ES_NUMBER;
    const bool password = (word & kConstraintPassword) != 0;
    style = password ? style | wsys::ES_PASSWORD : style & ~wsys::ES_PASSWORD;
    // The control keeps read-only in its style: the style written after
    // EM_SETREADONLY must carry it, or it would undo the message.
    const bool uneditable = (word & kConstraintUneditable) != 0;
    style = uneditable ? style | wsys::ES_READONLY : style & ~wsys::ES_READONLY;
    wsys::SendMessage(edit, wsys::EM_SETREADONLY, uneditable ? 1 : 0, 0);
    wsys::SetWindowLong(edit, wsys::GWL_STYLE, static_cast<wsys::LONG>(style));
    wsys::SendMessage(edit, wsys::EM_SETPASSWORDCHAR, password ? u'*' : 0, 0);
  }

  // The limit in the application's characters.
  void SetTextLimit(uint32_t limit) {
    textLimit = limit;
    SyncLimit();
  }

  // The control's limit: the application's plus one per line break held.
  void SyncLimit() {
    HWND edit = self().m_hWnd;
    wsys::SendMessage(edit, wsys::EM_LIMITTEXT, textLimit + lineBreaksIn(editText(edit)), 0);
  }

  // Whether a typed character passes the filter; a TextField sees Enter as LF.
  bool Accepts(char16_t c) {
    if (T::kEnterIsLineFeed && c == u'\r') c = u'\n';
    uint32_t start = 0, end = 0;
    HWND edit = self().m_hWnd;
    editSelection(edit, start, end);
    return editorAccepts(constraints, editText(edit), start, end, c);
  }

  // Caret (selection start) in the application's units.
  int32_t CaretPosition() {
    HWND edit = self().m_hWnd;
    uint32_t start = 0, end = 0;
    editSelection(edit, start, end);
    return static_cast<int32_t>(textPosition(editText(edit), start));
  }

  // Replaces [start, start + count) by text (LF breaks), scrolling it into view.
  void ReplaceRange(int32_t start, int32_t count, const std::u16string& text) {
    HWND edit = self().m_hWnd;
    const std::u16string now = editText(edit);
    const uint32_t from = controlPosition(now, static_cast<uint32_t>(start < 0 ? 0 : start));
    const uint32_t to = controlPosition(now, static_cast<uint32_t>(start < 0 ? 0 : start) + static_cast<uint32_t>(count < 0 ? 0 : count));
    const std::u16string inserted = withCrLf(text);
    wsys::SendMessage(edit, wsys::EM_LIMITTEXT, 0, 0);  // the application has checked the size
    wsys::SendMessage(edit, wsys::EM_SETSEL, from, to);
    wsys::SendMessage(edit, wsys::EM_SCROLLCARET, 0, 0);
    wsys::SendMessage(edit, wsys::EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(inserted.c_str()));
    SyncLimit();
  }

  // The whole text (LF breaks) shown anew, caret at 0.
  // The whole text, the caret after its last character and in view.
  void SetWholeText(const std::u16string& text) {
    HWND edit = self().m_hWnd;
    const std::u16string shown = withCrLf(text);
    wsys::SendMessage(edit, wsys::WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    const auto end = static_cast<WPARAM>(shown.size());
    wsys::SendMessage(edit, wsys::EM_SETSEL, end, static_cast<LPARAM>(end));
    wsys::SendMessage(edit, wsys::EM_SCROLLCARET, 0, 0);
    SyncLimit();
  }

  int32_t constraints = 0;
  uint32_t textLimit = wsys::kEditDefaultLimit;

 private:
  T& self() { return static_cast<T&>(*this); }
};

}  // namespace vylo::form
