// Form natives the look-and-feel calls where the native screens have
// nothing to change: the window keeps no fit policy, font, alternative text,
// layout hint or preferred size of its own, and the obscured state lives on
// the Java side. Each returns at once.
#include <cstdint>

#include "layout/object_layout.h"

using vylo::ObjectHeader;

extern "C" {

void OPL_form_setCurrentHook(ObjectHeader*) {}
void OPL_form_createItemHook(ObjectHeader*) {}
int32_t OPL_form_alertIndicatorItem(ObjectHeader*, ObjectHeader*, ObjectHeader*) { return 0; }
void OPL_form_alertSetType(ObjectHeader*, ObjectHeader*) {}
void OPL_form_listSetFitPolicy(ObjectHeader*, int32_t) {}
void OPL_form_listSetFont(ObjectHeader*, int32_t, ObjectHeader*) {}
void OPL_form_setItemStateListener(ObjectHeader*, ObjectHeader*) {}
void OPL_form_itemRemovedHook(ObjectHeader*, ObjectHeader*, int32_t, int32_t) {}
void OPL_form_itemLayoutChanged(ObjectHeader*, int32_t) {}
void OPL_form_itemSetPreferredSize(ObjectHeader*, int32_t, int32_t) {}
void OPL_form_choiceGroupSetFitPolicy(ObjectHeader*, int32_t) {}
void OPL_form_choiceGroupSetFont(ObjectHeader*, int32_t, ObjectHeader*) {}
void OPL_form_imageItemSetAltText(ObjectHeader*, ObjectHeader*) {}
void OPL_form_stringItemSetFont(ObjectHeader*, ObjectHeader*) {}
void OPL_form_displayObscured(ObjectHeader*) {}
void OPL_form_displayUnobscured(ObjectHeader*) {}

}  // extern "C"
