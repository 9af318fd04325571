#include "platform/wsys/framebuffer.h"

namespace vylo::wsys {

Framebuffer& Framebuffer::screen() {
  static Framebuffer* theScreen = new Framebuffer(240, 320);  // lives as long as the process
  return *theScreen;
}

void Framebuffer::resize(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  changed_ = bounds();
}

void Framebuffer::markChanged(const Rect& r) { changed_ = unite(changed_, intersect(r, bounds())); }

bool Framebuffer::takeChanged(Rect* changed) {
  if (changed_.empty()) return false;
  *changed = changed_;
  changed_ = Rect{0, 0, 0, 0};
  return true;
}

}  // namespace vylo::wsys
