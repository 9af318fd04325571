// Handset services of the host on POSIX: browser, orientation, network, phone calls.
// Each is as small as its callers need: the browser is the command in
// $VYLO_BROWSER (run with the URL as its one argument, or none, no shell); the display
// orientation is a setting of this process (no display driver to rotate); the
// destination network is the binary registry value "DestNet"; phone calls fail
// (no telephony).
#pragma once

#include <cstdint>

extern "C" {
// 0 started, -1 failed (a failure with a URL is reported on stderr). A null
// url starts the browser without one.
int32_t wince_launchBrowser(const uint16_t* url);
int32_t wince_getOrientation();
void wince_setOrientation(int32_t degrees);
void wince_setToggleFlag(int32_t flag);
int32_t wince_getToggleFlag();
// 1 when a 16-byte value was read into guid, else 0.
int32_t wince_getDestinationNetwork(uint8_t* guid);
int32_t wince_makePhoneCall(const uint16_t* number);
void OPL_os_flushInstructionCache(void* address, int32_t length);
void Vylo_flushInstructionCache(void* address, int32_t length);
}

namespace vylo::host {

constexpr const char* kNetworkKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvale\\VYlo Trel\\Network\\";

}  // namespace vylo::host
