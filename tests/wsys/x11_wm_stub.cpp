// Does to a window what a window manager would, for tests on an X server
// without one: "close" sends WM_DELETE_WINDOW, "hide" and "show" set and
// clear _NET_WM_STATE_HIDDEN.
// Usage: x11-wm-stub close|hide|show WINDOW (on $DISPLAY)
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  xcb_atom_t a = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: x11-wm-stub close|hide|show WINDOW\n");
    return 2;
  }
  xcb_window_t window = static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0));
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "x11-wm-stub: cannot open the display\n");
    return 1;
  }
  if (std::strcmp(argv[1], "close") == 0) {
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(c, "WM_PROTOCOLS");
    message.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  } else if (std::strcmp(argv[1], "hide") == 0 || std::strcmp(argv[1], "show") == 0) {
    xcb_atom_t state = atom(c, "_NET_WM_STATE");
    xcb_atom_t hidden = atom(c, "_NET_WM_STATE_HIDDEN");
    uint32_t count = argv[1][0] == 'h' ? 1 : 0;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32, count, &hidden);
  } else {
    std::fprintf(stderr, "x11-wm-stub: no action %s\n", argv[1]);
    return 2;
  }
  // A round trip: the server has done the above before this returns.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_disconnect(c);
  return 0;
}
