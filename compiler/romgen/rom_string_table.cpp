/*
 * Assigns each String a range in one character pool and a place in a hash chain, then writes the
 * objects, the pool and the bucket array from that plan. The constructor fixes all offsets and
 * chains, so the three writers agree whichever runs first.
 */
#include "compiler/romgen/rom_string_table.h"

namespace vylo {

namespace {
constexpr uint32_t kStringBytes = (str::kInstanceSize + 3) & ~3u;  // packed, word aligned
}

// Unsigned arithmetic wraps modulo 2^32, as Java's hashCode does. "ab" gives 31 * 97 + 98 = 3105,
// which is bucket 33 of 1024; an empty String gives 0.
uint32_t RomStringTable::hashOf(const StringObject* s) {
  uint32_t h = 0;
  const uint16_t* chars = stringChars(s);
  for (int32_t i = 0; i < s->count; i++) h = 31 * h + chars[i];
  return h;
}

RomStringTable::RomStringTable(std::vector<const StringObject*> strings)
    : strings_(std::move(strings)), heads_(rom::kStringBuckets, nullptr) {
  for (const StringObject* s : strings_) {
    uint32_t bucket = hashOf(s) & (rom::kStringBuckets - 1);
    // The old head must be read as next before the following line replaces it. Offsets count
    // bytes: Strings of 3 and 2 characters start at 0 and 6, and the pool is then 10 bytes long.
    entries_[s] = {poolBytes_, heads_[bucket]};  // new Strings head their chain
    heads_[bucket] = s;
    poolBytes_ += 2 * static_cast<uint32_t>(s->count);
  }
}

void RomStringTable::writeObject(RomImage& image, const StringObject* s, const VTable* stringVTable) const {
  const Entry& e = entries_.at(s);
  uint32_t at = image.reserve(kStringBytes);
  image.place(s, at);
  image.header(at, stringVTable, RomImage::Lock::Own);
  image.word(at + str::kValue, 0);
  // Refers to the pool by label, which writeCharPool exports.
  image.symbolWord(at + str::kOffset, kCharsLabel, e.charsOffset);
  image.word(at + str::kCount, static_cast<uint32_t>(s->count));
  image.ref(at + str::kNext, e.next);
  image.byte(at + str::kInterned, 1);
  image.byte(at + str::kInRom, 1);
}

void RomStringTable::writeCharPool(RomImage& image) const {
  uint32_t at = image.reserve(poolBytes_ + 4);  // never empty, so the label has a word
  image.exportLabel(at, kCharsLabel);
  for (const StringObject* s : strings_) {
    const uint16_t* chars = stringChars(s);
    uint32_t first = at + entries_.at(s).charsOffset;
    for (int32_t i = 0; i < s->count; i++) image.half(first + 2 * i, chars[i]);
  }
}

uint32_t RomStringTable::writeBuckets(RomImage& image, const VTable* stringArrayVTable) const {
  uint32_t at = image.reserve(array::kHeaderSize + 4 * rom::kStringBuckets);
  image.exportLabel(at, kTableLabel);
  image.header(at, stringArrayVTable, RomImage::Lock::Shared);
  image.word(at + array::kLength, rom::kStringBuckets);
  // Only the chain heads are stored here; the rest of a chain hangs on each String's next. An
  // empty bucket is null.
  for (int b = 0; b < rom::kStringBuckets; b++) image.ref(at + array::kData + 4 * b, heads_[b]);
  return at;
}

}  // namespace vylo
