// A TextBox screen's editor: a multi-line edit control over the whole client
// area, holding the focus. Enter is an ordinary new line; the text reaches
// the application only through CommitValue (sub-code 8). With PASSWORD the
// control shows maskText, one '*' per character of hiddenText, and the box
// edits hiddenText itself: the control never sees an accepted character.
#pragma once

#include <cstdint>
#include <string>

#include "native/form/items/text_editor_base.h"

namespace vylo::form {

struct TextBoxTraits {
  static constexpr const char16_t* className = u"VyloTextBox";
  static constexpr const char16_t* superclassName = wsys::WC_EDIT;
  // child, visible, tab stop, multi-line, auto vertical scroll, want return
  static constexpr DWORD style = 0x50011044;
  static constexpr DWORD exStyle = 0;
};

class NativeTextBox : public SimpleItemImpl<NativeTextBox, TextBoxTraits>, public TextEditorBaseT<NativeTextBox> {
 public:
  static constexpr bool kEnterIsLineFeed = false;  // Enter is an ordinary new line

  HWND CreateItem(HWND form);
  // The creation descriptor: limit, constraints, then the text, after which
  // the caret stands, or which is all selected when the system proposes it.
  void Fill(uint32_t maxSize, int32_t constraintWord, const std::u16string& text, bool proposed = false);

  // Operation 0 and 1 of the protocol, password-aware.
  void Replace(int32_t start, int32_t count, const std::u16string& text);
  void ApplyConstraints(int32_t word);

  BOOL CommitValue() override;
  BOOL OnItemMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

  std::u16string hiddenText;  // the real text of a PASSWORD box (LF breaks)
  std::u16string maskText;    // what the control shows of it
  int32_t hiddenLength = 0;   // always hiddenText's length

 private:
  bool Password() const { return (constraints & kConstraintPassword) != 0; }
  // hiddenText changed: mask, control text and caret follow.
  void ShowHidden(uint32_t caret);
  void PasswordChar(char16_t c);
  void PasswordDelete(bool backwards);
  // Passes the message on to the control, then fits the limit to its text.
  LRESULT EditThenSyncLimit(UINT msg, WPARAM wParam);
};

}  // namespace vylo::form
