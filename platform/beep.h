// The handset's message beep as a platform device: there is no speaker to
// drive, so it records the beeps it was asked for, for tests to read back.
#pragma once

#include <cstdint>
#include <vector>

namespace vylo::platform {

constexpr uint32_t MB_SIMPLE_BEEP = 0xFFFFFFFF;  // the plain beep, no sound of a kind

// Plays the message beep of a kind (0, 0x10, 0x20, 0x30, 0x40 or the simple beep).
void MessageBeep(uint32_t kind);
// Every beep since the last clear, oldest first.
std::vector<uint32_t> beepHistory();
void clearBeepHistory();

}  // namespace vylo::platform
