// The form window's upcall channel as its users see it: opened by each
// look-and-feel, closed when a Display refuses or drops one. Until the form
// window lands it only counts its users; the ring comes with the window.
#include <cstdint>

namespace {

int32_t upcallChannelUsers = 0;  // VM thread only

}  // namespace

extern "C" {

void OPL_form_openUpcallChannel() { upcallChannelUsers += 1; }

void OPL_form_closeUpcallChannel() {
  if (upcallChannelUsers > 0) upcallChannelUsers -= 1;
}

int32_t OPL_form_upcallChannelUsers() { return upcallChannelUsers; }

}  // extern "C"
