// JPEG through libjpeg: C-style glue, because a library error jumps back
// here with longjmp, past any C++ destructor. The header is read twice: the
// surface is made while no library state is open, so an OutOfMemoryError
// from the builder leaves nothing of the library behind.
#include <csetjmp>
#include <cstdio>
#include <cstring>

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

#include "native/graphics/image_decoders.h"
#include "native/graphics/image_fields.h"
#include "vm/native_call_state.h"
#include "vm/upcalls.h"

namespace vylo::graphics {

namespace {

constexpr int32_t kIllegalArgument = 17;
constexpr int32_t kOutOfMemory = 18;
constexpr int32_t kSourceBuffer = 4096;

// The library's messages, warnings about damaged data included, stay here
// with the decoder (its failure is the exception): nothing goes to stderr.
struct ErrorManager {
  jpeg_error_mgr pub;
  jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

struct MemorySource {
  jpeg_source_mgr pub;
  const uint8_t* data;
  int32_t length;
  int32_t pos;
  JOCTET* buffer;
};

void keepMessage(j_common_ptr cinfo) {
  (*cinfo->err->format_message)(cinfo, reinterpret_cast<ErrorManager*>(cinfo->err)->message);
}

void errorExit(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->back, 1);
}

void useErrorManager(jpeg_decompress_struct* cinfo, ErrorManager* err) {
  cinfo->err = jpeg_std_error(&err->pub);
  err->pub.error_exit = errorExit;
  err->pub.output_message = keepMessage;
  err->message[0] = '\0';
}

void initSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
  const int32_t rest = src->length - src->pos;
  if (rest <= 0) {
    if (src->pos == 0) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    // Cut short: the library finishes the image from what it has.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = 2;
    return TRUE;
  }
  const int32_t n = rest < kSourceBuffer ? rest : kSourceBuffer;
  std::memcpy(src->buffer, src->data + src->pos, static_cast<size_t>(n));
  src->pos += n;
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = static_cast<size_t>(n);
  return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count) {
  jpeg_source_mgr* src = cinfo->src;
  if (count <= 0) return;
  while (count > static_cast<long>(src->bytes_in_buffer)) {
    count -= static_cast<long>(src->bytes_in_buffer);
    fillInputBuffer(cinfo);
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr) {}

void useMemory(j_decompress_ptr cinfo, const uint8_t* data, int32_t length) {
  auto* src = static_cast<MemorySource*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(MemorySource)));
  src->buffer = static_cast<JOCTET*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kSourceBuffer));
  src->data = data;
  src->length = length;
  src->pos = 0;
  src->pub.init_source = initSource;
  src->pub.fill_input_buffer = fillInputBuffer;
  src->pub.skip_input_data = skipInputData;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = termSource;
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
  cinfo->src = &src->pub;
}

// The image's size from its header; 0 on a library error.
int32_t readSize(const uint8_t* data, int32_t length, int32_t* width, int32_t* height) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  useErrorManager(&cinfo, &err);
  if (setjmp(err.back) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return 0;
  }
  jpeg_create_decompress(&cinfo);
  useMemory(&cinfo, data, length);
  jpeg_read_header(&cinfo, TRUE);
  *width = static_cast<int32_t>(cinfo.image_width);
  *height = static_cast<int32_t>(cinfo.image_height);
  jpeg_destroy_decompress(&cinfo);
  return 1;
}

// Decodes into the builder's surface as RGB rows; 0 on a library error.
int32_t readPixels(ImageBuilder* builder, const uint8_t* data, int32_t length) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  useErrorManager(&cinfo, &err);
  if (setjmp(err.back) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return 0;
  }
  jpeg_create_decompress(&cinfo);
  useMemory(&cinfo, data, length);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  JSAMPARRAY line = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                               cinfo.output_width * cinfo.output_components, 1);
  while (cinfo.output_scanline < cinfo.output_height) {
    jpeg_read_scanlines(&cinfo, line, 1);
    builder->ops.writeRow(builder, static_cast<int32_t>(cinfo.output_scanline) - 1, line[0], nullptr, kRowRgb);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return 1;
}

}  // namespace

int32_t jpegdecoder(ImageBuilder* builder, const uint8_t* data, int32_t length) {
  uint32_t* const entryTop = NativeCalls::top();
  int32_t width = 0, height = 0;
  if (readSize(data, length, &width, &height) == 0) Vylo_ThrowByKind(kIllegalArgument);
  builder->ops.allocArray(*builder->holder, builder->ops.recordSize(builder), kImageRecordField);
  if (builder->ops.allocSurface(builder, width, height, 0) == 0) Vylo_ThrowByKind(kOutOfMemory);
  const int32_t ok = readPixels(builder, data, length);
  NativeCalls::restoreTop(entryTop);
  if (ok == 0) Vylo_ThrowByKind(kIllegalArgument);
  builder->ops.finishAlpha(builder);
  return 1;
}

}  // namespace vylo::graphics
