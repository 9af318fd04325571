// The digest natives over the digest classes' state arrays: the published
// vectors of RFC 1319, RFC 1321 and FIPS 180-1, then every length 0..200 fed
// in randomly cut pieces against the host JVM's answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "native/security/digests.h"
#include "tests/unit/crypto_arrays.h"

extern "C" {
using vylo::ArrayObject;
void vylo_native_Md2Digest_nativeUpdate(ArrayObject*, int32_t, int32_t, ArrayObject*, ArrayObject*, ArrayObject*,
                                        ArrayObject*);
void vylo_native_Md2Digest_nativeDigest(ArrayObject*, int32_t, int32_t, ArrayObject*, int32_t, ArrayObject*,
                                        ArrayObject*, ArrayObject*, ArrayObject*);
void vylo_native_Md5Digest_nativeUpdate(ArrayObject*, int32_t, int32_t, ArrayObject*, ArrayObject*, ArrayObject*,
                                        ArrayObject*);
void vylo_native_Md5Digest_nativeDigest(ArrayObject*, int32_t, int32_t, ArrayObject*, int32_t, ArrayObject*,
                                        ArrayObject*, ArrayObject*, ArrayObject*);
void vylo_native_Sha1Digest_nativeUpdate(ArrayObject*, int32_t, int32_t, ArrayObject*, ArrayObject*, ArrayObject*,
                                         ArrayObject*);
void vylo_native_Sha1Digest_nativeDigest(ArrayObject*, int32_t, int32_t, ArrayObject*, int32_t, ArrayObject*,
                                         ArrayObject*, ArrayObject*, ArrayObject*);
}

namespace vylo {
namespace {

using testing::FakeArrays;

std::string hex(const std::vector<uint8_t>& bytes) {
  std::string out;
  char two[3];
  for (uint8_t b : bytes) {
    std::snprintf(two, sizeof two, "%02x", b);
    out += two;
  }
  return out;
}

std::vector<uint8_t> ascii(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// One digest object's arrays, in the order its natives take them.
struct DigestArrays {
  std::string algorithm;
  ArrayObject* state;
  ArrayObject* count;
  ArrayObject* third;  // MD2: checksum; MD5, SHA-1: bit count
  ArrayObject* buffer;
  int length;

  DigestArrays(FakeArrays& arrays, const std::string& name) : algorithm(name) {
    count = arrays.ints(1);
    if (name == "MD2") {
      state = arrays.ints(16);
      third = arrays.ints(16);
      buffer = arrays.zeroBytes(16);
      length = 16;
      return;
    }
    third = arrays.ints(2);
    buffer = arrays.ints(16);
    const uint32_t md5[] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
    int words = name == "MD5" ? 4 : 5;
    state = arrays.ints(words);
    std::memcpy(arrayData<uint32_t>(state), md5, words * 4);
    length = name == "MD5" ? 16 : 20;
  }

  void update(ArrayObject* data, int32_t offset, int32_t n) {
    if (algorithm == "MD2") vylo_native_Md2Digest_nativeUpdate(data, offset, n, state, count, third, buffer);
    if (algorithm == "MD5") vylo_native_Md5Digest_nativeUpdate(data, offset, n, state, count, third, buffer);
    if (algorithm == "SHA-1") vylo_native_Sha1Digest_nativeUpdate(data, offset, n, state, count, third, buffer);
  }

  std::string digest(ArrayObject* data, int32_t offset, int32_t n, FakeArrays& arrays) {
    ArrayObject* out = arrays.zeroBytes(length + 3);
    if (algorithm == "MD2") vylo_native_Md2Digest_nativeDigest(data, offset, n, out, 3, state, count, third, buffer);
    if (algorithm == "MD5") vylo_native_Md5Digest_nativeDigest(data, offset, n, out, 3, state, count, third, buffer);
    if (algorithm == "SHA-1") {
      vylo_native_Sha1Digest_nativeDigest(data, offset, n, out, 3, state, count, third, buffer);
    }
    std::vector<uint8_t> all = FakeArrays::contents(out);
    return hex(std::vector<uint8_t>(all.begin() + 3, all.end()));
  }

  // Every array's contents, to compare a state with the initial one.
  std::string snapshot() const {
    return hex(FakeArrays::contents(state)) + hex(FakeArrays::contents(count)) + hex(FakeArrays::contents(third)) +
           hex(FakeArrays::contents(buffer));
  }
};

struct Vector {
  const char* algorithm;
  const char* message;
  const char* digest;
};

const Vector kPublished[] = {
    // RFC 1319
    {"MD2", "", "8350e5a3e24c153df2275c9f80692773"},
    {"MD2", "a", "32ec01ec4a6dac72c0ab96fb34c0b5d1"},
    {"MD2", "abc", "da853b0d3f88d99b30283a69e6ded6bb"},
    {"MD2", "message digest", "ab4f496bfb2a530b219ff33031fe06b0"},
    {"MD2", "abcdefghijklmnopqrstuvwxyz", "4e8ddff3650292ab5a4108c3aa47940b"},
    {"MD2", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "da33def2a42df13975352846c30338cd"},
    {"MD2", "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "d5976f79d83d3a0dc9806c3c66f3efd8"},
    // RFC 1321
    {"MD5", "", "d41d8cd98f00b204e9800998ecf8427e"},
    {"MD5", "a", "0cc175b9c0f1b6a831c399e269772661"},
    {"MD5", "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"MD5", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"MD5", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"MD5", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"MD5", "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    // FIPS 180-1
    {"SHA-1", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"SHA-1", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
};

TEST(CryptoDigests, PublishedVectors) {
  FakeArrays arrays;
  for (const Vector& v : kPublished) {
    DigestArrays d(arrays, v.algorithm);
    std::string initial = d.snapshot();
    ArrayObject* data = arrays.bytes(ascii(v.message));
    EXPECT_EQ(d.digest(data, 0, data->length, arrays), v.digest) << v.algorithm << " of \"" << v.message << "\"";
    // Finishing puts every array back as it started.
    EXPECT_EQ(d.snapshot(), initial) << v.algorithm;
    // Two digests in a row: the second is of the empty message.
    if (*v.message == '\0') continue;
    EXPECT_EQ(d.digest(data, 0, 0, arrays), d.digest(data, 0, 0, arrays));
  }
}

TEST(CryptoDigests, MillionTimesA) {
  FakeArrays arrays;
  DigestArrays d(arrays, "SHA-1");
  ArrayObject* a = arrays.bytes(std::vector<uint8_t>(1000, 'a'));
  for (int i = 0; i < 999; i++) d.update(a, 0, 1000);
  EXPECT_EQ(d.digest(a, 0, 1000, arrays), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

// The host JVM's digests of every length 0..200 (tools/crypto_vectors), each
// message fed in pieces cut at random points, the last piece given to the
// digest call itself.
TEST(CryptoDigests, RandomCutsAgreeWithHost) {
  std::ifstream table(VYLO_CRYPTO_FIXTURES "/digests.txt");
  ASSERT_TRUE(table.good());
  std::mt19937 random(1321);
  FakeArrays arrays;
  std::string algorithm, expected;
  int length, lines = 0;
  while (table >> algorithm >> length >> expected) {
    lines++;
    // Five bytes around the message, so offsets are exercised too.
    std::vector<uint8_t> padded(length + 10, 0xee);
    for (int n = 0; n < length; n++) padded[5 + n] = static_cast<uint8_t>(31 * n + 7 * length + 1);
    ArrayObject* data = arrays.bytes(padded);
    DigestArrays d(arrays, algorithm);
    int at = 0;
    while (at < length) {
      int piece = static_cast<int>(random() % (length - at + 1));
      if (piece == length - at) break;  // the rest goes to the digest call
      d.update(data, 5 + at, piece);
      at += piece;
    }
    ASSERT_EQ(d.digest(data, 5 + at, length - at, arrays), expected) << algorithm << " of length " << length;
  }
  EXPECT_EQ(lines, 3 * 201);  // the whole table was read
}

}  // namespace
}  // namespace vylo
