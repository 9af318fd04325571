// What a GDI handle points at, and the table of live handles. Internal to
// the GDI files: callers see only HGDIOBJ.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wsys/device_context.h"
#include "platform/wsys/win_types.h"

namespace vylo::wsys {

enum class GdiKind : uint8_t { kBrush, kBitmap, kPen, kFont };

// Index of DeviceContext::selected for each kind.
constexpr int32_t kSelectedBrush = 0;
constexpr int32_t kSelectedPen = 1;
constexpr int32_t kSelectedFont = 2;
constexpr int32_t kSelectedBitmap = 3;

struct BakedStrike;

struct GdiObject {
  GdiKind kind = GdiKind::kBrush;
  bool stock = false;          // never deleted
  int32_t selectedCount = 0;   // contexts holding it
  // Brushes
  COLORREF color = 0;
  bool hollow = false;         // NULL_BRUSH: draws nothing
  // Pens (colour above): PS_SOLID, PS_DASH, PS_DOT or PS_NULL, and the width
  int32_t penStyle = 0;
  int32_t penWidth = 1;
  // Fonts: the strike chosen for the request, and what is made of it
  const BakedStrike* strike = nullptr;
  bool italic = false;
  bool underline = false;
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

// The object a context uses for a kind when nothing was selected: the white
// brush, the black pen, the system font.
HGDIOBJ defaultSelection(int32_t index);

// GetStockObject's pens (WHITE_PEN, BLACK_PEN, NULL_PEN) and SYSTEM_FONT;
// null for other numbers.
HGDIOBJ stockPenOrFont(int32_t which);
// The system font: the medium Tahoma strike.
HGDIOBJ stockFont();

// Lets go of everything a context has selected (before it is deleted).
void releaseSelections(HDC dc);

}  // namespace vylo::wsys
