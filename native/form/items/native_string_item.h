// A StringItem, an Alert's text and every item label: a STATIC that sizes
// itself to its text (broken inside words too wide for the item) and paints
// it in one of four appearances: plain, hyperlink (underlined, blue), button
// (push frame, 3 pixels in) and bold (labels).
#pragma once

#include <cstdint>
#include <string>

#include "native/form/native_item.h"

namespace vylo::form {

constexpr int32_t kAppearancePlain = 0;
constexpr int32_t kAppearanceHyperlink = 1;
constexpr int32_t kAppearanceButton = 2;
constexpr int32_t kAppearanceBold = 3;
constexpr int32_t kButtonInset = 3;       // the push frame's width on every side
constexpr wsys::COLORREF kHyperlinkColour = 0x00FF0000;

struct StringItemTraits {
  static constexpr const char16_t* className = u"VyloStringItem";
  static constexpr const char16_t* superclassName = u"STATIC";
  static constexpr DWORD style = 0x50010000;  // child, visible, tab stop
  static constexpr DWORD exStyle = 0;
};

class NativeStringItem : public CommonItemImpl<NativeStringItem, StringItemTraits> {
 public:
  // A child of the form window below anything visible; the layout moves it.
  HWND CreateItem(HWND form, DWORD style = 0);
  // Sets the text (null or length 0: empty; length -1: up to a zero) and
  // sizes the window to it. The form's layout is the caller's.
  void SetText(const char16_t* text, int32_t length);
  // Breaks displayText for maxTextWidth and sizes the window to it.
  void Layout();

  BOOL OnItemMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

  int32_t appearance = kAppearancePlain;
  int32_t maxTextWidth = 0;
  std::u16string text;
  std::u16string displayText;

 private:
  void Paint();
};

}  // namespace vylo::form
