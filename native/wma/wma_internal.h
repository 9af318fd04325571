// The pieces of the messaging core below its interface (native/wma/wma.h):
// the GSM 7-bit alphabet, the split of a send into segments, the user data
// header, and the store the core reads and writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sms_store.h"

namespace vylo::wma {

constexpr uint8_t kGsmEscape = 0x1B;

// Septets of one UTF-16 unit: 1, 2 (escape + code) or 0 when the default
// alphabet and its extension table have no code for it.
int32_t gsmSeptetsOf(uint16_t unit);
// Appends the unit's septets (gsmSeptetsOf(unit) must be > 0).
void appendGsmSeptets(uint16_t unit, std::vector<uint8_t>* septets);
// Septets (one per byte) to UTF-16; an escape before an unknown code reads
// as the code's default character, a trailing escape as a space.
std::vector<uint16_t> decodeGsmSeptets(const uint8_t* septets, int32_t count);

// A segment of a text send: its UTF-16 units [start, start + length).
struct TextRange {
  int32_t start;
  int32_t length;
};
// GSM text split by septets, at most perSegment each and never between an
// escape and its character; other codings by units.
std::vector<TextRange> splitText(const uint16_t* text, int32_t length, int32_t encoding, int32_t perSegment);

// The header of a segment: the 16-bit port element when destinationPort >= 0
// with sourcePort as given (the caller maps "none"), then the 8-bit
// concatenation element when total > 1.
std::vector<uint8_t> buildUserDataHeader(int32_t destinationPort, int32_t sourcePort, int32_t reference,
                                         int32_t total, int32_t sequence);

// The store under the current home, opened on first use after a reset;
// null when there is no home or it cannot be made.
const platform::SmsStore* messageStore();
void forgetMessageStore();

std::string utf16ToUtf8(const uint16_t* units, int32_t length);

}  // namespace vylo::wma
