/*
 * Turns a preferred content size into one that fits the form, and carries out the operations sent
 * to an existing custom item. Creation and invalidation both read the pending preferred size and
 * pass it through the same limits. An operation finds its item by id in the manager's list, then
 * hands the item an image, a traverse answer or a new size, or reads its window's size. A missing
 * block or item ends the message with 0 before anything changes.
 */
#include "native/form/form_custom_item_protocol.h"

#include <algorithm>

#include "generated/rom_layout.h"
#include "native/form/item_manager.h"
#include "native/form/items/native_custom_item.h"
#include "native/form/java_peers.h"
#include "native/form/pending_statics.h"
#include "native/form/protocol_words.h"
#include "native/graphics/image_fields.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/window.h"

namespace vylo::form {

using namespace vylo::wsys;

namespace {

constexpr int32_t kOpPaint = 0;
constexpr int32_t kOpPaintRegion = 1;
constexpr int32_t kOpTraverseResult = 2;
constexpr int32_t kOpInvalidate = 3;
constexpr int32_t kOpGetWidth = 4;
constexpr int32_t kOpGetHeight = 5;

// The id is compared with the listed items, never dereferenced as an address, so a stale id finds
// nothing. An id of another kind of item gives null through the cast.
NativeCustomItem* customItemOfId(const ItemManager& m, WPARAM id) {
  if (id == 0) return nullptr;
  for (NativeItem* item : m.items)
    if (static_cast<WPARAM>(nativeIdOf(item)) == id) return dynamic_cast<NativeCustomItem*>(item);
  return nullptr;
}

// The surface of the image a Graphics draws into, or null.
const graphics::ImageSurface* paintedSurface(ObjectHeader* g) {
  if (g == nullptr) return nullptr;
  return graphics::imageSurface(refField(g, romlayout::Graphics::field_destination));
}

// A limit of 0 or less (a tiny form) gives no room at all.
int32_t limited(int32_t preferred, int32_t limit) {
  limit = std::max(limit, 0);
  return preferred > 0 && preferred <= limit ? preferred : limit;
}

}  // namespace

// Each side is limited separately. With a 200 x 150 client and a scroll bar of 10, the limits are
// 184 and 100, so a preferred 120 x 130 becomes 120 x 100.
Point customItemSize(int32_t prefWidth, int32_t prefHeight, const RECT& formClient) {
  return Point{limited(prefWidth, formClient.width() - scrollBarWidth() - 6),
               limited(prefHeight, 2 * formClient.height() / 3)};
}

NativeItem* createCustomItem(ItemManager& m, int32_t layout) {
  const Point size = customItemSize(pendingPrefWidth(), pendingPrefHeight(), clientOf(m.window));
  return m.CreateCustomItem(size.x, size.y, layout);
}

LRESULT onCustomItemMessage(ItemManager& m, WPARAM id, LPARAM lParam) {
  const int32_t* block = blockOf(lParam);
  NativeCustomItem* item = customItemOfId(m, id);
  if (block == nullptr || item == nullptr) return 0;
  const RECT client = clientOf(item->GetItemWindow());
  switch (block[0]) {
    case kOpPaint:
    case kOpPaintRegion: {
      const graphics::ImageSurface* image = paintedSurface(objectAt(block[1]));
      if (image == nullptr) return 0;
      if (block[0] == kOpPaint) {
        item->TakePainted(*image, 0, 0, image->width, image->height);
      } else {
        item->TakePainted(*image, block[2], block[3], block[4], block[5]);
      }
      return 0;
    }
    case kOpTraverseResult:
      item->OnTraverseAnswer(block[1] != 0, block[2],
                             clampToItem(block[3], block[4], block[5], block[6], client.width(), client.height()));
      return 0;
    case kOpInvalidate: {
      const Point size = customItemSize(pendingPrefWidth(), pendingPrefHeight(), clientOf(m.window));
      // The size is set before the layout so that the items are placed by the new one.
      item->SetContentSize(size.x, size.y);
      m.LayoutFromItem(item);
      // A smaller item leaves its old area, and the items moved theirs.
      wsys::InvalidateRect(m.window, nullptr, 1);
      // Only the item that has the focus is asked to traverse again.
      if (GetFocus() == item->GetItemWindow()) item->PostTraverse(kTraverseNone);
      return 0;
    }
    // Both sizes are the item window's client area, which can differ from the preferred size.
    case kOpGetWidth: return client.width();
    case kOpGetHeight: return client.height();
    default: return 0;
  }
}

}  // namespace vylo::form
