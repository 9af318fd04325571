// The form natives of a CustomItem: its content size in the window, its
// painted image and its new sizes. The form window has no native custom
// item yet, so these do what the window does for an item without one: the
// size is 0 x 0, no image is copied and no size or paint upcall is posted.
// The look-and-feel therefore paints nothing for the item.
#include <cstdint>

#include "vm/object_layout.h"

using vylo::ObjectHeader;

namespace {

constexpr int32_t kCustomItemWidthLimit = 160;  // the width a preferred height is asked for

}  // namespace

extern "C" {

int32_t OPL_form_getCustomItemWidthLimit() { return kCustomItemWidthLimit; }

int32_t OPL_form_customItemGetWidth(ObjectHeader*) { return 0; }
int32_t OPL_form_customItemGetHeight(ObjectHeader*) { return 0; }

void OPL_form_customItemPaint(ObjectHeader*, ObjectHeader*) {}
void OPL_form_customItemPaintRegion(ObjectHeader*, ObjectHeader*, int32_t, int32_t, int32_t, int32_t) {}

void OPL_form_customItemInvalidate(ObjectHeader*) {}

}  // extern "C"
