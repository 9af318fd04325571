// CodeImageFile: the bytes of a saved code image. A 28-byte header (seven
// big-endian words, code_image_header.h), the page groups as one raw deflate
// stream, then the trailer: the page count P, the highest id N, the virtual
// address bound to each id 1..N, the image writer's tables, the class hash,
// a word holding the CRC-32 of every byte from offset 28 up to it, and the
// seal closing the file.
//
// The class hash (20 bytes) names the exact class entries the image was
// compiled from (SuiteClassHash on the Java side); a reader is given the hash
// of the suite's own classes and refuses an image made from others. The seal
// (20 bytes) is HMAC-SHA1, under the runtime's image key, of every byte
// before it, the header included: the key lies outside the files MIDlets
// reach, so whoever can change an image cannot make its seal again, as
// anyone can make a CRC. The CRC only tells damage from a foreign seal.
// Everything is checked before anything is inflated.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/codestore/code_image_header.h"
#include "compiler/codestore/page_group_writer.h"

namespace vylo::code_image_file {

constexpr uint32_t kMaxPages = 512;  // what one page cache may hold
constexpr size_t kClassHashSize = 20;
constexpr size_t kKeySize = 20;
constexpr size_t kSealSize = 20;

// What binds an image: the hash of the classes it is made from (or, to a
// reader, of the suite's classes) and the key that seals it.
struct Binding {
  std::array<uint8_t, kClassHashSize> classHash{};
  std::array<uint8_t, kKeySize> key{};
};

// The image of a closed writer; false with *error set when deflate failed.
bool write(const PageGroupWriter& closed, image_header::BuildWords build, uint32_t expected,
           const std::vector<uint8_t>& tables, const Binding& binding, std::vector<uint8_t>* file,
           std::string* error);

struct Contents {
  uint32_t pageCount = 0;
  std::vector<uint32_t> idAddresses{0};  // virtual, index 0 unused
  std::vector<uint8_t> tables;           // the image writer's part of the trailer
  std::vector<uint8_t> body;             // the page groups, inflated
};

// Checks and unpacks a whole image. Ok, a refusal of the header (codes 1-3),
// Unsealed (a seal that is not this key's over these bytes), OtherClasses (a
// class hash not the binding's), or Damaged with *error saying what: a CRC
// that differs, counts beyond the file, a deflate stream that is broken, too
// long or ends early.
image_header::Check read(const uint8_t* file, size_t length, image_header::BuildWords running, uint32_t expected,
                         const Binding& binding, Contents* contents, std::string* error);

}  // namespace vylo::code_image_file
