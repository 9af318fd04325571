#include "native/graphics/surface_helpers.h"

#include <cstdlib>

#include "platform/wsys/dib_section.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/paint.h"

namespace vylo::graphics {

using namespace vylo::wsys;

namespace {

// The header followed by the red, green and blue masks: 52 bytes.
struct BitmapInfo565 {
  BITMAPINFOHEADER header;
  DWORD masks[3];
};
static_assert(sizeof(BitmapInfo565) == 52, "header and three masks");

}  // namespace

uint16_t OPL_gfx_rgbTo565(uint32_t c) {
  return static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
}

uint32_t OPL_gfx_565ToRgb(uint16_t p) {
  const uint32_t red = p >> 11;
  const uint32_t green = (p >> 5) & 0x3F;
  const uint32_t blue = p & 0x1F;
  return red << 19 | green << 10 | blue << 3;
}

void OPL_gfx_createDib(ImageSurface* surface) {
  surface->bitmap = 0;
  auto* info = static_cast<BitmapInfo565*>(std::calloc(1, sizeof(BitmapInfo565)));
  if (info == nullptr) return;
  info->header.biSize = sizeof(BITMAPINFOHEADER);
  info->header.biWidth = surface->width;
  info->header.biHeight = -static_cast<int32_t>(surface->height);
  info->header.biPlanes = 1;
  info->header.biBitCount = 16;
  info->header.biCompression = BI_BITFIELDS;
  info->header.biClrUsed = 3;
  info->masks[0] = 0xF800;
  info->masks[1] = 0x07E0;
  info->masks[2] = 0x001F;
  surface->stride = static_cast<uint16_t>((surface->width * 2 + 3) & ~3);
  HDC dc = GetDC(nullptr);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(info), DIB_RGB_COLORS, &bits, nullptr, 0);
  surface->pixels = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bits));
  surface->bitmap = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bitmap));
  std::free(info);
  ReleaseDC(nullptr, dc);
}

void OPL_gfx_destroyDib(ImageSurface* surface) {
  if (surface->bitmap != 0) DeleteObject(reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(surface->bitmap)));
  surface->bitmap = 0;
}

}  // namespace vylo::graphics
