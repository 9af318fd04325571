// Saved code images as files: a header, deflated page groups and a trailer
// closed by a CRC-32 of everything after the header. A whole image loads;
// every damaged one is refused before anything of it is used.
#include "native/code_image_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "compiler/arm/arm_encoding.h"
#include "compiler/codestore/page_group_reader.h"
#include "vm/host_text.h"

namespace vylo {
namespace {

using image_header::Check;

constexpr uint32_t kBase = vspace::kPageBase;
constexpr uint32_t kPage = vspace::kPageSize;
constexpr image_header::BuildWords kBuild{0x1234abcd, 0x00010000};

uint32_t bl(uint32_t at, uint32_t target) {
  return arm::withBranchOffset(0xEB000000, arm::branchOffsetField(at, target));
}

// Ten pages (two groups) with code addresses, branches and ids on each.
std::vector<uint8_t> sampleImage(uint32_t expected = 0) {
  PageGroupWriter w;
  for (uint32_t k = 0; k < 10; k++) {
    uint32_t page = w.allocateExact(nullptr, k == 9 ? 100 : kPage);
    for (uint32_t at = page; at + 12 <= page + (k == 9 ? 100 : 512); at += 16) {
      EXPECT_TRUE(w.storeLiteral(at, {LiteralKind::CodeAddress, Operand::of(kBase + 8 * ((at >> 4) % 1000))}));
      w.storeBranch(at + 4, bl(at + 4, kBase + 4 * ((at >> 5) % 2000)));
      w.referenceId(at + 8, 1 + (at >> 4) % 3);
    }
  }
  w.defineId(1, kBase + 4);
  w.defineId(3, kBase + 9 * kPage);
  w.close();
  std::vector<uint8_t> file;
  std::string error;
  EXPECT_TRUE(code_image_file::write(w, kBuild, expected, {0, 0, 0, 7}, &file, &error)) << error;
  return file;
}

// Reads the file and loads its pages; Ok only when both succeed.
Check load(const std::vector<uint8_t>& file, size_t length, std::string* error) {
  code_image_file::Contents contents;
  Check check = code_image_file::read(file.data(), length, kBuild, 0, &contents, error);
  if (check != Check::Ok) return check;
  CodePageCache cache;
  PageGroupReader reader(cache, contents.pageCount);
  reader.bindIds(contents.idAddresses);
  if (!reader.load(contents.body.data(), contents.body.size())) {
    *error = reader.error();
    return Check::Damaged;
  }
  return Check::Ok;
}

TEST(CodeImageFile, AWholeImageLoadsWithItsIdsAndTables) {
  std::vector<uint8_t> file = sampleImage();
  code_image_file::Contents contents;
  std::string error;
  ASSERT_EQ(code_image_file::read(file.data(), file.size(), kBuild, 0, &contents, &error), Check::Ok) << error;
  EXPECT_EQ(contents.pageCount, 10u);
  EXPECT_EQ(contents.idAddresses, (std::vector<uint32_t>{0, kBase + 4, 0, kBase + 9 * kPage}));
  EXPECT_EQ(contents.tables, (std::vector<uint8_t>{0, 0, 0, 7}));
  CodePageCache cache;
  PageGroupReader reader(cache, contents.pageCount);
  reader.bindIds(contents.idAddresses);
  ASSERT_TRUE(reader.load(contents.body.data(), contents.body.size())) << reader.error();
  uint32_t at = kBase + 3 * kPage + 16;
  uint32_t word = *reinterpret_cast<uint32_t*>(reader.realAddress({at}));
  EXPECT_EQ(word, reader.realAddress({kBase + 8 * ((at >> 4) % 1000)}));
  EXPECT_EQ(*reinterpret_cast<uint32_t*>(reader.realAddress({kBase + 8})), 0u) << "id 2 was never bound";
  EXPECT_EQ(*reinterpret_cast<uint32_t*>(reader.realAddress({kBase + 24})), reader.addressOfId(3));
  EXPECT_EQ(reader.addressOfId(3), reader.realAddress({kBase + 9 * kPage}));
}

// One row per kind of damage: each is refused with its own answer.
TEST(CodeImageFile, DamagedImagesAreRefused) {
  const std::vector<uint8_t> file = sampleImage();
  uint32_t trailer = static_cast<uint32_t>(file[24]) << 24 | file[25] << 16 | file[26] << 8 | file[27];
  struct Row {
    const char* what;
    size_t at;
    uint8_t flip;
    Check expected;
  };
  const Row rows[] = {
      {"magic", 0, 0x01, Check::BadMagic},
      {"first build word", 5, 0x80, Check::OtherBuild},
      {"second build word", 11, 0x04, Check::OtherBuild},
      {"trailer offset", 27, 0x04, Check::Damaged},
      {"start of the deflated body", 28, 0x20, Check::Damaged},
      {"middle of the body", (28 + trailer) / 2, 0x01, Check::Damaged},
      {"end of the body", trailer - 1, 0x10, Check::Damaged},
      {"page count", trailer + 3, 0x02, Check::Damaged},
      {"id table", trailer + 12, 0x40, Check::Damaged},
      {"image writer tables", file.size() - 5, 0x07, Check::Damaged},
      {"end word", file.size() - 1, 0x01, Check::Damaged},
  };
  for (const Row& row : rows) {
    std::vector<uint8_t> damaged = file;
    damaged[row.at] ^= row.flip;
    std::string error;
    EXPECT_EQ(load(damaged, damaged.size(), &error), row.expected) << row.what;
  }
  std::string error;
  std::vector<uint8_t> other = sampleImage(5);
  EXPECT_EQ(load(other, other.size(), &error), Check::OtherExpected) << "a non-zero expected word";
  for (size_t cut = 0; cut < file.size(); cut += 1 + cut / 9) {
    Check check = load(file, cut, &error);
    EXPECT_TRUE(check == Check::Damaged || (cut < 28 && check == Check::BadMagic)) << "cut at " << cut;
  }
  EXPECT_EQ(load(file, file.size(), &error), Check::Ok) << error;
  EXPECT_EQ(CodePageCache::inUse(), 0);
}

uint32_t fromEnvironment(const char* name, uint32_t otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : otherwise;
}

// Seeded random damage anywhere but the two header words no reader checks:
// one to three bytes changed. tools/image_damage_campaign runs more seeds
// and rounds through the environment.
TEST(CodeImageFile, ThousandRandomDamagesAreRefused) {
  const std::vector<uint8_t> file = sampleImage();
  uint32_t seed = fromEnvironment("VYLO_IMAGE_DAMAGE_SEED", 2026), refused = 0;
  uint32_t rounds = fromEnvironment("VYLO_IMAGE_DAMAGE_COUNT", 1000);
  for (uint32_t round = 0; round < rounds; round++) {
    std::vector<uint8_t> damaged = file;
    size_t at;
    do {
      seed = seed * 1103515245 + 12345;
      at = (seed >> 8) % damaged.size();
    } while (at >= 16 && at < 24);
    seed = seed * 1103515245 + 12345;
    damaged[at] ^= static_cast<uint8_t>(1 + (seed >> 24) % 255);
    for (uint32_t more = (seed >> 12) % 3; more > 0; more--) {
      seed = seed * 1103515245 + 12345;
      size_t next = 24 + (seed >> 8) % (damaged.size() - 24);
      damaged[next] = static_cast<uint8_t>(seed >> 24);
    }
    std::string error;
    refused += load(damaged, damaged.size(), &error) != Check::Ok;
  }
  std::printf("random damages refused: %u of %u\n", refused, rounds);
  EXPECT_EQ(refused, rounds);
  EXPECT_EQ(CodePageCache::inUse(), 0);
}

// Damage past the checksum: the end word is made to match again, so the
// trailer's counts, the deflate stream and the page groups meet it. Each
// image is refused or loads; nothing reads or writes outside its buffers.
TEST(CodeImageFile, DamageBehindAMatchingChecksumNeverCrashes) {
  const std::vector<uint8_t> file = sampleImage();
  uint32_t seed = fromEnvironment("VYLO_IMAGE_DAMAGE_SEED", 2026), refused = 0;
  uint32_t rounds = fromEnvironment("VYLO_IMAGE_DAMAGE_COUNT", 1000);
  for (uint32_t round = 0; round < rounds; round++) {
    std::vector<uint8_t> damaged = file;
    for (uint32_t n = 1 + round % 3; n > 0; n--) {
      seed = seed * 1103515245 + 12345;
      damaged[28 + (seed >> 8) % (damaged.size() - 32)] ^= static_cast<uint8_t>(1 + (seed >> 24) % 255);
    }
    uint32_t crc = Vylo_crc32(0, damaged.data() + 28, static_cast<uint32_t>(damaged.size() - 32));
    for (int k = 0; k < 4; k++) damaged[damaged.size() - 4 + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
    std::string error;
    refused += load(damaged, damaged.size(), &error) != Check::Ok;
  }
  std::printf("damages behind a matching checksum refused: %u of %u\n", refused, rounds);
  EXPECT_GT(refused, rounds / 2);
  EXPECT_EQ(CodePageCache::inUse(), 0);
}

}  // namespace
}  // namespace vylo
