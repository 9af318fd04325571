/*
 * Appends each group of finished pages to one growing byte body, in the layout
 * PageGroupReader::load reads back.
 */
#include "compiler/codestore/page_group_writer.h"

namespace vylo {

namespace {

void putWord(std::vector<uint8_t>* out, uint32_t word) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(word >> shift));
}

}  // namespace

bool PageGroupWriter::flushPages(uint32_t count, std::string*) {
  // The block is gathered apart because its length has to stand in front of it.
  std::vector<uint8_t> block;
  takeWindowSections(count, &block);
  putWord(&body_, static_cast<uint32_t>(block.size()));
  body_.insert(body_.end(), block.begin(), block.end());
  putWord(&body_, count);
  for (uint32_t k = 0; k < count; k++) {
    uint32_t used = windowUsage(k);
    putWord(&body_, used);
    body_.insert(body_.end(), windowPage(k), windowPage(k) + used);
  }
  groupSizes_.push_back(count);
  pagesWritten_ += count;
  return true;
}

void PageGroupWriter::close() {
  // Rounds up so that a partly filled page counts: an end of 0x40002004 with the first page at
  // 0x40000000 gives 2 pages.
  uint32_t endPage = (imageEnd() + vspace::kPageSize - 1) >> vspace::kPageShift;
  uint32_t count = endPage > firstPage() ? endPage - firstPage() : 0;
  if (count > kWindowPages) count = kWindowPages;
  std::string error;
  flushPages(count, &error);
}

}  // namespace vylo
