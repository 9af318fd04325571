#include "compiler/codestore/image_class_records.h"

#include <algorithm>
#include <cstring>

namespace vylo::image_classes {

namespace {

constexpr uint32_t kPage = vspace::kPageSize;
constexpr uint32_t kRecordWords = 4;
constexpr uint32_t kMaxClasses = kPage / 4 - 1;  // one page of class array
constexpr uint32_t kMaxClassBytes = 1u << 24;

bool refuse(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

// Stores bytes from `at` on, four to a word in the machine's byte order.
void storeBytes(CodeImageStore& store, uint32_t at, const uint8_t* bytes, uint32_t length) {
  for (uint32_t i = 0; i < length; i += 4) {
    uint32_t word = 0;
    for (uint32_t k = 0; k < 4 && i + k < length; k++) word |= static_cast<uint32_t>(bytes[i + k]) << (8 * k);
    store.storeInt(at + i, word);
  }
}

uint32_t padded(uint32_t length) { return length == 0 ? 4 : (length + 3) & ~3u; }

// The real address of `length` bytes at virtual `at`, or null when they do
// not lie inside one of the image's pages.
const uint8_t* span(const PageGroupReader& pages, uint32_t pageCount, uint32_t at, uint32_t length) {
  uint32_t end = vspace::kPageBase + pageCount * kPage;
  if (at < vspace::kPageBase || at >= end || (at & (kPage - 1)) + length > kPage) return nullptr;
  return reinterpret_cast<const uint8_t*>(pages.realAddress({at}));
}

uint32_t wordAt(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

}  // namespace

uint32_t write(CodeImageStore& store, const std::vector<ImageClass>& classes, std::string* error) {
  if (classes.size() > kMaxClasses) {
    refuse(error, "too many classes for one image");
    return 0;
  }
  std::vector<uint32_t> records;
  for (const ImageClass& c : classes) {
    uint32_t nameLength = static_cast<uint32_t>(c.name.size());
    uint32_t length = static_cast<uint32_t>(c.bytes.size());
    if (nameLength > kPage || length > kMaxClassBytes) {
      refuse(error, "class " + c.name + " too large for an image");
      return 0;
    }
    uint32_t name = store.allocateExact(&c, padded(nameLength));
    if (name == 0) break;
    storeBytes(store, name, reinterpret_cast<const uint8_t*>(c.name.data()), nameLength);
    std::vector<uint32_t> pieces;
    for (uint32_t at = 0; at < length; at += kPage) {
      uint32_t size = std::min(kPage, length - at);
      uint32_t piece = store.allocateExact(&c, padded(size));
      if (piece == 0) break;
      storeBytes(store, piece, c.bytes.data() + at, size);
      pieces.push_back(piece);
    }
    uint32_t record = store.allocateExact(&c, 4 * (kRecordWords + static_cast<uint32_t>(pieces.size())));
    if (record == 0 || pieces.size() != (length + kPage - 1) / kPage) break;
    store.storeInt(record, nameLength);
    store.storeInt(record + 4, length);
    store.storeInt(record + 8, name);
    store.storeInt(record + 12, static_cast<uint32_t>(pieces.size()));
    for (uint32_t i = 0; i < pieces.size(); i++) store.storeInt(record + 16 + 4 * i, pieces[i]);
    records.push_back(record);
  }
  uint32_t array = records.size() == classes.size()
                       ? store.allocateExact(&classes, 4 * (1 + static_cast<uint32_t>(records.size())))
                       : 0;
  if (array == 0) {
    refuse(error, store.failure() != nullptr ? store.failure() : "no room for the class records");
    return 0;
  }
  store.storeInt(array, static_cast<uint32_t>(records.size()));
  for (uint32_t i = 0; i < records.size(); i++) store.storeInt(array + 4 + 4 * i, records[i]);
  if (const char* why = store.failure()) {
    refuse(error, why);
    return 0;
  }
  return array;
}

bool read(const PageGroupReader& pages, uint32_t pageCount, uint32_t classArray, std::vector<ImageClass>* out,
          std::string* error) {
  out->clear();
  const uint8_t* array = span(pages, pageCount, classArray, 4);
  if (array == nullptr) return refuse(error, "class array outside the pages");
  uint32_t count = wordAt(array);
  if (count == 0 || count > kMaxClasses) return refuse(error, "class count " + std::to_string(count));
  array = span(pages, pageCount, classArray, 4 * (count + 1));
  if (array == nullptr) return refuse(error, "class array beyond its page");
  for (uint32_t i = 0; i < count; i++) {
    uint32_t recordAt = wordAt(array + 4 + 4 * i);
    const uint8_t* record = span(pages, pageCount, recordAt, 4 * kRecordWords);
    if (record == nullptr || (recordAt & 3) != 0) return refuse(error, "class record outside the pages");
    uint32_t nameLength = wordAt(record), length = wordAt(record + 4), nameAt = wordAt(record + 8);
    uint32_t pieceCount = wordAt(record + 12);
    if (length > kMaxClassBytes || pieceCount != (length + kPage - 1) / kPage) {
      return refuse(error, "class record " + std::to_string(i) + " lengths");
    }
    record = span(pages, pageCount, recordAt, 4 * (kRecordWords + pieceCount));
    const uint8_t* name = span(pages, pageCount, nameAt, nameLength);
    if (record == nullptr || name == nullptr || nameLength == 0) {
      return refuse(error, "class record " + std::to_string(i) + " outside the pages");
    }
    ImageClass c;
    c.name.assign(reinterpret_cast<const char*>(name), nameLength);
    for (uint32_t p = 0; p < pieceCount; p++) {
      uint32_t size = std::min(kPage, length - p * kPage);
      const uint8_t* piece = span(pages, pageCount, wordAt(record + 16 + 4 * p), size);
      if (piece == nullptr) return refuse(error, "class bytes outside the pages");
      c.bytes.insert(c.bytes.end(), piece, piece + size);
    }
    out->push_back(std::move(c));
  }
  return true;
}

}  // namespace vylo::image_classes
