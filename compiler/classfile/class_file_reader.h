// ClassFileReader: a cursor over the bytes of one class file.
// Reads never fail on the spot: past the end they give 0 and only count
// `remaining` down, so a truncated file shows as remaining != 0 at the next
// length check or at the end of the class, and nothing is ever read out of
// bounds.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace vylo {

class ClassFileReader {
 public:
  ClassFileReader(const uint8_t* data, size_t length)
      : data_(data), remaining_(length > 0x7fffffff ? 0x7fffffff : static_cast<int64_t>(length)) {}

  uint32_t readU1() {
    uint32_t b = remaining_ > 0 ? data_[position_++] : 0;
    remaining_--;
    return b;
  }
  uint32_t readU2() {
    uint32_t high = readU1();
    return high << 8 | readU1();
  }
  uint32_t readU4() {
    uint32_t high = readU2();
    return high << 16 | readU2();
  }
  void skip(int64_t n) {
    remaining_ -= n;
    if (remaining_ >= 0) position_ += n;
  }
  // Copies n bytes into out, or leaves it empty when they are not all there.
  void readBytes(size_t n, std::string* out) {
    remaining_ -= static_cast<int64_t>(n);
    out->clear();
    if (remaining_ < 0) return;
    out->assign(reinterpret_cast<const char*>(data_ + position_), n);
    position_ += n;
  }
  template <typename Vector>
  void readInto(size_t n, Vector* out) {
    remaining_ -= static_cast<int64_t>(n);
    out->assign(n, 0);
    if (remaining_ < 0) return;
    std::memcpy(out->data(), data_ + position_, n);
    position_ += n;
  }

  int64_t remaining() const { return remaining_; }
  int64_t position() const { return position_; }

 private:
  const uint8_t* data_;
  int64_t position_ = 0;
  int64_t remaining_;
};

}  // namespace vylo
