// What a GDI handle points at, and the table of live handles. Internal to
// the GDI files: callers see only HGDIOBJ.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wsys/device_context.h"
#include "platform/wsys/win_types.h"

namespace vylo::wsys {

enum class GdiKind : uint8_t { kBrush, kBitmap };

// Index of DeviceContext::selected for each kind (pens and fonts take the others later).
constexpr int32_t kSelectedBrush = 0;
constexpr int32_t kSelectedBitmap = 3;

struct GdiObject {
  GdiKind kind = GdiKind::kBrush;
  bool stock = false;          // never deleted
  int32_t selectedCount = 0;   // contexts holding it
  // Brushes
  COLORREF color = 0;
  bool hollow = false;         // NULL_BRUSH: draws nothing
  // Bitmaps: the pixels and their shape, copied into a context that selects it
  Surface surface;
  std::vector<uint8_t> storage;
};

// Adds a new object to the live table and returns its handle.
HGDIOBJ registerGdiObject(GdiObject* object);
// The object of a live handle, or null (also for a handle of another kind).
GdiObject* liveGdiObject(HGDIOBJ handle, GdiKind kind);
GdiObject* liveGdiObject(HGDIOBJ handle);

// The 1 x 1 monochrome bitmap of fresh memory contexts, and the white brush
// contexts start with.
HBITMAP defaultBitmap();
HBRUSH defaultBrush();

// Lets go of everything a context has selected (before it is deleted).
void releaseSelections(HDC dc);

}  // namespace vylo::wsys
