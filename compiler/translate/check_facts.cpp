/*
 * Keeps two short unordered lists of facts, searched linearly, that let a check be left out when
 * it was already made. A missing fact costs only a repeated check, so adding may silently do
 * nothing, while a forget must drop whatever could have become false. Key 0 means no key: it is
 * never stored and never found.
 */
#include "compiler/translate/check_facts.h"

#include <algorithm>

namespace vylo {

bool CheckFacts::isNonNull(int32_t key) const {
  return key != 0 && std::find(nonNull_.begin(), nonNull_.end(), key) != nonNull_.end();
}

// Facts only spare checks, so past a few dozen a block keeps what it has:
// each lookup scans them, and a block may name thousands of locals.
void CheckFacts::addNonNull(int32_t key) {
  if (key != 0 && nonNull_.size() < kMaxFacts && !isNonNull(key)) nonNull_.push_back(key);
}

bool CheckFacts::isInBounds(int32_t arrayKey, int32_t indexKey) const {
  if (arrayKey == 0 || indexKey == 0) return false;
  return std::find(inBounds_.begin(), inBounds_.end(), std::make_pair(arrayKey, indexKey)) != inBounds_.end();
}

void CheckFacts::addInBounds(int32_t arrayKey, int32_t indexKey) {
  if (arrayKey != 0 && indexKey != 0 && inBounds_.size() < kMaxFacts && !isInBounds(arrayKey, indexKey)) {
    inBounds_.emplace_back(arrayKey, indexKey);
  }
}

void CheckFacts::copyFacts(int32_t from, int32_t to) {
  if (isNonNull(from)) addNonNull(to);
  // Iterates over a copy, since addInBounds may grow inBounds_ and invalidate its iterators.
  std::vector<std::pair<int32_t, int32_t>> known = inBounds_;
  for (const auto& [array, index] : known) {
    if (array == from) addInBounds(to, index);
    if (index == from) addInBounds(array, to);
  }
}

// The low half of a key decides: for local 3 this drops 4 (the local), 0x50004 (its field 5) and
// 0x20004 (local 3 plus 2).
void CheckFacts::forgetLocal(int j) {
  nonNull_.erase(std::remove_if(nonNull_.begin(), nonNull_.end(), [&](int32_t k) { return namesLocal(k, j); }),
                 nonNull_.end());
  inBounds_.erase(std::remove_if(inBounds_.begin(), inBounds_.end(),
                                 [&](const std::pair<int32_t, int32_t>& p) {
                                   return namesLocal(p.first, j) || namesLocal(p.second, j);
                                 }),
                  inBounds_.end());
}

void CheckFacts::forgetFields() {
  nonNull_.erase(std::remove_if(nonNull_.begin(), nonNull_.end(), hasField), nonNull_.end());
  // Only the array key is tested: the high half of an index key is a constant, which a memory
  // write cannot change.
  inBounds_.erase(std::remove_if(inBounds_.begin(), inBounds_.end(),
                                 [](const std::pair<int32_t, int32_t>& p) { return hasField(p.first); }),
                  inBounds_.end());
}

}  // namespace vylo
