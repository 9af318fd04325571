// Platform requests of the application manager. Only request 10, a URL to
// open, does anything here: "tel:", "http:" and "https:" go to the main
// window, which places the call or asks before starting the browser.
#include "native/ams/ams_platform_request.h"

#include "native/ui/main_window.h"
#include "platform/wsys/message.h"

using namespace vylo;

namespace {

constexpr int32_t kOpenUrl = 10;
constexpr int32_t kPassedOn = 9;  // handed over; the MIDlet need not exit

// ASCII letters of the prefix match either case: "TEL:" is a phone number too.
bool startsWithIgnoringCase(const StringObject* s, const char* prefix) {
  const uint16_t* chars = stringChars(s);
  for (int32_t i = 0; prefix[i] != 0; i++) {
    if (i >= s->count) return false;
    uint16_t c = chars[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<uint16_t>(c - 'A' + 'a');
    if (c != static_cast<uint8_t>(prefix[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int32_t OPL_os_platformRequest(int32_t code, int32_t subCode, ObjectHeader* argument) {
  (void)subCode;
  if (code != kOpenUrl || argument == nullptr) return 0;
  const auto* url = reinterpret_cast<const StringObject*>(argument);
  if (!startsWithIgnoringCase(url, "tel:") && !startsWithIgnoringCase(url, "http:") &&
      !startsWithIgnoringCase(url, "https:")) {
    return 0;
  }
  wsys::HWND main = ui::uiWindowState().mainWindow;
  if (main == nullptr) return 0;
  // Sent, not posted: the window copies the String and replies before it
  // asks anything, and the VM thread, blocked meanwhile, moves no object.
  wsys::SendMessage(main, ui::kMsgPlatformRequest, static_cast<wsys::WPARAM>(reinterpret_cast<uintptr_t>(url)), 0);
  return kPassedOn;
}
