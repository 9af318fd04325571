// Java arrays in plain memory for calling the crypto natives directly: they
// read only an array's length and elements.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "layout/object_layout.h"

namespace vylo::testing {

class FakeArrays {
 public:
  ArrayObject* bytes(const std::vector<uint8_t>& values) {
    ArrayObject* a = make(static_cast<int32_t>(values.size()), 1);
    if (!values.empty()) std::memcpy(arrayData<uint8_t>(a), values.data(), values.size());
    return a;
  }
  ArrayObject* zeroBytes(int32_t n) { return make(n, 1); }
  ArrayObject* ints(int32_t n) { return make(n, 4); }

  static std::vector<uint8_t> contents(const ArrayObject* a) {
    const uint8_t* p = arrayData<uint8_t>(a);
    return std::vector<uint8_t>(p, p + a->length);
  }

 private:
  ArrayObject* make(int32_t length, int32_t width) {
    size_t words = (array::kData + static_cast<size_t>(length) * width + 3) / 4;
    auto& block = blocks_.emplace_back(new uint32_t[words]());
    auto* a = reinterpret_cast<ArrayObject*>(block.get());
    a->length = length;
    return a;
  }
  std::vector<std::unique_ptr<uint32_t[]>> blocks_;
};

}  // namespace vylo::testing
