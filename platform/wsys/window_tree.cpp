#include "platform/wsys/window_tree.h"

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/message_queue.h"

namespace vylo::wsys {

WindowSystem& windowSystem() {
  static WindowSystem* system = [] {
    auto* s = new WindowSystem();  // lives as long as the process
    s->desktop.style = WS_VISIBLE;
    s->desktop.className = u"#desktop";
    return s;
  }();
  return *system;
}

bool isLive(HWND hwnd) { return hwnd != nullptr && windowSystem().live.count(hwnd) != 0; }

Window* liveWindow(HWND hwnd) {
  if (hwnd == &windowSystem().desktop) return hwnd;
  return isLive(hwnd) ? hwnd : nullptr;
}

Point clientOrigin(const Window* w) {
  Point p{0, 0};
  for (; w != nullptr; w = w->parent) {
    p.x += w->rect.left;
    p.y += w->rect.top;
  }
  return p;
}

Rect screenRect(const Window* w) {
  if (w == &windowSystem().desktop) return Framebuffer::screen().bounds();  // follows resizes
  Point o = clientOrigin(w);
  return Rect{o.x, o.y, o.x + w->rect.width(), o.y + w->rect.height()};
}

bool visibleWithAncestors(const Window* w) {
  for (; w != nullptr; w = w->parent)
    if ((w->style & WS_VISIBLE) == 0) return false;
  return true;
}

bool isAncestor(const Window* ancestor, const Window* w) {
  for (; w != nullptr; w = w->parent)
    if (w == ancestor) return true;
  return false;
}

namespace {

Region visibleArea(const Window* w, bool withoutChildren) {
  if (!visibleWithAncestors(w)) return {};
  Rect r = screenRect(w);
  for (const Window* a = w->parent; a != nullptr; a = a->parent) r = intersect(r, screenRect(a));
  Region region;
  addToRegion(&region, r);
  if (withoutChildren)
    for (const Window* c : w->children)
      if (c->style & WS_VISIBLE) subtractFromRegion(&region, screenRect(c));
  for (const Window* x = w; x->parent != nullptr; x = x->parent) {
    for (const Window* sibling : x->parent->children) {
      if (sibling == x) break;  // the rest lie below
      if (sibling->style & WS_VISIBLE) subtractFromRegion(&region, screenRect(sibling));
    }
  }
  return region;
}

}  // namespace

Region visibleRegion(const Window* w) { return visibleArea(w, true); }
Region shownArea(const Window* w) { return visibleArea(w, false); }

void collectWindows(Window* root, std::vector<Window*>* out) {
  out->push_back(root);
  for (Window* c : root->children) collectWindows(c, out);
}

void invalidateScreenArea(const Region& area) {
  if (area.empty()) return;
  std::vector<Window*> all;
  collectWindows(&windowSystem().desktop, &all);
  for (Window* w : all) {
    if (w == &windowSystem().desktop) continue;
    Region part = intersectRegions(visibleRegion(w), area);
    Point o = clientOrigin(w);
    for (const Rect& r : offsetRegion(part, -o.x, -o.y)) addToRegion(&w->invalid, r);
    if (!part.empty()) {
      w->eraseWanted = true;
      if (w->owner != nullptr) w->owner->wake.notify_all();
    }
  }
}

WNDPROC procOf(HWND hwnd) {
  std::lock_guard<std::mutex> held(windowSystem().lock);
  Window* w = liveWindow(hwnd);
  return w != nullptr ? w->proc : nullptr;
}

}  // namespace vylo::wsys
