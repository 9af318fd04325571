// Strings of a saved code image: records in the pages, long ones' characters
// in the trailer, interned chains per bucket; written to a file and loaded,
// every reference resolves to the loaded copy.
#include "compiler/codestore/image_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "compiler/codestore/page_group_reader.h"
#include "compiler/codestore/page_group_writer.h"
#include "native/loading/code_image_file.h"

namespace vylo {
namespace {

constexpr image_header::BuildWords kBuild{0x600df00d, 0x00020000};
constexpr ImageWriter::Layout kLayout{0x00123450, 2336, 64};

// Takes an address in this process, not one in the image, so callers pass what the reader has
// resolved.
uint32_t wordAt(uint32_t address) { return *reinterpret_cast<const uint32_t*>(address); }

// The count is in UTF-16 units of two bytes each, hence 2 * count bytes copied.
std::u16string charsAt(uint32_t address, uint32_t count) {
  std::u16string s(count, u'\0');
  std::memcpy(&s[0], reinterpret_cast<const void*>(address), 2 * count);
  return s;
}

TEST(ImageWriter, StringsResolveToTheLoadedCopiesLongOnesThroughTheTrailer) {
  PageGroupWriter store;
  ImageWriter writer(store, kLayout);
  std::u16string alpha = u"alpha";
  std::u16string sameBucket;
  // Tries "saa", "sba" and so on, the second letter changing fastest (i = 27 gives "sbb"), until
  // one falls into the bucket of alpha. The chain checks below need two Strings in one bucket.
  for (int i = 0; sameBucket.empty(); i++) {
    std::u16string candidate = u"s" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                               std::u16string(1, static_cast<char16_t>(u'a' + i / 26));
    if (ImageWriter::bucketOf(candidate, kLayout.bucketCount) == ImageWriter::bucketOf(alpha, kLayout.bucketCount)) {
      sameBucket = candidate;
    }
  }
  std::u16string longText(5000, u'x');
  // Cycling through A to Z instead of one repeated letter lets a shifted or lost stretch show in
  // the comparison.
  for (size_t i = 0; i < longText.size(); i++) longText[i] = static_cast<char16_t>(u'A' + i % 26);
  // The address of each element serves as a String's identity; the values are not set.
  int keys[3];
  uint32_t alphaId = writer.addString(&keys[0], alpha);
  uint32_t longId = writer.addString(&keys[1], longText);
  // Added after alpha on purpose: the later String heads the bucket and links to the earlier one.
  uint32_t sameId = writer.addString(&keys[2], sameBucket);
  EXPECT_EQ(writer.addString(&keys[0], alpha), alphaId) << "found by identity";
  std::string error;
  ASSERT_TRUE(writer.writeObjects(&error)) << error;
  // One lock for each String beyond the table: 2336 + 3 = 2339. The second addString of alpha adds
  // none.
  EXPECT_EQ(writer.lockCount(), kLayout.lockTableSize + 3);
  store.close();
  std::vector<uint8_t> file;
  ASSERT_TRUE(code_image_file::write(store, kBuild, 0, writer.tables(), {}, &file, &error)) << error;

  code_image_file::Contents contents;
  ASSERT_EQ(code_image_file::read(file.data(), file.size(), kBuild, 0, {}, &contents, &error), image_header::Check::Ok);
  ImageTables tables;
  uint32_t ids = static_cast<uint32_t>(contents.idAddresses.size() - 1);
  ASSERT_TRUE(ImageTables::read(contents.tables, ids, contents.pageCount, &tables, &error)) << error;
  ASSERT_EQ(tables.longStrings.size(), 1u) << "the 5000-char String lies in the trailer";
  EXPECT_EQ(tables.longStrings[0].bytes.size(), 10000u);
  EXPECT_EQ(tables.lockCount, kLayout.lockTableSize + 3);
  ASSERT_EQ(tables.bucketHeads.size(), kLayout.bucketCount);
  // A bucket head is an id, whereas the link inside a record is checked below as a loaded address.
  EXPECT_EQ(tables.bucketHeads[ImageWriter::bucketOf(alpha, kLayout.bucketCount)], sameId) << "the later one heads";

  CodePageCache cache;
  PageGroupReader reader(cache, contents.pageCount);
  reader.bindIds(contents.idAddresses);
  // A reference, not a copy: the address of these bytes goes into the loaded record, so the vector
  // must neither move nor be resized while the record is read.
  std::vector<uint8_t>& loadedChars = tables.longStrings[0].bytes;
  reader.defineId(tables.longStrings[0].id, reinterpret_cast<uint32_t>(loadedChars.data()));
  ASSERT_TRUE(reader.load(contents.body.data(), contents.body.size())) << reader.error();

  uint32_t alphaAt = reader.addressOfId(alphaId);
  // Stops the test here, as the reads below would otherwise go through address 0.
  ASSERT_NE(alphaAt, 0u);
  EXPECT_EQ(wordAt(alphaAt), kLayout.stringVTable);
  EXPECT_EQ(wordAt(alphaAt + 4), 7u);
  // alpha was added first, so its number is 2336, the first past the lock table; the word holds it
  // doubled with the low bit set, 4673.
  EXPECT_EQ(wordAt(alphaAt + 8), 2 * kLayout.lockTableSize + 1);
  EXPECT_EQ(wordAt(alphaAt + 12), 0u);
  EXPECT_EQ(charsAt(wordAt(alphaAt + 16), wordAt(alphaAt + 20)), alpha);
  EXPECT_EQ(wordAt(alphaAt + 24), 0u) << "first of its bucket";
  EXPECT_EQ(wordAt(alphaAt + 28), 1u);
  uint32_t sameAt = reader.addressOfId(sameId);
  EXPECT_EQ(wordAt(sameAt + 24), alphaAt) << "chained to the earlier String of its bucket";
  EXPECT_EQ(charsAt(wordAt(sameAt + 16), wordAt(sameAt + 20)), sameBucket);
  uint32_t longAt = reader.addressOfId(longId);
  EXPECT_EQ(wordAt(longAt + 16), reinterpret_cast<uint32_t>(loadedChars.data())) << "the loaded copy";
  EXPECT_EQ(wordAt(longAt + 20), 5000u);
  EXPECT_EQ(charsAt(wordAt(longAt + 16), 5000), longText);
  // Comes after the last read, since the addresses used above lie in pages loaded through this
  // cache.
  cache.release();
}

// Tables cut short or naming ids the image does not have are refused.
TEST(ImageWriter, DamagedTablesAreRefused) {
  PageGroupWriter store;
  ImageWriter writer(store, kLayout);
  int key;
  writer.addString(&key, std::u16string(5000, u'q'));
  std::string error;
  ASSERT_TRUE(writer.writeObjects(&error)) << error;
  store.close();
  const std::vector<uint8_t> bytes = writer.tables();
  uint32_t ids = store.idCount();
  ImageTables tables;
  // The undamaged tables must be accepted first, so that the refusals below come from the damage
  // alone.
  ASSERT_TRUE(ImageTables::read(bytes, ids, store.pagesWritten(), &tables, &error)) << error;
  // Cuts at 0, 1, 2, 3, 4, 5, 7, 9, 11, 14 and on in growing steps: dense over the first fields,
  // sparser later, and never at the full length.
  for (size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 5) {
    std::vector<uint8_t> shorter(bytes.begin(), bytes.begin() + static_cast<long>(cut));
    EXPECT_FALSE(ImageTables::read(shorter, ids, store.pagesWritten(), &tables, &error)) << "cut at " << cut;
  }
  EXPECT_FALSE(ImageTables::read(bytes, ids - 1, store.pagesWritten(), &tables, &error)) << "an id beyond the image";
  std::vector<uint8_t> odd = bytes;
  // Behind the bucket count lie 64 heads of 4 bytes and 8 bytes more, so size - 265 is the count's
  // last byte. The count is stored high byte first, which makes this the low one: 64 becomes 63.
  odd[bytes.size() - 8 - 4 * kLayout.bucketCount - 1] = 63;  // 63 buckets
  EXPECT_FALSE(ImageTables::read(odd, ids, store.pagesWritten(), &tables, &error));
  // The message shows that the count itself was refused, not the bytes left over by one head
  // fewer.
  EXPECT_EQ(error, "bucket count");
}

}  // namespace
}  // namespace vylo
