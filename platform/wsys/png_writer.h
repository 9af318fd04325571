// Screen shots: the framebuffer written as an 8-bit RGB PNG (no alpha, no
// interlace, filter 0 on every row), 5-6-5 widened by replicating the high
// bits. The same pixels always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vylo::wsys {

// The PNG file of width x height 5-6-5 pixels, rows stridePixels apart.
std::vector<uint8_t> encodePNG565(const uint16_t* pixels, int32_t width, int32_t height, int32_t stridePixels);

// Writes the screen framebuffer to path (through a temporary file beside
// it). False, with errno set, when the file cannot be written.
bool wsys_saveScreenPNG(const char* path);

}  // namespace vylo::wsys
