// The AMS screens' built-in icons, PNG files of native/ams/icons carried in
// the executable (drawn by tools/draw_ams_icons.py).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vylo::ams {

struct BuiltInIcon {
  const char* name;  // the file name, such as "_folder_8.png"
  const unsigned char* png;
  size_t size;
};

extern const BuiltInIcon kBuiltInIcons[];
extern const int32_t kBuiltInIconCount;

}  // namespace vylo::ams
