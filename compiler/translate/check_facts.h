// CheckFacts: the null and bounds checks the current block has already made.
// They are references known not to be null and (array, index) pairs known to be
// in bounds, named by keys. A key is local + 1 for a value held in a local; a
// reference loaded from a field of an object in a local is (constant-pool index
// << 16) + local + 1; an index that is a small constant c is c << 16, and local
// + constant is (constant << 16) + local + 1. Facts hold until the next label;
// a store to a local forgets the facts naming it, and a call or yield point
// (which may change memory) those that depend on a field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vylo {

class CheckFacts {
 public:
  void clear() {
    nonNull_.clear();
    inBounds_.clear();
  }
  bool isNonNull(int32_t key) const;
  void addNonNull(int32_t key);
  bool isInBounds(int32_t arrayKey, int32_t indexKey) const;
  void addInBounds(int32_t arrayKey, int32_t indexKey);
  // What is known of key `from` is known of `to` too.
  void copyFacts(int32_t from, int32_t to);
  // Local j changed.
  void forgetLocal(int j);
  // Memory may have changed.
  void forgetFields();

  static int32_t localKey(int j) { return j + 1; }
  // Local j plus the constant c (-0x8000 < c < 0x8000).
  static int32_t offsetKey(int j, int32_t c) { return static_cast<int32_t>(static_cast<uint32_t>(c) << 16) + j + 1; }
  // In place of an array: any array of exactly this length (1 to 32767);
  // (lengthKey(n), i) says 0 <= i < n.
  static int32_t lengthKey(int32_t n) { return n << 16; }
  static int32_t fieldKey(int poolIndex, int j) { return poolIndex << 16 | (j + 1); }
  // The value of a static field: as a field of local 65534, which no
  // getfield names (a method with that many locals gets no such keys).
  static int32_t staticKey(int poolIndex) { return fieldKey(poolIndex, 0xfffe); }
  static constexpr int kLocalsWithStaticKeys = 0xfffe;
  static bool namesLocal(int32_t key, int j) { return key != 0 && (key & 0xffff) == j + 1; }
  static bool hasField(int32_t key) { return (key >> 16) != 0; }
  // A key of its own for a value on the stack that names no local, such as
  // the array and index that dup2 copies for a[x]++: negative, with no local
  // in its low half, so it meets no other kind of key. 0 once all are used.
  int32_t freshKey() { return fresh_ < 0x7fff ? static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(++fresh_) << 16) : 0; }

 private:
  static constexpr size_t kMaxFacts = 64;
  std::vector<int32_t> nonNull_;
  std::vector<std::pair<int32_t, int32_t>> inBounds_;
  int32_t fresh_ = 0;
};

}  // namespace vylo
