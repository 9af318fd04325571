// The form natives of the Canvas screens: the Canvas area, the key queries,
// and showing and flushing through the screen window until the form window
// takes their place.
#include <cstdint>

#include "native/graphics/image_fields.h"
#include "native/ui/key_tables.h"
#include "native/ui/main_window.h"
#include "native/ui/screen_window.h"
#include "platform/wsys/metrics.h"
#include "vm/object_layout.h"
#include "vm/upcalls.h"

using vylo::ObjectHeader;

extern "C" {

// Without full screen the two soft-key bars take their part of the height.
int32_t OPL_form_getCanvasWidth(int32_t /*fullScreen*/) { return vylo::wsys::GetSystemMetrics(vylo::wsys::SM_CXSCREEN); }

int32_t OPL_form_getCanvasHeight(int32_t fullScreen) {
  const int32_t width = vylo::wsys::GetSystemMetrics(vylo::wsys::SM_CXSCREEN);
  const int32_t height = vylo::wsys::GetSystemMetrics(vylo::wsys::SM_CYSCREEN);
  return fullScreen != 0 ? height : height - 2 * vylo::ui::barHeight(width);
}

VyloString OPL_form_getKeyName(int32_t keyCode) {
  const char* name = OPL_ui_getKeyName(keyCode);
  return name == nullptr ? nullptr : Vylo_NewStringUTF(name);
}

int32_t OPL_form_getGameAction(int32_t keyCode) { return OPL_ui_getGameAction(keyCode); }

int32_t OPL_form_getKeyCode(int32_t gameAction) { return OPL_ui_getKeyCode(gameAction); }

void OPL_form_showCanvas(int32_t /*fullScreen*/) { vylo::ui::showScreenWindow(true); }

void OPL_form_removeCurrent() { vylo::ui::showScreenWindow(false); }

// The screen window always covers the whole screen.
void OPL_form_setFullScreen(int32_t /*fullScreen*/) {}

void OPL_form_flushCanvas(ObjectHeader* image, int32_t x, int32_t y, int32_t w, int32_t h) {
  const vylo::graphics::ImageSurface* s = vylo::graphics::imageSurface(image);
  if (s == nullptr || s->pixels == 0) return;
  vylo::ui::flushToScreenWindow(vylo::graphics::surfaceRow(*s, 0), s->stride, s->width, s->height, x, y, w, h);
}

}  // extern "C"
