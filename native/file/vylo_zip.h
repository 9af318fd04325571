// The zlib glue: raw deflate for the ZIP streams and the saved code image,
// and streams with the zlib header for the PNG decoder. Every stream gets
// its memory from the hooks below (zeroed C memory), never from the heap.
// Lengths are trusted: callers check their array ranges first.
#pragma once

#include <cstdint>

#include <zlib.h>

extern "C" {
// Clears the stream's pointers and installs the hooks; withHeader 1 expects
// the zlib header and checksum, otherwise raw inflate over a 32 KB window.
// 0, or -1 when zlib refused.
int32_t Vylo_inflateInit(z_stream* stream, int32_t withHeader);
// Inflates while zlib makes progress and both input and output space
// remain. 1 at the stream's end, 0 when it stopped for lack of input or
// output space, -1 on corrupt data or a broken stream. consumed and
// produced get the bytes taken and given.
int32_t Vylo_inflate(z_stream* stream, const uint8_t* input, int32_t inputLength, uint8_t* output,
                     int32_t outputLength, int32_t* consumed, int32_t* produced);
int32_t Vylo_inflateEnd(z_stream* stream);

// Raw deflate at the level: a 16 KB window (bits -14) and memory level 7.
int32_t Vylo_deflateInit(z_stream* stream, int32_t level);
// One deflate call with the flush mode (Z_NO_FLUSH .. Z_FINISH): 1 at the
// stream's end, 0 for progress, -1 for anything else, a repeated flush
// without new input included.
int32_t Vylo_deflate(z_stream* stream, const uint8_t* input, int32_t inputLength, uint8_t* output,
                     int32_t outputLength, int32_t flushMode, int32_t* consumed, int32_t* produced);
// -1 for a null stream or one never initialised.
int32_t Vylo_deflateEnd(z_stream* stream);

void* Vylo_inflateAlloc(void* opaque, uInt items, uInt size);
void Vylo_inflateFree(void* opaque, void* address);
void* Vylo_deflateAlloc(void* opaque, uInt items, uInt size);
void Vylo_deflateFree(void* opaque, void* address);
}
