// The application manager's event channel 111: one native event ring
// (1032 words, priority 0) that is open while a suite runs. Native threads
// post into it: the host's run level (code 5, one int) and an install URL a
// later start forwarded (code 2, descriptor URL and archive URL, one empty).
// Every post, the open and the close take the channel's lock; a closed ring
// is only freed by the host at the end of the VM run. A URL forwarded while
// the channel is closed waits in the host and is posted when it opens.
#pragma once

#include <cstdint>

#include "vm/event_ring.h"

namespace vylo::ams {

constexpr int32_t kChannel = 111;
constexpr int32_t kInstallRequest = 2;
constexpr int32_t kRunLevel = 5;

// Posts code 2 for the URL on the ring: "sa" when it ends in ".jad" (any
// case), else "as". False when the record did not fit.
bool postInstallUrl(NativeEventRing* ring, const char* url);

}  // namespace vylo::ams

extern "C" {
// Creates the ring unless it exists and posts the URL that waits in the
// host; 1 when the ring exists afterwards.
int32_t OPL_ams_openChannel();
// Detaches the ring: nothing is posted into it any more; 1. Its memory
// goes at the end of the VM run (OPL_ams_releaseChannel), and an open
// before then takes it back.
int32_t OPL_ams_closeChannel();
// The host at the end of a VM run, outside any Java call: closes the
// channel and frees its ring.
void OPL_ams_releaseChannel();
// The ring, or null while the channel is closed.
void* OPL_ams_getChannel();
// A later start's install URL (from the form window): posted while the
// channel is open, else kept in the host until it opens; 1 then. 0 when
// it was not taken: null or empty, or no room left on the channel.
int32_t OPL_ams_postInstallRequest(const char* url);
// The host's new run level, posted only while the channel is open.
void OPL_ams_postRunLevel(int32_t level);
}
