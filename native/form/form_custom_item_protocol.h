// The form window's custom item messages: creation (kind 13 of the create
// message) sized from the preferred content size the look and feel left in
// its pending statics, and the item's operations (0x807A by item id). The
// VM waits in the send meanwhile, so the Graphics and the image its
// operations name may be read. UI thread only.
#pragma once

#include <cstdint>

#include "platform/wsys/geometry.h"
#include "platform/wsys/win_types.h"

namespace vylo::form {

class ItemManager;
class NativeItem;

// A preferred size of 0 or less, or one past the limit, gives the limit:
// the form's client width less a scroll bar and 6, two thirds of its height.
wsys::Point customItemSize(int32_t prefWidth, int32_t prefHeight, const wsys::RECT& formClient);

// Kind 13: a custom item of the pending preferred size, appended.
NativeItem* createCustomItem(ItemManager& m, int32_t layout);

// 0x807A: the operation in the block's first word on the item of that id;
// the operation's result, 0 for an id that names no custom item.
wsys::LRESULT onCustomItemMessage(ItemManager& m, wsys::WPARAM id, wsys::LPARAM block);

}  // namespace vylo::form
