// An ImageItem and an Alert's image: a STATIC the size of its image that
// copies the bitmap in, inside a push frame for the button appearance.
#pragma once

#include <cstdint>

#include "native/form/native_item.h"
#include "platform/wsys/gdi.h"

namespace vylo::form {

struct ImageItemTraits {
  static constexpr const char16_t* className = u"VyloImageItem";
  static constexpr const char16_t* superclassName = u"STATIC";
  static constexpr DWORD style = 0x50010000;  // child, visible, tab stop
  static constexpr DWORD exStyle = 0;
};

class NativeImageItem : public CommonItemImpl<NativeImageItem, ImageItemTraits> {
 public:
  HWND CreateItem(HWND form);
  // Null bitmap: no image, 0 x 0. Resizes the window (6 more for a button)
  // keeping its top left corner, and repaints it.
  void SetImage(wsys::HBITMAP image, int32_t width, int32_t height);

  BOOL OnItemMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

  int32_t appearance = 0;
  wsys::HBITMAP bitmap = nullptr;
  int32_t imageWidth = 0;
  int32_t imageHeight = 0;

 private:
  void Paint();
};

}  // namespace vylo::form
