/*
 * Lays Strings and classes out as records in the store's pages, packs what a loader needs besides
 * them into one byte table, and parses and checks such a table. addString collects entries and
 * hands out ids, and writeObjects turns them into records. tables must come after writeObjects,
 * which sets the lock count, bucket heads, long ids and class array. ImageTables::read takes the
 * words in the order tables puts them, so a change to one needs the same change in the other.
 */
#include "compiler/codestore/image_writer.h"

namespace vylo {

namespace {

constexpr uint32_t kHashWord = 7;
constexpr uint32_t kMaxBuckets = 1u << 16;
constexpr uint32_t kAreaLimit = vspace::kAreaLimit;

void putWord(std::vector<uint8_t>& out, uint32_t w) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(w >> shift));
}

struct Cursor {
  const std::vector<uint8_t>& bytes;
  size_t at = 0;
  bool word(uint32_t* w) {
    // at moves only after a length check, so it stays within the bytes and the subtraction cannot
    // wrap.
    if (bytes.size() - at < 4) return false;
    const uint8_t* p = bytes.data() + at;
    *w = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
    at += 4;
    return true;
  }
};

bool refuse(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

}  // namespace

uint32_t ImageWriter::bucketOf(const std::u16string& chars, uint32_t bucketCount) {
  uint32_t hash = 0;  // java.lang.String.hashCode
  // Wraps modulo 2^32, which gives the same bits as Java's int. "ab" hashes to 97 * 31 + 98 =
  // 3105, and with 256 buckets the mask leaves 33; the mask acts as a remainder only when
  // bucketCount is a power of two.
  for (char16_t c : chars) hash = hash * 31 + c;
  return hash & (bucketCount - 1);
}

uint32_t ImageWriter::addString(const void* identity, const std::u16string& chars) {
  // Entries match by pointer, not by characters: equal text under another identity gets a record
  // and id of its own.
  for (const Entry& e : entries_) {
    if (e.identity == identity) return e.id;
  }
  entries_.push_back({identity, chars, store_.newId(), 0});
  return entries_.back().id;
}

bool ImageWriter::writeObjects(std::string* error) {
  lockCount_ = layout_.lockTableSize;
  bucketHeads_.assign(layout_.bucketCount, 0);
  for (Entry& e : entries_) {
    uint32_t count = static_cast<uint32_t>(e.chars.size());
    // Rounds up to whole words: 3 characters need 6 bytes and get 8. An empty String still gets
    // one word, so its record has an address to name.
    uint32_t bytes = (2 * count + 3) & ~3u;
    uint32_t chars = store_.allocateExact(&e, bytes == 0 ? 4 : bytes);
    if (chars == 0) {
      // More than a page: the characters travel in the trailer.
      e.longId = store_.newId();
    } else {
      for (uint32_t i = 0; i < count; i += 2) {
        // The earlier character takes the low half of the word; an odd last character is paired
        // with 0.
        uint32_t pair = e.chars[i] | (i + 1 < count ? static_cast<uint32_t>(e.chars[i + 1]) << 16 : 0);
        store_.storeInt(chars + 2 * i, pair);
      }
    }
    uint32_t at = store_.allocateExact(&e, kStringBytes);
    if (at == 0) return refuse(error, "no room for a String record");
    store_.storeInt(at, layout_.stringVTable);
    store_.storeInt(at + 4, kHashWord);
    // Numbers continue after the ROM's locks: with a ROM table of 100 the first String stores 201
    // and the next 203.
    store_.storeInt(at + 8, 2 * lockCount_++ + 1);
    store_.storeInt(at + 12, 0);
    if (e.longId != 0) {
      store_.referenceId(at + 16, e.longId);
    } else if (!store_.storeLiteral(at + 16, {LiteralKind::CodeAddress, Operand::of(chars)})) {
      return refuse(error, "characters outside the pages");
    }
    store_.storeInt(at + 20, count);
    uint32_t bucket = bucketOf(e.chars, layout_.bucketCount);
    // Each record goes in front of its bucket's chain. If Strings 1 and 4 share a bucket, record 4
    // refers to id 1 and the head becomes 4; 0 ends the chain.
    if (bucketHeads_[bucket] != 0) {
      store_.referenceId(at + 24, bucketHeads_[bucket]);
    } else {
      store_.storeInt(at + 24, 0);
    }
    bucketHeads_[bucket] = e.id;
    store_.storeInt(at + 28, 1);  // interned; not of the ROM
    store_.defineId(e.id, at);
  }
  // The stores and id references above give no result at the call, so a failure among them is
  // picked up here.
  if (const char* why = store_.failure()) return refuse(error, why);
  if (!classes_.empty()) {
    classArray_ = image_classes::write(store_, classes_, bindings_, error);
    if (classArray_ == 0) return false;
  }
  return true;
}

std::vector<uint8_t> ImageWriter::tables() const {
  std::vector<uint8_t> out;
  uint32_t longCount = 0;
  for (const Entry& e : entries_) longCount += e.longId != 0;
  putWord(out, longCount);
  for (const Entry& e : entries_) {
    if (e.longId == 0) continue;
    putWord(out, e.longId);
    putWord(out, static_cast<uint32_t>(2 * e.chars.size()));
    for (char16_t c : e.chars) {
      // Characters go low byte first, unlike the big-endian words around them: U+0041 becomes 41
      // 00. The loader gets these bytes unchanged.
      out.push_back(static_cast<uint8_t>(c));
      out.push_back(static_cast<uint8_t>(c >> 8));
    }
  }
  putWord(out, lockCount_);
  putWord(out, store_.dataSize());
  putWord(out, store_.refsSize());
  putWord(out, store_.classStatesSize());
  putWord(out, static_cast<uint32_t>(bucketHeads_.size()));
  for (uint32_t head : bucketHeads_) putWord(out, head);
  putWord(out, 0);  // no further addresses
  putWord(out, classArray_);
  return out;
}

bool ImageTables::read(const std::vector<uint8_t>& bytes, uint32_t idCount, uint32_t pageCount, ImageTables* out,
                       std::string* error) {
  Cursor in{bytes};
  uint32_t longCount;
  if (!in.word(&longCount) || longCount > idCount) return refuse(error, "long String count");
  out->longStrings.clear();
  for (uint32_t i = 0; i < longCount; i++) {
    uint32_t id, length;
    if (!in.word(&id) || !in.word(&length)) return refuse(error, "long String cut off");
    if (id == 0 || id > idCount) return refuse(error, "long String id " + std::to_string(id));
    // Compares with the bytes left instead of adding length to the position, so a huge length
    // cannot overflow past the check.
    if ((length & 1) != 0 || length > bytes.size() - in.at) return refuse(error, "long String length");
    out->longStrings.push_back({id, std::vector<uint8_t>(bytes.begin() + static_cast<long>(in.at),
                                                         bytes.begin() + static_cast<long>(in.at + length))});
    in.at += length;
  }
  uint32_t buckets;
  if (!in.word(&out->lockCount) || !in.word(&out->dataSize) || !in.word(&out->refsSize) ||
      !in.word(&out->stateSize) || !in.word(&buckets)) {
    return refuse(error, "tables cut off");
  }
  if (out->dataSize > kAreaLimit || out->refsSize > kAreaLimit || out->stateSize > kAreaLimit ||
      (out->refsSize & 3) != 0) {
    return refuse(error, "area sizes");
  }
  // A power of two shares no bit with its predecessor: 16 & 15 is 0, while 12 & 11 is 8 and is
  // refused. The upper bound is checked before the heads are allocated.
  if (buckets == 0 || buckets > kMaxBuckets || (buckets & (buckets - 1)) != 0) return refuse(error, "bucket count");
  out->bucketHeads.assign(buckets, 0);
  for (uint32_t& head : out->bucketHeads) {
    if (!in.word(&head)) return refuse(error, "bucket heads cut off");
    // 0 passes, as it marks an empty bucket.
    if (head > idCount) return refuse(error, "bucket head id " + std::to_string(head));
  }
  uint32_t extra;
  if (!in.word(&extra) || extra != 0) return refuse(error, "further addresses");
  if (!in.word(&out->classArray)) return refuse(error, "class array cut off");
  uint32_t end = vspace::kPageBase + pageCount * vspace::kPageSize;
  // 0 means the image has no classes. Otherwise the array must start on a word inside the pages;
  // with 3 pages that is below 0x40006000.
  if (out->classArray != 0 && (out->classArray < vspace::kPageBase || out->classArray >= end ||
                               (out->classArray & 3) != 0)) {
    return refuse(error, "class array outside the pages");
  }
  if (in.at != bytes.size()) return refuse(error, "bytes after the tables");
  return true;
}

}  // namespace vylo
