// The zlib glue over archives made by the host's jar and zip tools, and
// over its own deflate output. Compressed bytes are never compared: only
// what they inflate to.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "native/file/vylo_zip.h"
#include "vm/host_text.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t u16(const Bytes& b, size_t at) { return b.at(at) | b.at(at + 1) << 8; }
uint32_t u32(const Bytes& b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

struct Member {
  std::string name;
  uint32_t method, crc, size;
  Bytes compressed;
};

// The members by the central directory (jar writes its sizes after the
// data, so the local headers alone do not give them).
std::vector<Member> membersOf(const Bytes& zip) {
  size_t end = zip.size() - 22;
  while (end > 0 && u32(zip, end) != 0x06054b50) end--;
  std::vector<Member> members;
  size_t at = u32(zip, end + 16);
  for (uint32_t i = 0, count = u16(zip, end + 10); i < count; i++) {
    EXPECT_EQ(u32(zip, at), 0x02014b50u);
    Member m;
    m.method = u16(zip, at + 10);
    m.crc = u32(zip, at + 16);
    uint32_t compressedSize = u32(zip, at + 20);
    m.size = u32(zip, at + 24);
    uint32_t nameLength = u16(zip, at + 28);
    m.name.assign(zip.begin() + at + 46, zip.begin() + at + 46 + nameLength);
    size_t local = u32(zip, at + 42);
    size_t data = local + 30 + u16(zip, local + 26) + u16(zip, local + 28);
    m.compressed.assign(zip.begin() + data, zip.begin() + data + compressedSize);
    members.push_back(m);
    at += 46 + nameLength + u16(zip, at + 30) + u16(zip, at + 32);
  }
  return members;
}

struct Inflated {
  int32_t result = 0;
  Bytes bytes;
};

// Inflates with the input handed over inStep bytes and the output taken
// outStep bytes at a time, until the end, an error or a call that neither
// took nor gave anything.
Inflated inflateInSteps(const Bytes& input, size_t inStep, size_t outStep, bool withHeader = false,
                        int32_t windowBits = 0) {
  z_stream stream;
  Inflated out;
  if (windowBits != 0) {
    stream = z_stream{};
    EXPECT_EQ(inflateInit2(&stream, windowBits), Z_OK);
  } else {
    EXPECT_EQ(Vylo_inflateInit(&stream, withHeader ? 1 : 0), 0);
  }
  size_t position = 0;
  Bytes window(outStep);
  for (;;) {
    int32_t available = static_cast<int32_t>(std::min(inStep, input.size() - position));
    int32_t consumed = -1, produced = -1;
    out.result = Vylo_inflate(&stream, input.data() + position, available, window.data(),
                              static_cast<int32_t>(outStep), &consumed, &produced);
    EXPECT_TRUE(consumed >= 0 && consumed <= available && produced >= 0 && produced <= static_cast<int32_t>(outStep));
    position += consumed;
    out.bytes.insert(out.bytes.end(), window.begin(), window.begin() + produced);
    if (out.result != 0 || (consumed == 0 && produced == 0)) break;
  }
  EXPECT_EQ(Vylo_inflateEnd(&stream), 0);
  return out;
}

Bytes randomBytes(size_t n, uint32_t seed) {
  Bytes b(n);
  for (uint8_t& x : b) {
    seed = seed * 1103515245u + 12345u;
    x = static_cast<uint8_t>(seed >> 16);
  }
  return b;
}

// Deflates through the glue at level 3, outStep bytes of output a call,
// then finishes; optionally flushes (full) after every inStep bytes.
Bytes deflateInSteps(const Bytes& input, size_t inStep, size_t outStep, bool flushEachStep) {
  z_stream stream;
  EXPECT_EQ(Vylo_deflateInit(&stream, 3), 0);
  Bytes out, window(outStep);
  size_t position = 0;
  int32_t result = 0;
  auto call = [&](int32_t available, int32_t mode) {
    int32_t consumed = -1, produced = -1;
    result = Vylo_deflate(&stream, input.data() + position, available, window.data(),
                          static_cast<int32_t>(outStep), mode, &consumed, &produced);
    position += consumed;
    out.insert(out.end(), window.begin(), window.begin() + produced);
    return produced == static_cast<int32_t>(outStep);
  };
  while (position < input.size()) {
    size_t stop = std::min(input.size(), position + inStep);
    while (position < stop && result == 0) call(static_cast<int32_t>(stop - position), Z_NO_FLUSH);
    while (flushEachStep && result == 0 && call(0, Z_FULL_FLUSH)) {
    }
  }
  while (result == 0) call(0, Z_FINISH);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Vylo_deflateEnd(&stream), 0);
  return out;
}

const char* kArchives[] = {"by-jar.jar", "by-zip-9.zip", "by-zip-1.zip"};

TEST(ZipGlue, MembersOfJarAndZipArchivesInflateToWhatUnzipGives) {
  for (const char* archive : kArchives) {
    std::vector<Member> members = membersOf(readFile(std::string(VYLO_ZIP_FIXTURES) + "/" + archive));
    int deflated = 0;
    for (const Member& m : members) {
      if (m.method != 8) continue;
      deflated++;
      SCOPED_TRACE(std::string(archive) + " " + m.name);
      Bytes expected = m.name.back() == '/' ? Bytes() : readFile(std::string(VYLO_ZIP_FIXTURES) + "/members/" + m.name);
      ASSERT_EQ(expected.size(), m.size);
      // All at once, then in small uneven steps of both input and output.
      for (auto [inStep, outStep] : {std::pair<size_t, size_t>{1 << 20, m.size + 1}, {1, 7}, {5, 256}, {300, 1}}) {
        Inflated got = inflateInSteps(m.compressed, inStep, outStep);
        EXPECT_EQ(got.result, 1) << inStep << "/" << outStep;
        EXPECT_TRUE(got.bytes == expected) << inStep << "/" << outStep;
      }
      EXPECT_EQ(Vylo_crc32(0, expected.data(), static_cast<uint32_t>(expected.size())), m.crc);
    }
    EXPECT_GE(deflated, 3) << archive;
  }
}

TEST(ZipGlue, RawInflateHasTheFullWindowAndDeflateAWindowOf16K) {
  // far.bin repeats a block 21000 bytes on: the archivers reach back for it.
  std::vector<Member> members = membersOf(readFile(std::string(VYLO_ZIP_FIXTURES) + "/by-zip-9.zip"));
  auto far = std::find_if(members.begin(), members.end(), [](const Member& m) { return m.name == "data/far.bin"; });
  ASSERT_NE(far, members.end());
  EXPECT_EQ(inflateInSteps(far->compressed, 4096, 4096).result, 1);
  EXPECT_EQ(inflateInSteps(far->compressed, 4096, 4096, false, -14).result, -1);
  // What the glue deflates never reaches beyond 16 KB.
  Bytes data = readFile(std::string(VYLO_ZIP_FIXTURES) + "/members/data/far.bin");
  Inflated narrow = inflateInSteps(deflateInSteps(data, data.size(), 256, false), 4096, 4096, false, -14);
  EXPECT_EQ(narrow.result, 1);
  EXPECT_TRUE(narrow.bytes == data);
}

TEST(ZipGlue, DeflatedDataInflatesBackWhateverTheSteps) {
  for (size_t size : {0u, 1u, 255u, 256u, 257u, 100000u}) {
    Bytes data = randomBytes(size, static_cast<uint32_t>(size));
    // Low-entropy data too, so that matches and long codes occur.
    Bytes text = data;
    for (uint8_t& x : text) x = static_cast<uint8_t>('a' + x % 5);
    for (const Bytes* input : {&data, &text}) {
      for (bool flushing : {false, true}) {
        Bytes compressed = deflateInSteps(*input, 1000, 256, flushing);
        Inflated back = inflateInSteps(compressed, 256, 256);
        EXPECT_EQ(back.result, 1) << size;
        EXPECT_TRUE(back.bytes == *input) << size << (flushing ? " flushing" : "");
      }
    }
  }
}

TEST(ZipGlue, TheHeaderFormReadsZlibStreamsThatRawInflateRefuses) {
  Bytes data = randomBytes(5000, 7);
  for (uint8_t& x : data) x &= 0x0f;
  uLongf length = compressBound(static_cast<uLong>(data.size()));
  Bytes wrapped(length);
  ASSERT_EQ(compress(wrapped.data(), &length, data.data(), static_cast<uLong>(data.size())), Z_OK);
  wrapped.resize(length);
  Inflated withHeader = inflateInSteps(wrapped, 100, 300, true);
  EXPECT_EQ(withHeader.result, 1);
  EXPECT_TRUE(withHeader.bytes == data);
  EXPECT_EQ(inflateInSteps(wrapped, 100, 300).result, -1);
  // A damaged checksum is corrupt data in the header form.
  wrapped.back() ^= 1;
  EXPECT_EQ(inflateInSteps(wrapped, 100, 300, true).result, -1);
}

TEST(ZipGlue, TruncatedAndDamagedStreamsStopWithoutLooping) {
  Bytes data = randomBytes(20000, 3);
  for (uint8_t& x : data) x &= 0x1f;
  Bytes compressed = deflateInSteps(data, data.size(), 4096, false);
  // Cut short: everything is taken, and then nothing more comes.
  for (size_t cut : {size_t{0}, size_t{1}, compressed.size() / 2, compressed.size() - 1}) {
    Inflated got = inflateInSteps(Bytes(compressed.begin(), compressed.begin() + cut), 64, 512);
    EXPECT_EQ(got.result, 0) << cut;
    EXPECT_TRUE(std::equal(got.bytes.begin(), got.bytes.end(), data.begin())) << cut;
  }
  // A reserved block type is corrupt from the first byte on.
  Bytes reserved = compressed;
  reserved[0] |= 0x06;
  EXPECT_EQ(inflateInSteps(reserved, 64, 512).result, -1);
  // Any flipped bit ends in the end marker, corrupt data or want of input.
  int detected = 0;
  for (size_t bit = 0; bit < compressed.size() * 8; bit += 97) {
    Bytes flipped = compressed;
    flipped[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
    Inflated got = inflateInSteps(flipped, 64, 512);
    ASSERT_TRUE(got.result >= -1 && got.result <= 1);
    if (got.result != 1 || got.bytes != data) detected++;
  }
  EXPECT_GT(detected, 0);
}

TEST(ZipGlue, ARepeatedFlushWithoutInputIsRefused) {
  z_stream stream;
  ASSERT_EQ(Vylo_deflateInit(&stream, 3), 0);
  Bytes data = randomBytes(100, 1), out(256);
  int32_t consumed = 0, produced = 0;
  EXPECT_EQ(Vylo_deflate(&stream, data.data(), 100, out.data(), 256, Z_NO_FLUSH, &consumed, &produced), 0);
  EXPECT_EQ(consumed, 100);
  EXPECT_EQ(Vylo_deflate(&stream, nullptr, 0, out.data(), 256, Z_FULL_FLUSH, &consumed, &produced), 0);
  EXPECT_GT(produced, 0);
  EXPECT_EQ(Vylo_deflate(&stream, nullptr, 0, out.data(), 256, Z_FULL_FLUSH, &consumed, &produced), -1);
  EXPECT_EQ(produced, 0);
  // Finishing is still possible, and ends the stream.
  EXPECT_EQ(Vylo_deflate(&stream, nullptr, 0, out.data(), 256, Z_FINISH, &consumed, &produced), 1);
  EXPECT_EQ(Vylo_deflateEnd(&stream), 0);
}

TEST(ZipGlue, EndingAStreamNeverStartedOrEndedIsRefused) {
  z_stream zeroed{};
  EXPECT_EQ(Vylo_deflateEnd(nullptr), -1);
  EXPECT_EQ(Vylo_deflateEnd(&zeroed), -1);
  z_stream stream;
  ASSERT_EQ(Vylo_deflateInit(&stream, 3), 0);
  EXPECT_EQ(Vylo_deflateEnd(&stream), 0);
  EXPECT_EQ(Vylo_deflateEnd(&stream), -1);
  ASSERT_EQ(Vylo_inflateInit(&stream, 0), 0);
  EXPECT_EQ(Vylo_inflateEnd(&stream), 0);
  EXPECT_EQ(Vylo_inflateEnd(&stream), -1);
  // Level outside 0-9 (and the default -1 aside): zlib refuses to start.
  EXPECT_EQ(Vylo_deflateInit(&stream, 12), -1);
}

TEST(ZipGlue, ZlibMemoryComesZeroed) {
  for (auto [alloc, release] : {std::pair{Vylo_inflateAlloc, Vylo_inflateFree}, {Vylo_deflateAlloc, Vylo_deflateFree}}) {
    auto* block = static_cast<uint8_t*>(alloc(nullptr, 300, 7));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::count(block, block + 2100, 0), 2100);
    release(nullptr, block);
  }
}

}  // namespace
