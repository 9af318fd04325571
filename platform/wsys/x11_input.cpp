#include "platform/wsys/x11_input.h"

#include <algorithm>

namespace vylo::wsys {

namespace {

uint8_t kind(const xcb_generic_event_t* e) { return e->response_type & 0x7F; }  // without the sent-event bit

}  // namespace

bool x11IsAutoRepeatPair(const xcb_generic_event_t* release, const xcb_generic_event_t* next) {
  if (release == nullptr || next == nullptr) return false;
  if (kind(release) != XCB_KEY_RELEASE || kind(next) != XCB_KEY_PRESS) return false;
  auto r = reinterpret_cast<const xcb_key_release_event_t*>(release);
  auto p = reinterpret_cast<const xcb_key_press_event_t*>(next);
  return r->detail == p->detail && r->time == p->time;
}

void X11Input::translate(const std::vector<xcb_generic_event_t*>& events, InputSink* sink) {
  for (size_t i = 0; i < events.size(); i++) {
    const xcb_generic_event_t* e = events[i];
    switch (kind(e)) {
      case XCB_KEY_PRESS: {
        auto k = reinterpret_cast<const xcb_key_press_event_t*>(e);
        key(k, true, pressed_[k->detail] != 0, sink);
        break;
      }
      case XCB_KEY_RELEASE: {
        auto k = reinterpret_cast<const xcb_key_release_event_t*>(e);
        if (i + 1 < events.size() && x11IsAutoRepeatPair(e, events[i + 1])) {
          key(k, true, true, sink);
          i++;
        } else {
          key(k, false, false, sink);
        }
        break;
      }
      case XCB_BUTTON_PRESS: {
        auto b = reinterpret_cast<const xcb_button_press_event_t*>(e);
        if (b->detail == 1 && !penDown_) {
          penDown_ = true;
          pen(PenAction::kDown, b->event_x, b->event_y, sink);
        }
        break;
      }
      case XCB_MOTION_NOTIFY: {
        auto m = reinterpret_cast<const xcb_motion_notify_event_t*>(e);
        if (penDown_) pen(PenAction::kMove, m->event_x, m->event_y, sink);
        break;
      }
      case XCB_BUTTON_RELEASE: {
        auto b = reinterpret_cast<const xcb_button_release_event_t*>(e);
        if (b->detail == 1 && penDown_) {
          penDown_ = false;
          pen(PenAction::kUp, b->event_x, b->event_y, sink);
        }
        break;
      }
      case XCB_CLIENT_MESSAGE: {
        auto c = reinterpret_cast<const xcb_client_message_event_t*>(e);
        if (c->format == 32 && c->type == atoms_.wmProtocols && c->data.data32[0] == atoms_.wmDeleteWindow &&
            sink != nullptr) {
          sink->close();
        }
        break;
      }
      case XCB_UNMAP_NOTIFY:
        mapped_ = false;
        updateActive(sink);
        break;
      case XCB_MAP_NOTIFY:
        mapped_ = true;
        updateActive(sink);
        break;
      default:
        break;
    }
  }
}

void X11Input::setHidden(bool hidden, InputSink* sink) {
  hidden_ = hidden;
  updateActive(sink);
}

// pressed_ remembers what a keycode went down as, so its release (or repeat)
// reports the same key even when Shift changed in between.
void X11Input::key(const xcb_key_press_event_t* e, bool down, bool repeat, InputSink* sink) {
  int32_t& held = pressed_[e->detail];
  if (down && !repeat) {
    uint32_t keysym = keymap_.keysym(e->detail, e->state);
    int32_t virtualKey = x11VirtualKey(keysym);
    held = virtualKey != 0 ? virtualKey : -static_cast<int32_t>(x11Character(keysym));
  }
  int32_t meaning = held;
  if (!down) held = 0;
  if (meaning == 0 || sink == nullptr) return;
  if (meaning > 0) {
    sink->key(meaning, down);
  } else if (down) {
    sink->character(static_cast<uint16_t>(-meaning));
  }
}

void X11Input::pen(PenAction action, int32_t windowX, int32_t windowY, InputSink* sink) {
  Point p{std::clamp(windowX / scale_, 0, std::max(width_ - 1, 0)),
          std::clamp(windowY / scale_, 0, std::max(height_ - 1, 0))};
  if (action == PenAction::kMove && p.x == lastPen_.x && p.y == lastPen_.y) return;
  lastPen_ = p;
  if (sink != nullptr) sink->pen(action, p.x, p.y);
}

void X11Input::updateActive(InputSink* sink) {
  bool active = mapped_ && !hidden_;
  if (active == reportedActive_) return;
  reportedActive_ = active;
  if (sink != nullptr) sink->activate(active);
}

}  // namespace vylo::wsys
