// A TextField in a Form: a single-line edit control with a border that
// scrolls sideways. It commits its text (sub-code 13) on Enter (then the
// default command), on a command and when the focus moves to another part of
// the form; losing the focus to another window (the form deactivated) does
// not commit: the form remembers the field and gives the focus back.
#pragma once

#include <cstdint>
#include <string>

#include "native/form/items/text_editor_base.h"

namespace vylo::form {

struct TextFieldTraits {
  static constexpr const char16_t* className = u"VyloTextField";
  static constexpr const char16_t* superclassName = wsys::WC_EDIT;
  // child, visible, border, tab stop, auto horizontal scroll
  static constexpr DWORD style = 0x50810080;
  static constexpr DWORD exStyle = 0;
};

class NativeTextField : public CommonItemImpl<NativeTextField, TextFieldTraits>,
                        public TextEditorBaseT<NativeTextField> {
 public:
  static constexpr bool kEnterIsLineFeed = true;  // the filter checks Enter as LF
  static constexpr bool kInvalidateOnFocus = false;

  HWND CreateItem(HWND form, int32_t width);
  void Fill(uint32_t maxSize, int32_t constraintWord, const std::u16string& text);
  void ApplyConstraints(int32_t word);

  BOOL CommitValue() override;
  BOOL OnItemMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
};

}  // namespace vylo::form
