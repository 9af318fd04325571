#include "platform/wsys/paint_region.h"

namespace vylo::wsys {

namespace {

// The up to four pieces of a outside cut: full-width bands above and below,
// then the sides of the middle band.
void pushOutside(const Rect& a, const Rect& cut, Region* out) {
  Rect common = intersect(a, cut);
  if (common.empty()) {
    out->push_back(a);
    return;
  }
  if (a.top < common.top) out->push_back(Rect{a.left, a.top, a.right, common.top});
  if (common.bottom < a.bottom) out->push_back(Rect{a.left, common.bottom, a.right, a.bottom});
  if (a.left < common.left) out->push_back(Rect{a.left, common.top, common.left, common.bottom});
  if (common.right < a.right) out->push_back(Rect{common.right, common.top, a.right, common.bottom});
}

}  // namespace

void addToRegion(Region* region, const Rect& r) {
  if (r.empty()) return;
  Region pieces{r};
  for (const Rect& have : *region) subtractFromRegion(&pieces, have);
  region->insert(region->end(), pieces.begin(), pieces.end());
}

void subtractFromRegion(Region* region, const Rect& r) {
  if (r.empty()) return;
  // A window's region meets few of the many rectangles cut from it: the
  // rest leave it as it is, without a copy.
  bool meets = false;
  for (const Rect& a : *region) {
    if (!intersect(a, r).empty()) {
      meets = true;
      break;
    }
  }
  if (!meets) return;
  Region out;
  for (const Rect& a : *region) pushOutside(a, r, &out);
  region->swap(out);
}

Region intersectRegion(const Region& region, const Rect& r) {
  Region out;
  for (const Rect& a : region) {
    Rect common = intersect(a, r);
    if (!common.empty()) out.push_back(common);
  }
  return out;
}

Region intersectRegions(const Region& a, const Region& b) {
  Region out;
  for (const Rect& r : b) {
    Region part = intersectRegion(a, r);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

Region offsetRegion(const Region& region, int32_t dx, int32_t dy) {
  Region out;
  for (const Rect& a : region) out.push_back(Rect{a.left + dx, a.top + dy, a.right + dx, a.bottom + dy});
  return out;
}

Rect regionBounds(const Region& region) {
  Rect bounds{0, 0, 0, 0};
  for (const Rect& a : region) bounds = unite(bounds, a);
  return bounds;
}

bool regionContains(const Region& region, Point p) {
  for (const Rect& a : region)
    if (a.contains(p)) return true;
  return false;
}

}  // namespace vylo::wsys
