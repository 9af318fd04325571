// GDI objects: the live-handle table, brushes, stock objects, GetObject and
// DeleteObject. Contexts and selection are in gdi_contexts.cpp.
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_font_internal.h"
#include "platform/wsys/gdi_object.h"
#include "platform/wsys/gdi_shapes.h"
#include "platform/wsys/gdi_text.h"

namespace vylo::wsys {

namespace {

std::mutex tableLock;
std::unordered_set<GdiObject*>& liveTable() {
  static auto* table = new std::unordered_set<GdiObject*>();  // lives as long as the process
  return *table;
}

GdiObject* makeStockBrush(COLORREF color, bool hollow) {
  auto* brush = new GdiObject();
  brush->stock = true;
  brush->color = color;
  brush->hollow = hollow;
  registerGdiObject(brush);
  return brush;
}

struct StockObjects {
  GdiObject* brushes[6];
  GdiObject* bitmap;
  StockObjects() {
    brushes[WHITE_BRUSH] = makeStockBrush(RGB(255, 255, 255), false);
    brushes[LTGRAY_BRUSH] = makeStockBrush(RGB(192, 192, 192), false);
    brushes[GRAY_BRUSH] = makeStockBrush(RGB(128, 128, 128), false);
    brushes[DKGRAY_BRUSH] = makeStockBrush(RGB(64, 64, 64), false);
    brushes[BLACK_BRUSH] = makeStockBrush(RGB(0, 0, 0), false);
    brushes[NULL_BRUSH] = makeStockBrush(0, true);
    bitmap = new GdiObject();
    bitmap->kind = GdiKind::kBitmap;
    bitmap->stock = true;
    bitmap->storage.assign(4, 0);
    bitmap->surface.width = 1;
    bitmap->surface.height = 1;
    bitmap->surface.bitsPerPixel = 1;
    bitmap->surface.strideBytes = 4;
    bitmap->surface.bits = bitmap->storage.data();
    bitmap->surface.palette[0] = RGB(0, 0, 0);
    bitmap->surface.palette[1] = RGB(255, 255, 255);
    registerGdiObject(bitmap);
  }
};

StockObjects& stock() {
  static auto* objects = new StockObjects();
  return *objects;
}

}  // namespace

HGDIOBJ registerGdiObject(GdiObject* object) {
  std::lock_guard<std::mutex> hold(tableLock);
  liveTable().insert(object);
  return object;
}

GdiObject* liveGdiObject(HGDIOBJ handle) {
  if (handle == nullptr) return nullptr;
  std::lock_guard<std::mutex> hold(tableLock);
  return liveTable().count(handle) != 0 ? handle : nullptr;
}

GdiObject* liveGdiObject(HGDIOBJ handle, GdiKind kind) {
  GdiObject* object = liveGdiObject(handle);
  return object != nullptr && object->kind == kind ? object : nullptr;
}

HGDIOBJ defaultSelection(int32_t index) {
  if (index == kSelectedPen) return stockPenOrFont(BLACK_PEN);
  if (index == kSelectedFont) return stockPenOrFont(SYSTEM_FONT);
  if (index == kSelectedBrush) return defaultBrush();
  return defaultBitmap();
}

HBITMAP defaultBitmap() { return stock().bitmap; }
HBRUSH defaultBrush() { return stock().brushes[WHITE_BRUSH]; }

HBRUSH CreateSolidBrush(COLORREF color) {
  auto* brush = new GdiObject();
  brush->color = color & 0xFFFFFF;
  return registerGdiObject(brush);
}

HGDIOBJ GetStockObject(int32_t which) {
  if (which > NULL_BRUSH) return stockPenOrFont(which);
  if (which < WHITE_BRUSH || which > NULL_BRUSH) return nullptr;
  return stock().brushes[which];
}

BOOL DeleteObject(HGDIOBJ handle) {
  GdiObject* object = liveGdiObject(handle);
  if (object == nullptr) return 0;
  if (object->stock) return 1;
  if (object->selectedCount > 0) return 0;
  {
    std::lock_guard<std::mutex> hold(tableLock);
    liveTable().erase(object);
  }
  delete object;
  return 1;
}

int32_t GetObject(HGDIOBJ handle, int32_t bufferSize, void* buffer) {
  if (const GdiObject* font = liveGdiObject(handle, GdiKind::kFont)) return fontObjectInfo(*font, bufferSize, buffer);
  GdiObject* bitmap = liveGdiObject(handle, GdiKind::kBitmap);
  if (bitmap == nullptr) return 0;
  constexpr auto size = static_cast<int32_t>(sizeof(BITMAP));
  if (buffer == nullptr) return size;
  if (bufferSize < size) return 0;
  const Surface& s = bitmap->surface;
  BITMAP info{0, s.width, s.height, s.strideBytes < 0 ? -s.strideBytes : s.strideBytes, 1, static_cast<uint16_t>(s.bitsPerPixel),
              bitmap->storage.data()};
  std::memcpy(buffer, &info, sizeof info);
  return size;
}

}  // namespace vylo::wsys
