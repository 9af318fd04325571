// Saved code images as files: a header, deflated page groups and a trailer
// that ends in the class hash, a CRC-32 and the seal under the runtime's key.
// A whole image loads; every damaged, foreign or resealed one is refused
// before anything of it is used.
#include "native/loading/code_image_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "compiler/arm/arm_encoding.h"
#include "compiler/codestore/page_group_reader.h"
#include "native/security/hmac_sha1.h"
#include "vm/host_text.h"

namespace vylo {
namespace {

using image_header::Check;

constexpr uint32_t kBase = vspace::kPageBase;
constexpr uint32_t kPage = vspace::kPageSize;
constexpr image_header::BuildWords kBuild{0x1234abcd, 0x00010000};

code_image_file::Binding binding(uint8_t classes, uint8_t key) {
  code_image_file::Binding b;
  for (size_t i = 0; i < b.classHash.size(); i++) b.classHash[i] = static_cast<uint8_t>(classes + 3 * i);
  for (size_t i = 0; i < b.key.size(); i++) b.key[i] = static_cast<uint8_t>(key ^ (7 * i));
  return b;
}

const code_image_file::Binding kBinding = binding(1, 0x5a);

uint32_t bl(uint32_t at, uint32_t target) {
  return arm::withBranchOffset(0xEB000000, arm::branchOffsetField(at, target));
}

// Ten pages (two groups) with code addresses, branches and ids on each.
// codeWord is the plain word at byte 12 of page 2.
std::vector<uint8_t> sampleImage(uint32_t expected = 0, const code_image_file::Binding& bound = kBinding,
                                 uint32_t codeWord = 0) {
  PageGroupWriter w;
  for (uint32_t k = 0; k < 10; k++) {
    uint32_t page = w.allocateExact(nullptr, k == 9 ? 100 : kPage);
    for (uint32_t at = page; at + 12 <= page + (k == 9 ? 100 : 512); at += 16) {
      EXPECT_TRUE(w.storeLiteral(at, {LiteralKind::CodeAddress, Operand::of(kBase + 8 * ((at >> 4) % 1000))}));
      w.storeBranch(at + 4, bl(at + 4, kBase + 4 * ((at >> 5) % 2000)));
      w.referenceId(at + 8, 1 + (at >> 4) % 3);
    }
    if (k == 2) w.storeInt(page + 12, codeWord);
  }
  w.defineId(1, kBase + 4);
  w.defineId(3, kBase + 9 * kPage);
  w.close();
  std::vector<uint8_t> file;
  std::string error;
  EXPECT_TRUE(code_image_file::write(w, kBuild, expected, {0, 0, 0, 7}, bound, &file, &error)) << error;
  return file;
}

// Reads the file and loads its pages; Ok only when both succeed.
Check load(const std::vector<uint8_t>& file, size_t length, std::string* error,
           const code_image_file::Binding& bound = kBinding) {
  code_image_file::Contents contents;
  Check check = code_image_file::read(file.data(), length, kBuild, 0, bound, &contents, error);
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
  ASSERT_EQ(code_image_file::read(file.data(), file.size(), kBuild, 0, kBinding, &contents, &error), Check::Ok)
      << error;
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

// One row per kind of damage: each is refused with its own answer. The
// trailer ends in the class hash, the CRC word and the seal (20, 4, 20 bytes);
// the CRC covers what follows the header, the seal every byte before it.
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
      {"header word 16, which nothing else reads", 17, 0x01, Check::Unsealed},
      {"trailer offset", 27, 0x04, Check::Unsealed},
      {"start of the deflated body", 28, 0x20, Check::Damaged},
      {"middle of the body", (28 + trailer) / 2, 0x01, Check::Damaged},
      {"end of the body", trailer - 1, 0x10, Check::Damaged},
      {"page count", trailer + 3, 0x02, Check::Damaged},
      {"id table", trailer + 12, 0x40, Check::Damaged},
      {"image writer tables", file.size() - 45, 0x07, Check::Damaged},
      {"class hash", file.size() - 30, 0x08, Check::Damaged},
      {"CRC word", file.size() - 21, 0x01, Check::Damaged},
      {"seal", file.size() - 1, 0x01, Check::Unsealed},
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
    EXPECT_TRUE(check == Check::Damaged || check == Check::Unsealed || (cut < 28 && check == Check::BadMagic))
        << "cut at " << cut;
  }
  EXPECT_EQ(load(file, file.size(), &error), Check::Ok) << error;
  EXPECT_EQ(CodePageCache::inUse(), 0);
}

// What a CRC cannot tell: a code word changed (the CRC made to match, the
// old seal kept), an image sealed under another key, and one compiled from
// other classes, sealed by the right key. Each is refused before its pages
// are inflated; the changed image itself is whole and loads when sealed.
TEST(CodeImageFile, ImagesNotSealedForTheSuiteAreRefused) {
  const std::vector<uint8_t> file = sampleImage();
  std::vector<uint8_t> changed = sampleImage(0, kBinding, 0xE7F000F0);
  std::string error;
  ASSERT_EQ(load(changed, changed.size(), &error), Check::Ok) << error;
  std::copy(file.end() - code_image_file::kSealSize, file.end(), changed.end() - code_image_file::kSealSize);
  struct Row {
    const char* what;
    std::vector<uint8_t> image;
    code_image_file::Binding reader;
    Check expected;
  };
  const Row rows[] = {
      {"a code word changed behind a matching CRC", changed, kBinding, Check::Unsealed},
      {"sealed under another key", sampleImage(0, binding(1, 0x5b)), kBinding, Check::Unsealed},
      {"read with another key", file, binding(1, 0x33), Check::Unsealed},
      {"compiled from other classes", sampleImage(0, binding(2, 0x5a)), kBinding, Check::OtherClasses},
      {"read for a suite of other classes", file, binding(9, 0x5a), Check::OtherClasses},
  };
  for (const Row& row : rows) {
    code_image_file::Contents contents;
    EXPECT_EQ(code_image_file::read(row.image.data(), row.image.size(), kBuild, 0, row.reader, &contents, &error),
              row.expected)
        << row.what;
    EXPECT_TRUE(contents.body.empty()) << row.what << ": nothing inflated";
  }
  EXPECT_EQ(CodePageCache::inUse(), 0);
}

uint32_t fromEnvironment(const char* name, uint32_t otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : otherwise;
}

// Seeded random damage anywhere, one to three bytes changed: the seal covers
// every byte, so each is refused. tools/image_damage_campaign runs more
// seeds and rounds through the environment.
TEST(CodeImageFile, ThousandRandomDamagesAreRefused) {
  const std::vector<uint8_t> file = sampleImage();
  uint32_t seed = fromEnvironment("VYLO_IMAGE_DAMAGE_SEED", 2026), refused = 0;
  uint32_t rounds = fromEnvironment("VYLO_IMAGE_DAMAGE_COUNT", 1000);
  for (uint32_t round = 0; round < rounds; round++) {
    std::vector<uint8_t> damaged = file;
    seed = seed * 1103515245 + 12345;
    size_t at = (seed >> 8) % damaged.size();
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

// One to three bytes changed between the header and the seal, then the CRC
// made to match again and, with a key, the seal made again under it.
// Returns how many of the rounds' images were refused.
uint32_t changedImagesRefused(const code_image_file::Binding* resealWith) {
  const std::vector<uint8_t> file = sampleImage();
  constexpr size_t kTail = 4 + code_image_file::kSealSize;
  uint32_t seed = fromEnvironment("VYLO_IMAGE_DAMAGE_SEED", 2026), refused = 0;
  uint32_t rounds = fromEnvironment("VYLO_IMAGE_DAMAGE_COUNT", 1000);
  for (uint32_t round = 0; round < rounds; round++) {
    std::vector<uint8_t> changed = file;
    for (uint32_t n = 1 + round % 3; n > 0; n--) {
      seed = seed * 1103515245 + 12345;
      changed[28 + (seed >> 8) % (changed.size() - 28 - kTail)] ^= static_cast<uint8_t>(1 + (seed >> 24) % 255);
    }
    size_t crcAt = changed.size() - kTail;
    uint32_t crc = Vylo_crc32(0, changed.data() + 28, static_cast<uint32_t>(crcAt - 28));
    for (int k = 0; k < 4; k++) changed[crcAt + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
    if (resealWith != nullptr) {
      size_t sealAt = changed.size() - code_image_file::kSealSize;
      security::hmacSha1(resealWith->key.data(), resealWith->key.size(), changed.data(), sealAt, &changed[sealAt]);
    }
    std::string error;
    refused += load(changed, changed.size(), &error) != Check::Ok;
  }
  EXPECT_EQ(CodePageCache::inUse(), 0);
  return refused;
}

// Damage behind a matching checksum, as anyone who can write the file can
// make it: the seal still belongs to the old bytes, so every one is refused.
TEST(CodeImageFile, DamageBehindAMatchingChecksumIsRefused) {
  uint32_t rounds = fromEnvironment("VYLO_IMAGE_DAMAGE_COUNT", 1000);
  uint32_t refused = changedImagesRefused(nullptr);
  std::printf("damages behind a matching checksum refused: %u of %u\n", refused, rounds);
  EXPECT_EQ(refused, rounds);
}

// Changes sealed again with the key itself reach the trailer's counts, the
// deflate stream and the page groups: each image is refused or loads, and
// nothing reads or writes outside its buffers.
TEST(CodeImageFile, ResealedChangesNeverCrash) {
  uint32_t rounds = fromEnvironment("VYLO_IMAGE_DAMAGE_COUNT", 1000);
  uint32_t refused = changedImagesRefused(&kBinding);
  std::printf("resealed changes refused: %u of %u\n", refused, rounds);
  EXPECT_GT(refused, rounds / 2);
}

}  // namespace
}  // namespace vylo
