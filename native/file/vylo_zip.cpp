/*
 * Wraps zlib's init, run and end calls so that its status codes shrink to 1, 0 or -1 and the byte
 * counts come back through out-parameters. The caller owns the z_stream: it initialises it once,
 * runs it with fresh buffers as often as needed, and ends it with the matching End call, which
 * releases zlib's state through the hooks. Between runs the stream holds no buffer pointers, so
 * the caller's arrays may move or go away.
 */
#include "native/file/vylo_zip.h"

#include <cstdlib>

// The natives allocate exactly this much per stream.
static_assert(sizeof(z_stream) == 56, "z_stream of the 32-bit ABI");

namespace {

// Negative window bits ask zlib for a raw stream without header or checksum, and the magnitude is
// the window's base-2 logarithm. The inflater's window must be at least as large as the
// deflater's, so -15 can read what -14 writes.
constexpr int kRawInflateWindowBits = -15;
constexpr int kRawDeflateWindowBits = -14;
constexpr int kDeflateMemoryLevel = 7;

// zlib reads the allocator fields during init, so they must be set before it. The null state lets
// Vylo_deflateEnd recognise a stream that has no zlib state.
void prepare(z_stream* stream, alloc_func alloc, free_func release) {
  stream->next_in = Z_NULL;
  stream->avail_in = 0;
  stream->next_out = Z_NULL;
  stream->avail_out = 0;
  stream->msg = Z_NULL;
  stream->state = Z_NULL;
  stream->zalloc = alloc;
  stream->zfree = release;
  stream->opaque = Z_NULL;
}

// The cast only satisfies zlib's pointer type, as zlib does not write to its input. Lengths become
// unsigned here, so callers must reject negative ones first.
void setBuffers(z_stream* stream, const uint8_t* input, int32_t inputLength, uint8_t* output, int32_t outputLength) {
  stream->next_in = const_cast<Bytef*>(input);
  stream->avail_in = static_cast<uInt>(inputLength);
  stream->next_out = output;
  stream->avail_out = static_cast<uInt>(outputLength);
}

}  // namespace

extern "C" {

// A null result makes zlib report a memory error, which the init calls turn into -1.
void* Vylo_inflateAlloc(void*, uInt items, uInt size) { return std::calloc(items, size); }
void Vylo_inflateFree(void*, void* address) { std::free(address); }
void* Vylo_deflateAlloc(void*, uInt items, uInt size) { return std::calloc(items, size); }
void Vylo_deflateFree(void*, void* address) { std::free(address); }

int32_t Vylo_inflateInit(z_stream* stream, int32_t withHeader) {
  if (stream == nullptr) return -1;
  prepare(stream, Vylo_inflateAlloc, Vylo_inflateFree);
  int status = withHeader == 1 ? inflateInit(stream) : inflateInit2(stream, kRawInflateWindowBits);
  return status == Z_OK ? 0 : -1;
}

int32_t Vylo_inflate(z_stream* stream, const uint8_t* input, int32_t inputLength, uint8_t* output,
                     int32_t outputLength, int32_t* consumed, int32_t* produced) {
  *consumed = 0;
  *produced = 0;
  // Both counts are already zero here, so they can be read after a failure too, but their pointers
  // must not be null.
  if (stream == nullptr || inputLength < 0 || outputLength < 0) return -1;
  setBuffers(stream, input, inputLength, output, outputLength);
  int status = Z_OK;
  // With 50 bytes of output space and more data waiting, the loop ends once avail_out is 0; the
  // result is 0, produced is 50, and the caller comes back with new space.
  do {
    status = inflate(stream, Z_NO_FLUSH);
  } while (status == Z_OK && stream->avail_in > 0 && stream->avail_out > 0);
  *consumed = inputLength - static_cast<int32_t>(stream->avail_in);
  *produced = outputLength - static_cast<int32_t>(stream->avail_out);
  // zlib keeps no pointer into the caller's arrays between calls.
  setBuffers(stream, nullptr, 0, nullptr, 0);
  if (status == Z_STREAM_END) return 1;
  // Z_BUF_ERROR only means that no progress was possible, and the stream stays usable.
  return status == Z_OK || status == Z_BUF_ERROR ? 0 : -1;
}

int32_t Vylo_inflateEnd(z_stream* stream) {
  if (stream == nullptr) return -1;
  return inflateEnd(stream) == Z_OK ? 0 : -1;
}

int32_t Vylo_deflateInit(z_stream* stream, int32_t level) {
  if (stream == nullptr) return -1;
  prepare(stream, Vylo_deflateAlloc, Vylo_deflateFree);
  int status = deflateInit2(stream, level, Z_DEFLATED, kRawDeflateWindowBits, kDeflateMemoryLevel, Z_DEFAULT_STRATEGY);
  return status == Z_OK ? 0 : -1;
}

int32_t Vylo_deflate(z_stream* stream, const uint8_t* input, int32_t inputLength, uint8_t* output,
                     int32_t outputLength, int32_t flushMode, int32_t* consumed, int32_t* produced) {
  *consumed = 0;
  *produced = 0;
  if (stream == nullptr || inputLength < 0 || outputLength < 0) return -1;
  setBuffers(stream, input, inputLength, output, outputLength);
  // Runs once, without a loop: to finish a stream the caller repeats Z_FINISH with new output
  // space until the result is 1.
  int status = deflate(stream, flushMode);
  *consumed = inputLength - static_cast<int32_t>(stream->avail_in);
  *produced = outputLength - static_cast<int32_t>(stream->avail_out);
  setBuffers(stream, nullptr, 0, nullptr, 0);
  if (status == Z_STREAM_END) return 1;
  return status == Z_OK ? 0 : -1;
}

int32_t Vylo_deflateEnd(z_stream* stream) {
  if (stream == nullptr || stream->state == Z_NULL) return -1;
  // zlib frees the state even when it reports that unfinished output was discarded, so -1 here
  // does not call for a second attempt.
  int status = deflateEnd(stream);
  return status == Z_OK ? 0 : -1;
}

}  // extern "C"
