#include "platform/wsys/x11_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vylo::wsys {

namespace {

constexpr uint32_t kRequestCap = 256 * 1024;  // bytes per PutImage, well under any server's limit
constexpr char kTitle[] = "Vylo";

xcb_atom_t intern(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

xcb_intern_atom_cookie_t ask(xcb_connection_t* c, const char* name) {
  return xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
}

// The root visual's pixel format when it is TrueColor; false otherwise.
bool rootFormat(const xcb_setup_t* setup, const xcb_screen_t* screen, X11PixelFormat* format) {
  bool found = false;
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem != 0 && !found; xcb_depth_next(&d)) {
    if (d.data->depth != screen->root_depth) continue;
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem != 0; xcb_visualtype_next(&v)) {
      if (v.data->visual_id != screen->root_visual) continue;
      if (v.data->_class != XCB_VISUAL_CLASS_TRUE_COLOR) return false;
      format->redMask = v.data->red_mask;
      format->greenMask = v.data->green_mask;
      format->blueMask = v.data->blue_mask;
      found = true;
      break;
    }
  }
  if (!found) return false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem != 0; xcb_format_next(&f)) {
    if (f.data->depth != screen->root_depth) continue;
    int32_t bpp = f.data->bits_per_pixel;
    if (bpp != 16 && bpp != 24 && bpp != 32) return false;
    format->bitsPerPixel = bpp;
    format->scanlinePad = f.data->scanline_pad;
    format->msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<X11Window> X11Window::open(const char* display, int32_t scale, int32_t width, int32_t height,
                                           std::string* error) {
  if (display == nullptr) display = std::getenv("DISPLAY");
  const std::string name = display != nullptr ? display : "";
  xcb_connection_t* c = xcb_connect(display, nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    *error = "cannot open X display '" + name + "'";
    return nullptr;
  }
  const xcb_setup_t* setup = xcb_get_setup(c);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;  // the first screen
  X11PixelFormat format;
  if (!rootFormat(setup, screen, &format)) {
    xcb_disconnect(c);
    *error = "X display '" + name + "' has no 16, 24 or 32-bit TrueColor visual";
    return nullptr;
  }
  std::unique_ptr<X11Window> w(new X11Window(c, scale, format));
  w->depth_ = screen->root_depth;

  xcb_intern_atom_cookie_t protocols = ask(c, "WM_PROTOCOLS");
  xcb_intern_atom_cookie_t deleteWindow = ask(c, "WM_DELETE_WINDOW");
  xcb_intern_atom_cookie_t state = ask(c, "_NET_WM_STATE");
  xcb_intern_atom_cookie_t hidden = ask(c, "_NET_WM_STATE_HIDDEN");
  w->atoms_.wmProtocols = intern(c, protocols);
  w->atoms_.wmDeleteWindow = intern(c, deleteWindow);
  w->netWmState_ = intern(c, state);
  w->netWmStateHidden_ = intern(c, hidden);

  w->window_ = xcb_generate_id(c);
  // No background: every exposed part is drawn from the framebuffer.
  const uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
                          XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_BUTTON_1_MOTION | XCB_EVENT_MASK_EXPOSURE |
                          XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, events};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, w->window_, screen->root, 0, 0, static_cast<uint16_t>(width * scale),
                    static_cast<uint16_t>(height * scale), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w->window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      sizeof kTitle - 1, kTitle);
  static const char kClass[] = "vylo\0Vylo";
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w->window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof kClass,
                      kClass);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w->window_, w->atoms_.wmProtocols, XCB_ATOM_ATOM, 32, 1,
                      &w->atoms_.wmDeleteWindow);
  w->setSizeHints(width, height);
  w->gc_ = xcb_generate_id(c);
  xcb_create_gc(c, w->gc_, w->window_, 0, nullptr);
  xcb_map_window(c, w->window_);
  w->maxRequestBytes_ = std::min(xcb_get_maximum_request_length(c) * 4u, kRequestCap);
  xcb_flush(c);
  return w;
}

X11Window::X11Window(xcb_connection_t* connection, int32_t scale, const X11PixelFormat& format)
    : connection_(connection), scale_(scale), converter_(format) {}

X11Window::~X11Window() {
  if (gc_ != 0) xcb_free_gc(connection_, gc_);
  if (window_ != 0) xcb_destroy_window(connection_, window_);
  xcb_flush(connection_);
  xcb_disconnect(connection_);
}

// The window keeps its size: min and max are both the screen's.
void X11Window::setSizeHints(int32_t width, int32_t height) {
  uint32_t hints[18] = {};
  hints[0] = 16 | 32;  // PMinSize | PMaxSize
  hints[5] = hints[7] = static_cast<uint32_t>(width * scale_);
  hints[6] = hints[8] = static_cast<uint32_t>(height * scale_);
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
}

void X11Window::resize(int32_t width, int32_t height) {
  setSizeHints(width, height);
  const uint32_t sides[] = {static_cast<uint32_t>(width * scale_), static_cast<uint32_t>(height * scale_)};
  xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, sides);
}

void X11Window::show(const uint16_t* src, const Rect& r) {
  if (r.empty()) return;
  converter_.convertScaled(src, r.width(), r.width(), r.height(), scale_, &image_);
  const int32_t width = r.width() * scale_;
  const int32_t height = r.height() * scale_;
  const int32_t stride = converter_.format().stride(width);
  const int32_t piece = x11RowsPerRequest(maxRequestBytes_, stride);
  for (int32_t y = 0; y < height; y += piece) {
    int32_t rows = std::min(piece, height - y);
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<uint16_t>(width),
                  static_cast<uint16_t>(rows), static_cast<int16_t>(r.left * scale_),
                  static_cast<int16_t>(r.top * scale_ + y), 0, depth_, static_cast<uint32_t>(stride * rows),
                  image_.data() + static_cast<size_t>(stride) * static_cast<size_t>(y));
  }
  xcb_flush(connection_);
}

Rect X11Window::exposed(const xcb_expose_event_t* e) const {
  return Rect{e->x / scale_, e->y / scale_, (e->x + e->width + scale_ - 1) / scale_,
              (e->y + e->height + scale_ - 1) / scale_};
}

bool X11Window::hidden() {
  xcb_get_property_cookie_t cookie =
      xcb_get_property(connection_, 0, window_, netWmState_, XCB_ATOM_ATOM, 0, 64);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
  if (reply == nullptr) return false;
  bool found = false;
  if (reply->format == 32) {
    auto atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    int32_t count = xcb_get_property_value_length(reply) / 4;
    for (int32_t i = 0; i < count; i++) found = found || atoms[i] == netWmStateHidden_;
  }
  std::free(reply);
  return found;
}

void X11Window::setTitleSuffix(const std::string& suffix) {
  const std::string title = std::string(kTitle) + suffix;
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(title.size()), title.data());
  xcb_flush(connection_);
}

}  // namespace vylo::wsys
