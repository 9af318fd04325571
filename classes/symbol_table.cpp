#include "classes/symbol_table.h"

#include <cstring>

#include "classes/class_model.h"

namespace vylo {
namespace symbol {

uint32_t hash(const uint8_t* bytes, size_t length) {
  uint32_t h = 0;
  for (size_t i = 0; i < length; i++) h = h * 31 + bytes[i];
  return h;
}

int runtimeBucket(uint32_t h) {
  // A logical shift: an arithmetic one would stall at all ones for a negative hash.
  while ((h & 0x7f) >= kRuntimeUsedBuckets) h >>= 1;
  return static_cast<int>(h & 0x7f);
}

void appendEntry(std::vector<uint8_t>& out, const uint8_t* bytes, size_t length) {
  uint8_t groups[5];
  int n = 0;
  size_t rest = length;
  do {
    groups[n++] = rest & 0x7f;
    rest >>= 7;
  } while (rest != 0);
  groups[0] |= 0x80;  // the last (least significant) group ends the length
  while (n > 0) out.push_back(groups[--n]);
  out.insert(out.end(), bytes, bytes + length);
}

namespace {
// Reads the length at p; returns the first name byte, or null at the end of
// the bucket or on a length that runs past end.
const uint8_t* readLength(const uint8_t* p, const uint8_t* end, size_t* length) {
  if (p >= end || *p == 0) return nullptr;
  size_t value = 0;
  for (int groups = 0; p < end && groups < 5; groups++) {
    uint8_t b = *p++;
    value = value << 7 | (b & 0x7f);
    if (b & 0x80) {
      if (value > static_cast<size_t>(end - p)) return nullptr;
      *length = value;
      return p;
    }
  }
  return nullptr;
}
}  // namespace

int findInBucket(const uint8_t* bucket, const uint8_t* end, const uint8_t* bytes, size_t length) {
  const uint8_t* p = bucket;
  for (int position = 1;; position++) {
    size_t n;
    const uint8_t* name = readLength(p, end, &n);
    if (name == nullptr) return 0;
    if (n == length && std::memcmp(name, bytes, length) == 0) return position;
    p = name + n;
  }
}

bool entryAt(const uint8_t* bucket, const uint8_t* end, int position, const uint8_t** bytes,
             size_t* length) {
  const uint8_t* p = bucket;
  for (int i = 1; i <= position; i++) {
    const uint8_t* name = readLength(p, end, length);
    if (name == nullptr) return false;
    if (i == position) {
      *bytes = name;
      return true;
    }
    p = name + *length;
  }
  return false;
}

}  // namespace symbol

namespace {
// ROM buckets are trusted image data: their terminator bounds every walk.
const uint8_t* const kNoEnd = reinterpret_cast<const uint8_t*>(UINTPTR_MAX);
}  // namespace

SymbolId SymbolTable::findRom(const uint8_t* bytes, size_t length) const {
  if (rom_ == nullptr) return 0;
  uint32_t bucket = symbol::hash(bytes, length) & symbol::kRomBucketMask;
  int position = symbol::findInBucket(rom_->buckets[bucket], kNoEnd, bytes, length);
  return position == 0 ? 0 : static_cast<SymbolId>(bucket << symbol::kRomShift | position);
}

// A name goes to the bucket of its hash; a bucket holding 255 names passes
// new ones on to the next bucket (all 128 serve, the last wrapping to the
// first), so names crowding one hash do not cap a suite below the room the
// ids have. A name is never in a bucket after one that was not full when it
// came, so a search ends at the first bucket with room.
int32_t SymbolTable::lookup(const uint8_t* bytes, size_t length, bool create) {
  if (SymbolId id = findRom(bytes, length)) return id;
  int b = symbol::runtimeBucket(symbol::hash(bytes, length));
  for (int tries = 0; tries < symbol::kRuntimeBuckets; tries++, b = (b + 1) % symbol::kRuntimeBuckets) {
    std::vector<uint8_t>& bucket = runtime_[b];
    int position = bucket.empty() ? 0
                                  : symbol::findInBucket(bucket.data(), bucket.data() + bucket.size(),
                                                         bytes, length);
    if (position == 0 && runtimeCount_[b] < symbol::kRuntimeMaxPerBucket) {
      if (!create) return 0;
      if (!bucket.empty()) bucket.pop_back();  // the terminator moves behind the new entry
      symbol::appendEntry(bucket, bytes, length);
      bucket.push_back(0);
      position = ++runtimeCount_[b];
    }
    if (position != 0) return symbol::kRuntimeFlag | b << 8 | position;
  }
  return create ? kFull : 0;
}

SymbolTable::Mark SymbolTable::mark() const {
  Mark m;
  for (int b = 0; b < symbol::kRuntimeBuckets; b++) {
    m.bytes[b] = static_cast<uint32_t>(runtime_[b].size());
    m.counts[b] = runtimeCount_[b];
  }
  return m;
}

void SymbolTable::rollBack(const Mark& m) {
  for (int b = 0; b < symbol::kRuntimeBuckets; b++) {
    if (runtime_[b].size() <= m.bytes[b]) continue;
    runtime_[b].resize(m.bytes[b]);
    if (!runtime_[b].empty()) runtime_[b].back() = 0;  // the terminator, where the last entry ended
    runtimeCount_[b] = m.counts[b];
  }
}

SymbolId SymbolTable::lookupCString(const char* name) const {
  return findRom(reinterpret_cast<const uint8_t*>(name), std::strlen(name));
}

int32_t SymbolTable::bytesOf(SymbolId id, uint8_t* out, size_t outSize) const {
  const uint8_t* bytes;
  size_t length;
  bool found;
  if (id & symbol::kRuntimeFlag) {
    const std::vector<uint8_t>& bucket = runtime_[(id >> 8) & 0x7f];
    found = !bucket.empty() && symbol::entryAt(bucket.data(), bucket.data() + bucket.size(),
                                               id & 0xff, &bytes, &length);
  } else {
    found = id != 0 && rom_ != nullptr &&
            symbol::entryAt(rom_->buckets[(id >> symbol::kRomShift) & symbol::kRomBucketMask],
                            kNoEnd, id & symbol::kRomPositionMask, &bytes, &length);
  }
  if (!found) return -1;
  if (out != nullptr && outSize >= length) std::memcpy(out, bytes, length);
  return static_cast<int32_t>(length);
}

bool SymbolTable::nameOf(SymbolId id, std::string* out) const {
  int32_t length = bytesOf(id, nullptr, 0);
  if (length < 0) return false;
  out->resize(length);
  bytesOf(id, reinterpret_cast<uint8_t*>(out->data()), out->size());
  return true;
}

void SymbolTable::reset() {
  for (auto& bucket : runtime_) std::vector<uint8_t>().swap(bucket);
  runtimeCount_.fill(0);
}

SymbolTables& SymbolTables::current() { return ClassModel::current().symbols; }

void SymbolTables::create(const RomSymbolPart* methods, const RomSymbolPart* fields,
                          const RomSymbolPart* descs) {
  SymbolTables& tables = current();
  tables.methodNames = SymbolTable(methods);
  tables.fieldNames = SymbolTable(fields);
  tables.descriptors = SymbolTable(descs);
}

}  // namespace vylo
