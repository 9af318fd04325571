// Random bytes from the operating system, for seeding generators.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vylo::platform {

// Fills out with length bytes from getrandom, or /dev/urandom where that call
// is missing; false when neither gives them. The environment variable
// VYLO_RANDOM_SOURCE=none makes it fail, for tests.
bool osRandomBytes(uint8_t* out, size_t length);

}  // namespace vylo::platform
