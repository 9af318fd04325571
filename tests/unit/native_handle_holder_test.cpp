// The record of the running suite's code: it keeps one owner of code pages,
// gives back the one it replaces, and gives its own back at the end of the run.
#include "vm/native_handle_holder.h"

#include <gtest/gtest.h>

#include "compiler/codestore/code_page_cache.h"

namespace vylo {
namespace {

TEST(NativeHandleHolder, KeepsThePagesUntilReplacedOrTheRunEnds) {
  int base = CodePageCache::inUse();
  uint8_t* pages[2];
  auto first = std::make_shared<CodePageCache>();
  ASSERT_TRUE(first->allocatePages(1, pages, CodePageCache::kPageSize));
  NativeHandleHolder::create(nullptr, first);
  first.reset();  // the compiler forgets the pages; the record keeps them
  EXPECT_EQ(CodePageCache::inUse(), base + 1);

  auto second = std::make_shared<CodePageCache>();
  ASSERT_TRUE(second->allocatePages(2, pages, CodePageCache::kPageSize));
  NativeHandleHolder::create(nullptr, second);
  NativeHandleHolder::create(nullptr, second);  // the same pages again stay
  EXPECT_EQ(CodePageCache::inUse(), base + 2);

  NativeHandleHolder::release();  // the end of the run
  EXPECT_FALSE(NativeHandleHolder::held());
  EXPECT_EQ(CodePageCache::inUse(), base);
}

}  // namespace
}  // namespace vylo
