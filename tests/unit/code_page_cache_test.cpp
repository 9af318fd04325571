// Page buffers of compiled code: at most 512 in use, pages reused after release.
#include "compiler/codestore/code_page_cache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace vylo {
namespace {

TEST(CodePageCache, RefusesThe513thBufferAndReusesPagesAfterRelease) {
  int before = CodePageCache::inUse();
  std::vector<uint8_t*> pages(CodePageCache::kMaxInUse - 1 - before);
  uint8_t* block;
  {
    CodePageCache full;
    ASSERT_TRUE(full.allocatePages(static_cast<int>(pages.size()), pages.data(), CodePageCache::kPageSize));
    block = full.allocateBlock(10000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(CodePageCache::inUse(), CodePageCache::kMaxInUse);

    CodePageCache other;
    uint8_t* one = nullptr;
    EXPECT_FALSE(other.allocatePages(1, &one, CodePageCache::kPageSize));
    EXPECT_EQ(other.allocateBlock(9000), nullptr);
    EXPECT_EQ(one, nullptr);
    EXPECT_EQ(CodePageCache::inUse(), CodePageCache::kMaxInUse);

    full.release();
    EXPECT_EQ(CodePageCache::inUse(), before);
    uint8_t* two[2];
    ASSERT_TRUE(other.allocatePages(2, two, CodePageCache::kPageSize));
    EXPECT_EQ(two[0], pages[0]);
    EXPECT_EQ(two[1], pages[1]);
    uint8_t* again = other.allocateBlock(10000);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, block) << "blocks of other sizes are not kept";
  }
  EXPECT_EQ(CodePageCache::inUse(), before) << "a cache gives everything back when it goes";
}

TEST(CodePageCache, ReleaseAndReuseKeepPagesInUseFlat) {
  int before = CodePageCache::inUse();
  uint8_t* first[20] = {};
  for (int cycle = 0; cycle < 20; cycle++) {
    CodePageCache cache;
    uint8_t* pages[20];
    ASSERT_TRUE(cache.allocatePages(20, pages, CodePageCache::kPageSize));
    if (cycle == 0) std::copy(pages, pages + 20, first);
    EXPECT_TRUE(std::equal(pages, pages + 20, first)) << "cycle " << cycle;
    ASSERT_NE(cache.allocateBlock(20000), nullptr);
    cache.release();
    EXPECT_EQ(CodePageCache::inUse(), before);
  }
  std::printf("pages in use after 20 cycles: %d\n", CodePageCache::inUse());
}

}  // namespace
}  // namespace vylo
