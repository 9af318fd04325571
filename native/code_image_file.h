// CodeImageFile: the bytes of a saved code image. A 28-byte header (seven
// big-endian words, code_image_header.h), the page groups as one raw deflate
// stream, then the trailer: the page count P, the highest id N, the virtual
// address bound to each id 1..N, the image writer's tables, and an end word
// holding the CRC-32 of every byte from offset 28 up to the end word. Raw
// deflate carries no checksum of its own, so a reader checks the end word
// before it inflates anything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/codestore/code_image_header.h"
#include "compiler/codestore/page_group_writer.h"

namespace vylo::code_image_file {

constexpr uint32_t kMaxPages = 512;  // what one page cache may hold

// The image of a closed writer; false with *error set when deflate failed.
bool write(const PageGroupWriter& closed, image_header::BuildWords build, uint32_t expected,
           const std::vector<uint8_t>& tables, std::vector<uint8_t>* file, std::string* error);

struct Contents {
  uint32_t pageCount = 0;
  std::vector<uint32_t> idAddresses{0};  // virtual, index 0 unused
  std::vector<uint8_t> tables;           // the image writer's part of the trailer
  std::vector<uint8_t> body;             // the page groups, inflated
};

// Checks and unpacks a whole image. Ok, a refusal of the header (codes 1-3),
// or Damaged with *error saying what: a CRC that differs, counts beyond the
// file, a deflate stream that is broken, too long or ends early.
image_header::Check read(const uint8_t* file, size_t length, image_header::BuildWords running, uint32_t expected,
                         Contents* contents, std::string* error);

}  // namespace vylo::code_image_file
