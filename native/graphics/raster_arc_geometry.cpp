#include "native/graphics/raster_arc_geometry.h"

#include "native/graphics/wide_product.h"

namespace vylo::graphics {

namespace {

constexpr int32_t kSine[89] = {
    1144,  2287,  3430,  4572,  5712,  6850,  7987,  9121,  10252, 11380, 12505, 13626, 14742, 15855, 16962,
    18064, 19161, 20252, 21336, 22415, 23486, 24550, 25607, 26656, 27697, 28729, 29753, 30767, 31772, 32768,
    33754, 34729, 35693, 36647, 37590, 38521, 39441, 40348, 41243, 42126, 42995, 43852, 44695, 45525, 46341,
    47143, 47930, 48703, 49461, 50203, 50931, 51643, 52339, 53020, 53684, 54332, 54963, 55578, 56175, 56756,
    57319, 57865, 58393, 58903, 59396, 59870, 60326, 60764, 61183, 61584, 61966, 62328, 62672, 62997, 63303,
    63589, 63856, 64104, 64332, 64540, 64729, 64898, 65048, 65177, 65287, 65376, 65446, 65496, 65526,
};

bool angleInQuadrant(int32_t angle, int32_t base) { return angle - base >= 0 && angle - base <= 90; }

}  // namespace

int32_t arcSine(int32_t degrees) { return kSine[degrees - 1]; }

ArcRay::ArcRay(int32_t localAngle, int64_t w, int64_t h) {
  if (localAngle == 0) {
    endX_ = w >> 1;
  } else if (localAngle == 90) {
    endY_ = h >> 1;
    regionOne_ = true;
  } else {
    endX_ = static_cast<int64_t>(static_cast<uint64_t>(w) * static_cast<uint64_t>(kSine[90 - localAngle - 1]) >> 17);
    endY_ = static_cast<int64_t>(static_cast<uint64_t>(h) * static_cast<uint64_t>(kSine[localAngle - 1]) >> 17);
    // The stepping's own region test, B (x + 1) < A (2y - 1) / 2, at the end point.
    if (endY_ > 0) {
      const uint64_t b = static_cast<uint64_t>(h) * static_cast<uint64_t>(h) >> 2;
      const uint64_t a = static_cast<uint64_t>(w) * static_cast<uint64_t>(w) >> 2;
      U128 right = multiplyWide(a, static_cast<uint64_t>(2 * endY_ - 1));
      right = {right.hi >> 1, (right.lo >> 1) | (right.hi << 63)};
      regionOne_ = multiplyWide(b, static_cast<uint64_t>(endX_ + 1)) < right;
    }
  }
}

// The walk is Bresenham's from the end point, major axis the longer one:
// error 2m - L at first, so after k major steps it has made
// floor((2mk + L) / 2L) minor ones. Rows are found without walking them.
std::pair<int64_t, int64_t> ArcRay::rowRange(int64_t row) const {
  if (endX_ == 0 || endY_ == 0) return {0, 0};
  if (row > endY_) return {endX_, endX_};
  if (endX_ <= endY_) {  // one x per row
    const int64_t k = endY_ - row, x = endX_ - (2 * endX_ * k + endY_) / (2 * endY_);
    return {x, x};
  }
  const int64_t major = endX_, minor = endY_, steps = endY_ - row;
  const auto firstStep = [&](int64_t c) { return c == 0 ? 0 : (2 * major * c - major + 2 * minor - 1) / (2 * minor); };
  const int64_t first = firstStep(steps), last = steps == minor ? major : firstStep(steps + 1) - 1;
  return {endX_ - first, endX_ - last};
}

void arcQuadrants(int32_t start, int32_t end, int64_t w, int64_t h, ArcQuadrant quadrants[4]) {
  if (start == end) {
    for (int32_t q = 0; q < 4; ++q) quadrants[q] = ArcQuadrant{kQuadrantFull, {}, {}};
    return;
  }
  const int32_t extent = (end - start + 360) % 360;
  const auto inside = [&](int32_t angle) { return (angle - start + 360) % 360 <= extent; };
  for (int32_t q = 0; q < 4; ++q) {
    const int32_t base = 90 * q;
    const bool even = (q & 1) == 0, baseInside = inside(base);
    const bool hasStart = angleInQuadrant(start, base), hasEnd = angleInQuadrant(end, base);
    int32_t state;
    if (!hasStart && !hasEnd) {
      state = baseInside ? kQuadrantFull : kQuadrantEmpty;
    } else if (hasStart != hasEnd) {
      if (baseInside) {
        if (end == base + 90 || start == base) {
          state = kQuadrantFull;
        } else if (end == base || start == base + 90) {
          state = kQuadrantEmpty;
        } else {
          state = even ? kQuadrantFromRay : kQuadrantUpToRay;
        }
      } else {
        state = start == base + 90 ? kQuadrantEmpty : even ? kQuadrantUpToRay : kQuadrantFromRay;
      }
    } else if (baseInside) {
      if (end == base && start == base + 90) {
        state = kQuadrantEmpty;
      } else if (start == base) {
        state = end == base + 90 ? kQuadrantFull : kQuadrantBetweenRays;
      } else {
        state = kQuadrantOutsideRays;
      }
    } else {
      state = kQuadrantBetweenRays;
    }
    const auto local = [&](int32_t angle) { return even ? angle - base : 90 - (angle - base); };
    ArcQuadrant& quadrant = quadrants[q];
    quadrant = ArcQuadrant{state, {}, {}};
    int32_t first = hasStart ? start : end, second = end;
    if ((state == kQuadrantBetweenRays && even) || (state == kQuadrantOutsideRays && !even)) std::swap(first, second);
    if (state >= kQuadrantUpToRay) quadrant.first = ArcRay(local(first), w, h);
    if (state >= kQuadrantOutsideRays) quadrant.second = ArcRay(local(second), w, h);
  }
}

bool arcQuadrantPlots(const ArcQuadrant& quadrant, int64_t px, int64_t py) {
  switch (quadrant.state) {
    case kQuadrantFull:
      return true;
    case kQuadrantUpToRay:
      return !quadrant.first.after(px, py);
    case kQuadrantFromRay:
      return !quadrant.first.before(px, py);
    case kQuadrantOutsideRays:
      return !(quadrant.first.after(px, py) && quadrant.second.before(px, py));
    case kQuadrantBetweenRays:
      return !quadrant.first.before(px, py) && !quadrant.second.after(px, py);
    default:
      return false;
  }
}

int32_t arcQuadrantRanges(const ArcQuadrant& quadrant, int64_t px, int64_t py, std::pair<int64_t, int64_t> ranges[2]) {
  const ArcRay& first = quadrant.first;
  const ArcRay& second = quadrant.second;
  switch (quadrant.state) {
    case kQuadrantFull:
      ranges[0] = {0, px};
      return 1;
    case kQuadrantUpToRay:
      ranges[0] = {0, first.after(px, py) ? first.rowRange(py).first : px};
      return 1;
    case kQuadrantFromRay:
      if (first.before(px, py)) return 0;
      ranges[0] = {first.rowRange(py).second, px};
      return 1;
    case kQuadrantOutsideRays:
      if (!first.after(px, py)) {
        ranges[0] = {0, px};
        return 1;
      }
      ranges[0] = {0, first.rowRange(py).first};
      if (second.before(px, py)) return 1;
      ranges[1] = {second.rowRange(py).second, px};
      return 2;
    case kQuadrantBetweenRays:
      if (first.before(px, py)) return 0;
      ranges[0] = {first.rowRange(py).second, second.after(px, py) ? second.rowRange(py).first : px};
      return 1;
    default:
      return 0;
  }
}

}  // namespace vylo::graphics
