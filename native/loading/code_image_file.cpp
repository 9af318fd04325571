/*
 * Turns a closed page group writer into the bytes of a saved code image and takes such bytes apart
 * again. Writing runs front to back with the header's space left blank, because the header holds
 * the trailer's offset, known only after deflating; the seal comes last since it covers the rest.
 * Reading goes from header to seal to class hash, and only then uses the counts, the tables and
 * the deflated pages. Nothing is kept between calls: results go to the caller's buffers.
 */
#include "native/loading/code_image_file.h"

#include <algorithm>
#include <cstring>

#include "native/security/hmac_sha1.h"
#include "native/file/vylo_zip.h"
#include "vm/host_text.h"

namespace vylo::code_image_file {

namespace {

constexpr int32_t kLevel = 3;
// An inflated body holds P pages of at most 8192 bytes with their length
// words, and per group of at least one page two words and a relocation block.
constexpr size_t kMaxBodyPerPage = 8192 + 4 + 8 + (64u << 10);

void putWord(std::vector<uint8_t>& out, uint32_t w) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(w >> shift));
}

// Reads back what putWord wrote: bytes 00 00 01 02 give 258. It checks no bounds, so callers make
// sure four bytes are there.
uint32_t wordAt(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Appends to out, so the header space already in it stays in front.
bool deflateInto(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
  z_stream stream;
  if (Vylo_deflateInit(&stream, kLevel) != 0) return false;
  uint8_t buffer[4096];
  size_t at = 0;
  int32_t status = 0;
  while (status == 0) {
    int32_t consumed = 0, produced = 0;
    int32_t chunk = static_cast<int32_t>(std::min<size_t>(in.size() - at, 1 << 16));
    // Worked out anew each round, as a call may consume less than its chunk. With 100000 bytes the
    // first chunk is 65536 without finish; once that is consumed, the remaining 34464 go with
    // Z_FINISH. Empty input finishes at once.
    int32_t flush = at + static_cast<size_t>(chunk) == in.size() ? Z_FINISH : Z_NO_FLUSH;
    status = Vylo_deflate(&stream, in.data() + at, chunk, buffer, sizeof buffer, flush, &consumed, &produced);
    at += static_cast<size_t>(consumed);
    out.insert(out.end(), buffer, buffer + produced);
  }
  Vylo_deflateEnd(&stream);
  return status == 1 && at == in.size();
}

bool damaged(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

image_header::Check refuse(std::string* error, const std::string& why) {
  *error = why;
  return image_header::Check::Damaged;
}

// Appends to out and counts what it already holds against limit, so the caller empties it first.
bool inflateBody(const uint8_t* in, size_t length, size_t limit, std::vector<uint8_t>* out, std::string* error) {
  z_stream stream;
  if (Vylo_inflateInit(&stream, 0) != 0) return damaged(error, "inflate failed");
  uint8_t buffer[8192];
  size_t at = 0;
  int32_t status = 0;
  bool ok = true;
  while (status == 0) {
    int32_t consumed = 0, produced = 0;
    int32_t chunk = static_cast<int32_t>(std::min<size_t>(length - at, 1 << 16));
    status = Vylo_inflate(&stream, in + at, chunk, buffer, sizeof buffer, &consumed, &produced);
    at += static_cast<size_t>(consumed);
    // Tested before the insert, so out never grows past limit however far the stream would expand.
    if (out->size() + static_cast<size_t>(produced) > limit) {
      ok = damaged(error, "page groups longer than their pages");
      break;
    }
    out->insert(out->end(), buffer, buffer + produced);
    // A truncated stream makes no progress once its input is used up; without this the loop would
    // not end.
    if (status == 0 && consumed == 0 && produced == 0) {
      ok = damaged(error, "page groups end early");
      break;
    }
  }
  Vylo_inflateEnd(&stream);
  if (!ok) return false;
  if (status != 1) return damaged(error, "inflate failed");
  if (at != length) return damaged(error, "bytes after the page groups");
  return true;
}

}  // namespace

bool write(const PageGroupWriter& closed, image_header::BuildWords build, uint32_t expected,
           const std::vector<uint8_t>& tables, const Binding& binding, std::vector<uint8_t>* file,
           std::string* error) {
  file->assign(image_header::kSize, 0);
  if (!deflateInto(closed.body(), *file)) {
    *error = "deflate failed";
    return false;
  }
  uint32_t trailer = static_cast<uint32_t>(file->size());
  putWord(*file, closed.pagesWritten());
  uint32_t ids = closed.idCount();
  putWord(*file, ids);
  for (uint32_t id = 1; id <= ids; id++) putWord(*file, closed.addressOfId(id));
  file->insert(file->end(), tables.begin(), tables.end());
  file->insert(file->end(), binding.classHash.begin(), binding.classHash.end());
  uint32_t crc = Vylo_crc32(0, file->data() + image_header::kSize,
                            static_cast<uint32_t>(file->size() - image_header::kSize));
  putWord(*file, crc);
  // Must come before the seal, which covers the header too. The CRC starts behind the header and
  // is not affected.
  image_header::write(file->data(), build, expected, trailer);
  uint8_t seal[kSealSize];
  security::hmacSha1(binding.key.data(), binding.key.size(), file->data(), file->size(), seal);
  file->insert(file->end(), seal, seal + kSealSize);
  return true;
}

image_header::Check read(const uint8_t* file, size_t length, image_header::BuildWords running, uint32_t expected,
                         const Binding& binding, Contents* contents, std::string* error) {
  using image_header::Check;
  uint32_t trailer = 0;
  Check header = image_header::read(file, length, running, expected, &trailer);
  if (header != Check::Ok) {
    *error = header == Check::Damaged ? "no whole header or trailer" : "refused by its header";
    return header;
  }
  // The trailer ends in the class hash, the CRC word and the seal, after at
  // least its two counts.
  if (length - trailer < 8 + kClassHashSize + 4 + kSealSize) return refuse(error, "trailer too short");
  // Found from the file's end, since the parts before vary in length: in 1000 bytes the seal
  // starts at 980, the CRC word at 976 and the class hash at 956.
  const uint8_t* seal = file + length - kSealSize;
  const uint8_t* end = seal - 4;
  const uint8_t* classHash = end - kClassHashSize;
  uint8_t made[kSealSize];
  security::hmacSha1(binding.key.data(), binding.key.size(), file, length - kSealSize, made);
  if (!security::sameMac(made, seal, kSealSize)) {
    // Computed only when the seal differs, to choose between Damaged and Unsealed.
    uint32_t crc = Vylo_crc32(0, file + image_header::kSize, static_cast<uint32_t>(end - file) - image_header::kSize);
    if (crc != wordAt(end)) return refuse(error, "checksum differs");
    *error = "not sealed by this runtime";
    return Check::Unsealed;
  }
  if (std::memcmp(classHash, binding.classHash.data(), kClassHashSize) != 0) {
    *error = "compiled from other classes";
    return Check::OtherClasses;
  }
  // From here end bounds just the counts, the id addresses and the tables.
  end = classHash;
  const uint8_t* t = file + trailer;
  if (end - t < 8) return refuse(error, "trailer too short");
  contents->pageCount = wordAt(t);
  uint32_t ids = wordAt(t + 4);
  t += 8;
  if (contents->pageCount == 0 || contents->pageCount > kMaxPages) {
    return refuse(error, "page count " + std::to_string(contents->pageCount));
  }
  // Dividing the space avoids a wrap: 0x40000001 ids times 4 would be 4 in 32 bits and pass.
  if (ids > static_cast<uint32_t>(end - t) / 4) return refuse(error, "id table beyond the file");
  contents->idAddresses.assign(1, 0);
  for (uint32_t i = 0; i < ids; i++, t += 4) contents->idAddresses.push_back(wordAt(t));
  // The tables have no length word; they are whatever lies between the last id address and the
  // class hash.
  contents->tables.assign(t, end);
  contents->body.clear();
  if (!inflateBody(file + image_header::kSize, trailer - image_header::kSize,
                   contents->pageCount * kMaxBodyPerPage, &contents->body, error)) {
    return Check::Damaged;
  }
  return Check::Ok;
}

}  // namespace vylo::code_image_file
