// The application manager's channel ring (1032 words, priority 0).
#pragma once

extern "C" {
void* OPL_ams_openChannel();
void OPL_ams_closeChannel();
// Null before the manager opened it.
void* OPL_ams_getChannel();
}
