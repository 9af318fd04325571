// The screen: one RGB565 framebuffer with top-down rows, and the part of it
// changed since a front end last looked. The UI thread draws into it through
// device contexts; a front end's thread takes the changed part and shows it.
// Pixels and the changed part are guarded by lock().
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/wsys/geometry.h"

namespace vylo::wsys {

class Framebuffer {
 public:
  // The one screen of the process (240 x 320 until resized).
  static Framebuffer& screen();

  Framebuffer(int32_t width, int32_t height) { resize(width, height); }

  // New sides (also a rotation): the pixels are cleared to black and the
  // whole screen is changed.
  void resize(int32_t width, int32_t height);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  Rect bounds() const { return Rect{0, 0, width_, height_}; }
  // Row y starts at pixels() + y * width().
  uint16_t* pixels() { return pixels_.data(); }
  const uint16_t* pixels() const { return pixels_.data(); }

  std::mutex& lock() { return lock_; }

  // Called with lock() held by whoever changed pixels.
  void markChanged(const Rect& r);
  // The bounds of everything changed since the last call, and clears it;
  // false when nothing changed. Called with lock() held.
  bool takeChanged(Rect* changed);

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint16_t> pixels_;
  Rect changed_{0, 0, 0, 0};
  std::mutex lock_;
};

}  // namespace vylo::wsys
