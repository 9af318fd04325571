// The identity of this build of the executable, for saved code images: they
// hold absolute addresses of one build, so the loader compares the writer's
// build words with its own. The first word is a hash of the executable's
// GNU build id (the linker's note); the ROM's constant stands in when the
// executable carries none.
#pragma once

#include <cstdint>

namespace vylo {

uint32_t buildIdentityWord();

}  // namespace vylo
