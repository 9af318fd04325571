// Memory contexts and what is selected into contexts.
#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_object.h"

namespace vylo::wsys {

namespace {

int32_t selectedIndex(GdiKind kind) {
  switch (kind) {
    case GdiKind::kBitmap: return kSelectedBitmap;
    case GdiKind::kPen: return kSelectedPen;
    case GdiKind::kFont: return kSelectedFont;
    default: return kSelectedBrush;
  }
}

void useBitmap(HDC dc, GdiObject* bitmap) {
  dc->surface = bitmap->surface;
  dc->clip.assign(1, Rect{0, 0, bitmap->surface.width, bitmap->surface.height});
}

}  // namespace

HDC CreateCompatibleDC(HDC) {
  HDC dc = new DeviceContext();
  dc->memory = true;
  GdiObject* bitmap = defaultBitmap();
  bitmap->selectedCount++;
  dc->selected[kSelectedBitmap] = bitmap;
  useBitmap(dc, bitmap);
  return dc;
}

void releaseSelections(HDC dc) {
  for (HGDIOBJ& object : dc->selected) {
    if (GdiObject* live = liveGdiObject(object)) live->selectedCount--;
    object = nullptr;
  }
}

BOOL DeleteDC(HDC dc) {
  if (dc == nullptr || !dc->memory) return 0;  // screen contexts go back to their window
  releaseSelections(dc);
  delete dc;
  return 1;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle) {
  GdiObject* object = liveGdiObject(handle);
  if (dc == nullptr || object == nullptr) return nullptr;
  const int32_t index = selectedIndex(object->kind);
  HGDIOBJ previous = dc->selected[index];
  if (object->kind == GdiKind::kBitmap) {
    if (!dc->memory) return nullptr;
    if (object == previous) return previous;
    if (object->selectedCount > 0 && !object->stock) return nullptr;  // one context at a time
    useBitmap(dc, object);
  }
  if (GdiObject* old = liveGdiObject(previous)) old->selectedCount--;
  object->selectedCount++;
  dc->selected[index] = object;
  if (previous == nullptr) return defaultSelection(index);
  return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  if (dc == nullptr) return 0xFFFFFFFF;  // CLR_INVALID
  COLORREF previous = dc->bkColor;
  dc->bkColor = color & 0xFFFFFF;
  return previous;
}

COLORREF GetBkColor(HDC dc) { return dc == nullptr ? 0xFFFFFFFF : dc->bkColor; }

}  // namespace vylo::wsys
