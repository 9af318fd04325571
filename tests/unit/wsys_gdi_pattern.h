// The test pattern of the screen-shot tests: fills through screen contexts
// (one with an origin and a clip) and two blitted DIBs. Every colour survives
// 5-6-5 exactly, so the golden PNG can be drawn by ImageMagick
// (tests/fixtures/wsys/make_gdi_pattern.sh draws the same rectangles).
#pragma once

namespace vylo::wsys::testing {

// Resizes the screen to 240 x 320 and paints the pattern on it.
void paintGdiPattern();

}  // namespace vylo::wsys::testing
