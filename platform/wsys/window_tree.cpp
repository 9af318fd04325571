#include "platform/wsys/window_tree.h"

#include <algorithm>

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/message_queue.h"
#include "platform/wsys/controls.h"
#include "platform/wsys/date_time_picker.h"
#include "platform/wsys/edit_internal.h"
#include "platform/wsys/list_view.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/progress_bar.h"
#include "platform/wsys/window_frame.h"

namespace vylo::wsys {

WindowSystem& windowSystem() {
  static WindowSystem* system = [] {
    auto* s = new WindowSystem();  // lives as long as the process
    s->desktop.style = WS_VISIBLE;
    s->desktop.className = u"#desktop";
    WNDCLASS staticClass;  // a system class: there before any registration
    staticClass.lpfnWndProc = staticControlProc;
    s->classes.push_back(WindowClass{staticClass, WC_STATIC});
    WNDCLASS editClass;
    editClass.lpfnWndProc = editControlProc;
    editClass.cbWndExtra = 4;  // the control's state
    s->classes.push_back(WindowClass{editClass, WC_EDIT});
    WNDCLASS listViewClass;
    listViewClass.lpfnWndProc = listViewControlProc;
    s->classes.push_back(WindowClass{listViewClass, WC_LISTVIEW});
    WNDCLASS pickerClass;
    pickerClass.lpfnWndProc = dateTimePickerProc;
    pickerClass.cbWndExtra = 4;  // the control's state
    s->classes.push_back(WindowClass{pickerClass, WC_DATETIMEPICK});
    WNDCLASS progressClass;
    progressClass.lpfnWndProc = progressBarProc;
    progressClass.cbWndExtra = 4;
    s->classes.push_back(WindowClass{progressClass, PROGRESS_CLASS});
    return s;
  }();
  return *system;
}

bool isLive(HWND hwnd) { return hwnd != nullptr && windowSystem().live.count(hwnd) != 0; }

Window* liveWindow(HWND hwnd) {
  if (hwnd == &windowSystem().desktop) return hwnd;
  return isLive(hwnd) ? hwnd : nullptr;
}

Rect clientInset(const Window* w) {
  const int32_t width = w->rect.width(), height = w->rect.height();
  const int32_t border = (w->style & WS_BORDER) ? 1 : 0;
  const int32_t bar = (w->style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  Rect r{border, border, width - border - bar, height - border};
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

Point clientOrigin(const Window* w) {
  Point p{0, 0};
  for (; w != nullptr; w = w->parent) {
    Rect inset = clientInset(w);
    p.x += w->rect.left + inset.left;
    p.y += w->rect.top + inset.top;
  }
  return p;
}

Rect screenRect(const Window* w) {
  if (w == &windowSystem().desktop) return Framebuffer::screen().bounds();  // follows resizes
  Point o = clientOrigin(w);
  Rect inset = clientInset(w);
  return Rect{o.x, o.y, o.x + inset.width(), o.y + inset.height()};
}

Rect windowScreenRect(const Window* w) {
  if (w == &windowSystem().desktop) return Framebuffer::screen().bounds();
  Point o = clientOrigin(w);
  Rect inset = clientInset(w);
  return Rect{o.x - inset.left, o.y - inset.top, o.x - inset.left + w->rect.width(),
              o.y - inset.top + w->rect.height()};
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

Rect offsetRect(const Rect& r, Point o) { return Rect{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y}; }

// The visible part of the client area or, whole, of the window with its frame.
Region visibleArea(const Window* w, bool withoutChildren, bool whole) {
  if (!visibleWithAncestors(w)) return {};
  Rect r = whole ? windowScreenRect(w) : screenRect(w);
  for (const Window* a = w->parent; a != nullptr; a = a->parent) r = intersect(r, screenRect(a));
  Region region;
  addToRegion(&region, r);
  // Nothing to cut from: a window scrolled out of its parent's view costs
  // no walk over its many siblings.
  if (region.empty()) return region;
  // A child's whole rectangle on the screen is its rectangle moved by its
  // parent's client origin.
  if (withoutChildren) {
    const Point o = clientOrigin(w);
    for (const Window* c : w->children)
      if (c->style & WS_VISIBLE) subtractFromRegion(&region, offsetRect(c->rect, o));
  }
  for (const Window* x = w; x->parent != nullptr && !region.empty(); x = x->parent) {
    const Point o = clientOrigin(x->parent);
    for (const Window* sibling : x->parent->children) {
      if (sibling == x) break;  // the rest lie below
      if (sibling->style & WS_VISIBLE) subtractFromRegion(&region, offsetRect(sibling->rect, o));
    }
  }
  return region;
}

}  // namespace

Region visibleRegion(const Window* w) { return visibleArea(w, true, false); }
Region shownArea(const Window* w) { return visibleArea(w, false, true); }

Region frameArea(const Window* w) {
  if ((w->style & (WS_BORDER | WS_VSCROLL)) == 0) return {};
  Region region = visibleArea(w, false, true);
  subtractFromRegion(&region, screenRect(w));
  return region;
}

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
    if (!part.empty()) w->eraseWanted = true;
    bool frame = !intersectRegions(frameArea(w), area).empty();
    if (frame) w->frameInvalid = true;
    if ((!part.empty() || frame) && w->owner != nullptr) w->owner->wake.notify_all();
  }
}

WNDPROC procOf(HWND hwnd) {
  std::lock_guard<std::mutex> held(windowSystem().lock);
  Window* w = liveWindow(hwnd);
  return w != nullptr ? w->proc : nullptr;
}

}  // namespace vylo::wsys
