#include "classes/rom_symbol_builder.h"

namespace vylo {

RomSymbolBuilder::RomSymbolBuilder()
    : buckets_(rom::kSymbolBuckets), counts_(rom::kSymbolBuckets, 0), part_(new RomSymbolPart()) {}

RomSymbolBuilder RomSymbolBuilder::forMethodNames() {
  RomSymbolBuilder builder;
  for (std::string_view seed : kMethodSeeds) builder.add(seed);
  return builder;
}

SymbolId RomSymbolBuilder::find(std::string_view name) const {
  auto* bytes = reinterpret_cast<const uint8_t*>(name.data());
  uint32_t b = symbol::hash(bytes, name.size()) & symbol::kRomBucketMask;
  const std::vector<uint8_t>& bucket = buckets_[b];
  int position = symbol::findInBucket(bucket.data(), bucket.data() + bucket.size(), bytes, name.size());
  return position == 0 ? 0 : static_cast<SymbolId>(b << symbol::kRomShift | position);
}

SymbolId RomSymbolBuilder::add(std::string_view name) {
  if (SymbolId id = find(name)) return id;
  auto* bytes = reinterpret_cast<const uint8_t*>(name.data());
  uint32_t b = symbol::hash(bytes, name.size()) & symbol::kRomBucketMask;
  if (counts_[b] == symbol::kRomMaxPerBucket) return 0;
  symbol::appendEntry(buckets_[b], bytes, name.size());
  dirty_ = true;
  return static_cast<SymbolId>(b << symbol::kRomShift | ++counts_[b]);
}

const RomSymbolPart* RomSymbolBuilder::part() {
  if (!dirty_) return part_.get();
  size_t total = 0;
  for (const auto& bucket : buckets_) total += bucket.size() + 1;
  laidOut_.assign(total, 0);
  part_->shift = symbol::kRomShift;
  size_t at = 0;
  for (int k = 0; k < rom::kSymbolBuckets; k++) {
    std::copy(buckets_[k].begin(), buckets_[k].end(), laidOut_.begin() + at);
    part_->buckets[k] = laidOut_.data() + at;
    at += buckets_[k].size() + 1;  // the zero after the entries ends the bucket
  }
  dirty_ = false;
  return part_.get();
}

}  // namespace vylo
