// Regions as lists of disjoint rectangles: invalid regions, the visible part
// of a window and the clip of its device contexts.
#pragma once

#include <vector>

#include "platform/wsys/geometry.h"

namespace vylo::wsys {

using Region = std::vector<Rect>;

// Adds the part of r not yet covered, keeping the rectangles disjoint.
void addToRegion(Region* region, const Rect& r);
// Removes r from every rectangle of the region.
void subtractFromRegion(Region* region, const Rect& r);
Region intersectRegion(const Region& region, const Rect& r);
Region intersectRegions(const Region& a, const Region& b);
Region offsetRegion(const Region& region, int32_t dx, int32_t dy);
Rect regionBounds(const Region& region);
bool regionContains(const Region& region, Point p);

}  // namespace vylo::wsys
