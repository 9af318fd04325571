#include "platform/wsys/device_context.h"

#include <utility>

#include "platform/wsys/gdi_object.h"

namespace vylo::wsys {

HDC createScreenDC(Point origin, std::vector<Rect> clip) {
  Framebuffer& fb = Framebuffer::screen();
  HDC dc = new DeviceContext();
  dc->surface.width = fb.width();
  dc->surface.height = fb.height();
  dc->surface.bitsPerPixel = 16;
  dc->surface.strideBytes = fb.width() * 2;
  dc->surface.bits = reinterpret_cast<uint8_t*>(fb.pixels());
  dc->surface.screen = &fb;
  dc->origin = origin;
  dc->clip = std::move(clip);
  return dc;
}

void deleteScreenDC(HDC dc) {
  if (dc == nullptr) return;
  releaseSelections(dc);  // brushes selected into it can be deleted again
  delete dc;
}

}  // namespace vylo::wsys
