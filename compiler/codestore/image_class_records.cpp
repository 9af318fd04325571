/*
 * Lays classes out in the pages of a code image and reads them back, refusing data that fails its
 * checks. Writing goes from the leaves upward: names, byte pieces and blobs are placed first, then
 * the record holding their addresses, and last the class array, whose address is where reading
 * starts. Reading walks the same structure downward, turns each virtual address into a real one
 * through span, and rebuilds a class before comparing its hash. Both directions rely on the same
 * word offsets and the same hashOf, so a layout change on one side needs its match on the other.
 */
#include "compiler/codestore/image_class_records.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace vylo::image_classes {

namespace {

constexpr uint32_t kPage = vspace::kPageSize;
// The fixed words at the front of a class record. Two more, the code state's address and the hash,
// follow the piece addresses.
constexpr uint32_t kRecordWords = 4;
// Three words are needed besides the record addresses: the count, the bindings' address and their
// hash. So 8192 / 4 - 3 = 2045 classes fill the page exactly.
constexpr uint32_t kMaxClasses = kPage / 4 - 3;  // one page of class array
constexpr uint32_t kMaxClassBytes = 1u << 24;

bool refuse(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

// Stores bytes from `at` on, four to a word in the machine's byte order.
void storeBytes(CodeImageStore& store, uint32_t at, const uint8_t* bytes, uint32_t length) {
  for (uint32_t i = 0; i < length; i += 4) {
    uint32_t word = 0;
    // Bytes missing from the last word stay zero: with a length of 6, the second word holds bytes
    // 4 and 5 in its low half. The caller must have room for that whole word, which padded
    // provides.
    for (uint32_t k = 0; k < 4 && i + k < length; k++) word |= static_cast<uint32_t>(bytes[i + k]) << (8 * k);
    store.storeInt(at + i, word);
  }
}

// Rounds up to whole words, 5 to 8 for instance. An empty run still gets one word, so no request
// is for 0 bytes.
uint32_t padded(uint32_t length) { return length == 0 ? 4 : (length + 3) & ~3u; }

// FNV-1a over byte runs: a damaged record is refused before its class is
// defined, even behind a checksum of the file made to match.
uint32_t hashOf(std::initializer_list<std::pair<const uint8_t*, size_t>> runs) {
  uint32_t h = 2166136261u;
  for (const auto& [bytes, length] : runs) {
    for (size_t i = 0; i < length; i++) h = (h ^ bytes[i]) * 16777619u;
    // Mixing in the length marks where a run ends. Without it, name "ab" with bytes "c" would hash
    // the same as name "a" with bytes "bc".
    h = (h ^ static_cast<uint32_t>(length)) * 16777619u;
  }
  return h;
}

uint32_t hashOf(const ImageClass& c) {
  return hashOf({{reinterpret_cast<const uint8_t*>(c.name.data()), c.name.size()},
                 {c.bytes.data(), c.bytes.size()},
                 {c.code.data(), c.code.size()}});
}

// The real address of `length` bytes at virtual `at`, or null when they do
// not lie inside one of the image's pages.
const uint8_t* span(const PageGroupReader& pages, uint32_t pageCount, uint32_t at, uint32_t length) {
  uint32_t end = vspace::kPageBase + pageCount * kPage;
  // The one address returned stands for the whole range, so the range may not cross a page: at
  // page offset 8188 a length of 4 passes and 8 is refused.
  if (at < vspace::kPageBase || at >= end || (at & (kPage - 1)) + length > kPage) return nullptr;
  return reinterpret_cast<const uint8_t*>(pages.realAddress({at}));
}

uint32_t wordAt(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// Writes a blob's pieces and its record; its address, or 0 when the store
// refused (an empty blob is 0 as well).
uint32_t writeBlob(CodeImageStore& store, const std::vector<uint8_t>& bytes) {
  uint32_t length = static_cast<uint32_t>(bytes.size());
  // Callers have to tell this 0 from a refusal by asking whether the bytes were empty.
  if (length == 0) return 0;
  std::vector<uint32_t> pieces;
  for (uint32_t at = 0; at < length; at += kPage) {
    uint32_t size = std::min(kPage, length - at);
    uint32_t piece = store.allocateExact(&bytes, padded(size));
    if (piece == 0) return 0;
    storeBytes(store, piece, bytes.data() + at, size);
    pieces.push_back(piece);
  }
  // The record comes last because it holds the piece addresses. A blob of 20000 bytes has pieces
  // of 8192, 8192 and 3616 bytes and a record of 4 * (2 + 3) = 20 bytes.
  uint32_t record = store.allocateExact(&bytes, 4 * (2 + static_cast<uint32_t>(pieces.size())));
  if (record == 0) return 0;
  store.storeInt(record, length);
  store.storeInt(record + 4, static_cast<uint32_t>(pieces.size()));
  for (uint32_t i = 0; i < pieces.size(); i++) store.storeInt(record + 8 + 4 * i, pieces[i]);
  return record;
}

// Address 0 is a valid empty blob. On false, *out may hold the pieces copied so far.
bool readBlob(const PageGroupReader& pages, uint32_t pageCount, uint32_t at, std::vector<uint8_t>* out) {
  out->clear();
  if (at == 0) return true;
  const uint8_t* record = span(pages, pageCount, at, 8);
  if (record == nullptr || (at & 3) != 0) return false;
  uint32_t length = wordAt(record), pieceCount = wordAt(record + 4);
  // The count must be exactly what the length calls for: 8192 bytes need 1 piece, 8193 need 2.
  // Limiting the length also bounds the count, so the size computed for the full record cannot
  // overflow.
  if (length == 0 || length > kMaxClassBytes || pieceCount != (length + kPage - 1) / kPage) return false;
  record = span(pages, pageCount, at, 4 * (2 + pieceCount));
  if (record == nullptr) return false;
  for (uint32_t p = 0; p < pieceCount; p++) {
    uint32_t size = std::min(kPage, length - p * kPage);
    const uint8_t* piece = span(pages, pageCount, wordAt(record + 8 + 4 * p), size);
    if (piece == nullptr) return false;
    out->insert(out->end(), piece, piece + size);
  }
  return true;
}

}  // namespace

uint32_t write(CodeImageStore& store, const std::vector<ImageClass>& classes, const std::vector<uint8_t>& bindings,
               std::string* error) {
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
    // Leaving the loop early keeps this class out of records. The size comparison after the loop
    // notices the shortfall and reports it in one place.
    if (name == 0) break;
    storeBytes(store, name, reinterpret_cast<const uint8_t*>(c.name.data()), nameLength);
    std::vector<uint32_t> pieces;
    for (uint32_t at = 0; at < length; at += kPage) {
      uint32_t size = std::min(kPage, length - at);
      uint32_t piece = store.allocateExact(&c, padded(size));
      // This leaves only the piece loop. The piece count test further down turns it into a failure
      // of the whole class.
      if (piece == 0) break;
      storeBytes(store, piece, c.bytes.data() + at, size);
      pieces.push_back(piece);
    }
    uint32_t code = writeBlob(store, c.code);
    if (code == 0 && !c.code.empty()) break;
    uint32_t record = store.allocateExact(&c, 4 * (kRecordWords + 2 + static_cast<uint32_t>(pieces.size())));
    // A class of 10000 bytes needs 2 pieces; if the second was refused, pieces.size() is 1 and the
    // class is given up here.
    if (record == 0 || pieces.size() != (length + kPage - 1) / kPage) break;
    store.storeInt(record, nameLength);
    store.storeInt(record + 4, length);
    store.storeInt(record + 8, name);
    store.storeInt(record + 12, static_cast<uint32_t>(pieces.size()));
    for (uint32_t i = 0; i < pieces.size(); i++) store.storeInt(record + 16 + 4 * i, pieces[i]);
    // The last two words move with the piece count: with 2 pieces the code state is at offset 24
    // and the hash at 28, filling the 32 bytes allocated.
    store.storeInt(record + 16 + 4 * static_cast<uint32_t>(pieces.size()), code);
    store.storeInt(record + 20 + 4 * static_cast<uint32_t>(pieces.size()), hashOf(c));
    records.push_back(record);
  }
  // A result of 0 is a failure only when there were bindings to write, so the array's condition
  // tests bindings.empty() as well.
  uint32_t bindingsAt = records.size() == classes.size() ? writeBlob(store, bindings) : 0;
  uint32_t array = records.size() == classes.size() && (bindingsAt != 0 || bindings.empty())
                       ? store.allocateExact(&classes, 4 * (3 + static_cast<uint32_t>(records.size())))
                       : 0;
  if (array == 0) {
    refuse(error, store.failure() != nullptr ? store.failure() : "no room for the class records");
    return 0;
  }
  store.storeInt(array, static_cast<uint32_t>(records.size()));
  for (uint32_t i = 0; i < records.size(); i++) store.storeInt(array + 4 + 4 * i, records[i]);
  // With 3 records, their addresses take offsets 4 to 12, the bindings' address 16 and the
  // bindings' hash 20.
  store.storeInt(array + 4 + 4 * static_cast<uint32_t>(records.size()), bindingsAt);
  store.storeInt(array + 8 + 4 * static_cast<uint32_t>(records.size()), hashOf({{bindings.data(), bindings.size()}}));
  // storeInt returns nothing, so a store that failed while writing is noticed only by asking here,
  // before the address is handed out.
  if (const char* why = store.failure()) {
    refuse(error, why);
    return 0;
  }
  return array;
}

// Each structure is checked in two steps: first the fixed words that give its count, then the full
// extent that count implies. On false, *out may still hold the classes read before the bad one,
// and *bindings is untouched.
bool read(const PageGroupReader& pages, uint32_t pageCount, uint32_t classArray, std::vector<ImageClass>* out,
          std::string* error, std::vector<uint8_t>* bindings) {
  out->clear();
  const uint8_t* array = span(pages, pageCount, classArray, 4);
  if (array == nullptr) return refuse(error, "class array outside the pages");
  uint32_t count = wordAt(array);
  // The count must be bounded before it is multiplied below, or a huge value could wrap to a small
  // size.
  if (count == 0 || count > kMaxClasses) return refuse(error, "class count " + std::to_string(count));
  array = span(pages, pageCount, classArray, 4 * (count + 3));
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
    record = span(pages, pageCount, recordAt, 4 * (kRecordWords + 2 + pieceCount));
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
    if (!readBlob(pages, pageCount, wordAt(record + 16 + 4 * pieceCount), &c.code)) {
      return refuse(error, "class code state outside the pages");
    }
    // The hash is taken over the rebuilt class, so name, bytes and code state must all be filled
    // in by now.
    if (wordAt(record + 20 + 4 * pieceCount) != hashOf(c)) return refuse(error, "class record " + std::to_string(i) + " damaged");
    out->push_back(std::move(c));
  }
  std::vector<uint8_t> table;
  if (!readBlob(pages, pageCount, wordAt(array + 4 + 4 * count), &table)) {
    return refuse(error, "bindings outside the pages");
  }
  // An empty table is hashed too, matching what write stores when there are no bindings.
  if (wordAt(array + 8 + 4 * count) != hashOf({{table.data(), table.size()}})) return refuse(error, "bindings damaged");
  if (bindings != nullptr) bindings->swap(table);
  return true;
}

}  // namespace vylo::image_classes
