// A CustomItem in a Form: a plain window that shows what the application
// painted and turns focus, keys and the pen into upcalls, so that the Java
// side can call the item's traverse, traverseOut, key and pointer methods.
//
// The painted picture is copied out of the Java image during the paint
// operation (the VM waits in the send) into a bitmap the item owns; the item
// keeps no Java address. The arrow keys never move the focus by themselves:
// each asks the application for a traversal, and only its answer (operation
// 2 of the form protocol) may let the focus leave.
#pragma once

#include <bitset>
#include <cstdint>

#include "native/form/items/owned_picture.h"
#include "native/form/native_item.h"
#include "native/graphics/image_surface.h"

namespace vylo::form {

// Traversal directions: the game actions of the served API.
constexpr int32_t kTraverseNone = 0;
constexpr int32_t kTraverseUp = 1;
constexpr int32_t kTraverseLeft = 2;
constexpr int32_t kTraverseRight = 5;
constexpr int32_t kTraverseDown = 6;

struct CustomItemTraits {
  static constexpr const char16_t* className = u"VyloCustomItem";
  static constexpr const char16_t* superclassName = nullptr;
  static constexpr DWORD style = 0x50010000;  // child, visible, tab stop
  static constexpr DWORD exStyle = 0;
};

class NativeCustomItem : public CommonItemImpl<NativeCustomItem, CustomItemTraits> {
 public:
  // A child of the form window below anything visible; the layout moves it.
  HWND CreateItem(HWND form);
  // A new owner's start: no picture, no focus history, no remembered key.
  void Reset();
  // The client area becomes width x height, without a repaint.
  void SetContentSize(int32_t width, int32_t height);

  // Operations 0 and 1: the region of the freshly painted image goes into
  // the item's picture and the window repaints (without erasing).
  void TakePainted(const graphics::ImageSurface& image, int32_t x, int32_t y, int32_t w, int32_t h);
  // Operation 2: the application's answer to the last traversal request;
  // `visible` is its rectangle in item coordinates, scrolled into view when
  // it handled the traversal.
  void OnTraverseAnswer(bool handled, int32_t direction, const wsys::RECT& visible);
  // Sub-code 32 with the whole client area as the visible rectangle.
  void PostTraverse(int32_t direction);

  void ClearCommandsAndLabel() override;
  BOOL OnItemMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

  bool traverseOnEntry = false;  // the focus just came and its traversal is unanswered
  HWND cameFrom = nullptr;       // the window that had the focus before this item
  OwnedPicture picture;
  uint32_t lastDragTime = 0;     // tick count of the last drag posted
  int32_t pressedKeyCode = 0;    // a code pressed with Shift held, reported again on release
  // Keys whose press this item reported: a release whose press went elsewhere
  // (a menu that closed on it) is not the item's.
  std::bitset<256> keysPressedHere;

 private:
  void Paint();
  void OnFocus(HWND previous);
  void OnKey(UINT msg, WPARAM virtualKey, LPARAM keyData);
  void OnPen(UINT msg, WPARAM buttons, LPARAM point);
  void PostKey(int32_t code, int32_t kind);
  // The form still lists this item: a screen being torn down does not.
  bool IsShown() const;
};

// A rectangle (x, y, w, h) in item coordinates clamped to the item's client
// area (itemWidth x itemHeight): one far outside ends at the nearest edge.
// Computed in 64 bits, so no sum overflows; a negative size counts as 0.
wsys::RECT clampToItem(int32_t x, int32_t y, int32_t w, int32_t h, int32_t itemWidth, int32_t itemHeight);

}  // namespace vylo::form
