#include "platform/wsys/dib_section.h"

#include <cstring>

#include "platform/wsys/gdi_object.h"

namespace vylo::wsys {

namespace {

constexpr int32_t kMaxSide = 8192;  // larger than any screen; keeps sizes in 32 bits

// What follows the header: the masks or the palette.
DWORD wordAfterHeader(const BITMAPINFO* info, int32_t index) {
  DWORD word;
  std::memcpy(&word, reinterpret_cast<const uint8_t*>(info) + info->bmiHeader.biSize + 4 * index, 4);
  return word;
}

bool isBitfields565(const BITMAPINFO* info) {
  return info->bmiHeader.biCompression == BI_BITFIELDS && wordAfterHeader(info, 0) == 0xF800 &&
         wordAfterHeader(info, 1) == 0x07E0 && wordAfterHeader(info, 2) == 0x001F;
}

COLORREF paletteColor(const BITMAPINFO* info, int32_t index) {
  DWORD quad = wordAfterHeader(info, index);  // blue, green, red, reserved
  return RGB(static_cast<uint8_t>(quad >> 16), static_cast<uint8_t>(quad >> 8), static_cast<uint8_t>(quad));
}

}  // namespace

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset) {
  if (bits != nullptr) *bits = nullptr;
  if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr || offset != 0) return nullptr;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  if (header.biSize != sizeof(BITMAPINFOHEADER) || header.biPlanes != 1) return nullptr;
  const int32_t width = header.biWidth;
  const int32_t height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  if (width <= 0 || width > kMaxSide || height <= 0 || height > kMaxSide) return nullptr;
  const bool sixteen = header.biBitCount == 16 && isBitfields565(info);
  const bool mono = header.biBitCount == 1 && header.biCompression == BI_RGB &&
                    (header.biClrUsed == 0 || header.biClrUsed == 2);
  if (!sixteen && !mono) return nullptr;

  auto* bitmap = new GdiObject();
  bitmap->kind = GdiKind::kBitmap;
  Surface& s = bitmap->surface;
  s.width = width;
  s.height = height;
  s.bitsPerPixel = header.biBitCount;
  const int32_t stride = (width * s.bitsPerPixel + 31) / 32 * 4;
  bitmap->storage.assign(static_cast<size_t>(stride) * static_cast<size_t>(height), 0);
  if (header.biHeight < 0) {
    s.bits = bitmap->storage.data();
    s.strideBytes = stride;
  } else {  // bottom-up: the top row is the last in memory
    s.bits = bitmap->storage.data() + static_cast<size_t>(stride) * static_cast<size_t>(height - 1);
    s.strideBytes = -stride;
  }
  if (mono) {
    s.palette[0] = paletteColor(info, 0);
    s.palette[1] = paletteColor(info, 1);
  }
  if (bits != nullptr) *bits = bitmap->storage.data();
  return registerGdiObject(bitmap);
}

}  // namespace vylo::wsys
