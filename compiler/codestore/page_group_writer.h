// PageGroupWriter: the image store that writes its code out as page groups,
// the body of a saved code image. Each group is: L, the L-byte relocation
// block (four sections of chain heads), n, then n pages, each its used length
// u and u bytes. Every integer is a big-endian word. A group of 4 pages is
// written whenever the window is full; close() writes the rest.
#pragma once

#include <vector>

#include "compiler/codestore/code_image_store.h"

namespace vylo {

class PageGroupWriter : public CodeImageStore {
 public:
  // Writes the pages that remain (0 to 8). Nothing may be allocated after.
  void close();
  const std::vector<uint8_t>& body() const { return body_; }
  // Pages written so far: the total page count once closed.
  uint32_t pagesWritten() const { return pagesWritten_; }
  const std::vector<uint32_t>& groupSizes() const { return groupSizes_; }

 protected:
  bool flushPages(uint32_t count, std::string* error) override;

 private:
  std::vector<uint8_t> body_;
  std::vector<uint32_t> groupSizes_;
  uint32_t pagesWritten_ = 0;
};

}  // namespace vylo
