// Host text services for natives: UTF-16 to Latin-1 or UTF-8, ASCII to UTF-16, CRC-32.
#pragma once

#include <cstdint>

extern "C" {
// At most size - 1 characters and a zero; characters above 255 and zero
// characters become '?'. count + 1, or -1 when it did not fit (nothing is
// written for a size of 0 or less, and the result is then count + 1). A
// negative count, or one of INT32_MAX, is refused with -1 (an empty string
// when there is room).
int32_t Vylo_utf16ToLatin1(const uint16_t* chars, int32_t count, char* buffer, int32_t size);
// Stops at a zero byte; with no buffer only counts. Characters produced, or
// -1 when they did not fit in size bytes.
int32_t Vylo_asciiToUtf16(const char* bytes, int32_t count, uint16_t* buffer, int32_t size);
// Modified UTF-8 and a zero; with no buffer the size needed (zero
// included); -1 when it did not fit (what was written is terminated).
int32_t Vylo_utf16ToUtf8(const uint16_t* chars, int32_t count, char* buffer, int32_t size);
// The reflected CRC-32 (polynomial 0xEDB88320) continued over the bytes.
uint32_t Vylo_crc32(uint32_t crc, const uint8_t* bytes, uint32_t length);
}
