// The anchor constants of javax.microedition.lcdui.Graphics.
#pragma once

#include <cstdint>

namespace vylo::graphics {

constexpr int32_t kAnchorHCenter = 1;
constexpr int32_t kAnchorVCenter = 2;
constexpr int32_t kAnchorLeft = 4;
constexpr int32_t kAnchorRight = 8;
constexpr int32_t kAnchorTop = 16;
constexpr int32_t kAnchorBottom = 32;
constexpr int32_t kAnchorBaseline = 64;

}  // namespace vylo::graphics
