// Secrets the runtime keeps for itself in its home, beside "files" and never
// below it: MIDlets reach only "files". A secret is made at first need from
// the operating system's random source and kept in a file of mode 0600; a
// file that is not exactly that (another length, open to others, not a
// plain file of ours) is replaced by a new secret. Never printed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vylo::platform {

// Fills out with the secret kept in <home>/name, making it when missing;
// false when there is no home or no random source.
bool homeSecret(const char* name, uint8_t* out, size_t length);

}  // namespace vylo::platform
