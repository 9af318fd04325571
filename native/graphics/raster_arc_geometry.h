// Arcs cut the ellipse of the stepping into four quadrant records: which
// stepped points each quadrant draws, and for fills where the boundary rays
// run on every row. Quadrant 0 is the upper right (angles 0 to 90, counter-
// clockwise from 3 o'clock), 1 the upper left, 2 the lower left, 3 the lower
// right; a stepped point (px, py) runs from the top of the quadrant (0, ry)
// to its horizontal axis (rx, 0).
#pragma once

#include <cstdint>
#include <utility>

namespace vylo::graphics {

// round(65536 * sin(k degrees)) for k = 1..89.
int32_t arcSine(int32_t degrees);

enum ArcQuadrantState : int32_t {
  kQuadrantEmpty = 0,
  kQuadrantFull = 1,
  kQuadrantUpToRay = 2,      // from the top of the quadrant to its ray
  kQuadrantFromRay = 3,      // from its ray to the axis
  kQuadrantOutsideRays = 4,  // all but the points between the rays
  kQuadrantBetweenRays = 5,
};

// One boundary ray in quadrant-local terms. Local angles run from 90 at the
// top of the quadrant to 0 at its horizontal axis, so the stepping meets
// rays with larger local angles first.
class ArcRay {
 public:
  ArcRay() = default;
  // w and h are the sizes the ellipse was made from (w - 1 and h - 1 for fills).
  ArcRay(int32_t localAngle, int64_t w, int64_t h);

  int64_t endX() const { return endX_; }
  int64_t endY() const { return endY_; }
  bool inRegionOne() const { return regionOne_; }
  // Further along the stepping than the ray's end point, or not yet there;
  // a point level with the end point is neither.
  bool after(int64_t px, int64_t py) const { return regionOne_ ? px > endX_ : py < endY_; }
  bool before(int64_t px, int64_t py) const { return regionOne_ ? px < endX_ : py > endY_; }
  // The x range of the ray's Bresenham walk, from its end point to the
  // centre, on the given row: {largest, smallest}; the end point's x above
  // it, 0 when the ray has no walk (an end on an axis).
  std::pair<int64_t, int64_t> rowRange(int64_t row) const;

 private:
  int64_t endX_ = 0, endY_ = 0;
  bool regionOne_ = false;
};

struct ArcQuadrant {
  int32_t state = kQuadrantEmpty;
  ArcRay first, second;  // the first has the larger local angle
};

// The four quadrant records of the arc from start to end (both 0..359,
// counter-clockwise); start == end is the whole ellipse.
void arcQuadrants(int32_t start, int32_t end, int64_t w, int64_t h, ArcQuadrant quadrants[4]);

// Whether an outline draws the stepped point in the quadrant.
bool arcQuadrantPlots(const ArcQuadrant& quadrant, int64_t px, int64_t py);

// The local x ranges [a, b] a fill covers on the stepped point's row: up to two.
int32_t arcQuadrantRanges(const ArcQuadrant& quadrant, int64_t px, int64_t py, std::pair<int64_t, int64_t> ranges[2]);

}  // namespace vylo::graphics
