// The RC4 key-stream native against RFC 6229, and RSA's exponentiation
// native against Python's pow.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/unit/crypto_arrays.h"

extern "C" {
using vylo::ArrayObject;
void vylo_native_Rc4Cipher_nativeCrypt(ArrayObject*, ArrayObject*, ArrayObject*, ArrayObject*, int32_t, int32_t,
                                       ArrayObject*, int32_t);
int32_t vylo_native_RsaCipher_nativeModExp(ArrayObject*, ArrayObject*, ArrayObject*, ArrayObject*);
}

namespace vylo {
namespace {

using testing::FakeArrays;

std::vector<uint8_t> fromHex(const std::string& text) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    while (text[i] == ' ') i++;
    out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// The key schedule is the Java class's; the test's own copy of it.
ArrayObject* scheduled(FakeArrays& arrays, const std::vector<uint8_t>& key) {
  ArrayObject* s = arrays.zeroBytes(256);
  uint8_t* p = arrayData<uint8_t>(s);
  for (int n = 0; n < 256; n++) p[n] = static_cast<uint8_t>(n);
  uint32_t index = 0;
  for (int n = 0; n < 256; n++) {
    index = (index + p[n] + key[n % key.size()]) & 0xff;
    std::swap(p[n], p[index]);
  }
  return s;
}

struct Rc4Vector {
  const char* key;
  int offset;
  const char* stream;
};

// RFC 6229, section 2: 40- and 128-bit keys at several offsets.
const Rc4Vector kRfc6229[] = {
    {"0102030405", 0, "b2 39 63 05 f0 3d c0 27 cc c3 52 4a 0a 11 18 a8"},
    {"0102030405", 16, "69 82 94 4f 18 fc 82 d5 89 c4 03 a4 7a 0d 09 19"},
    {"0102030405", 240, "28 cb 11 32 c9 6c e2 86 42 1d ca ad b8 b6 9e ae"},
    {"0102030405", 1520, "32 94 f7 44 d8 f9 79 05 07 e7 0f 62 e5 bb ce ea"},
    {"0102030405", 4096, "ff 25 b5 89 95 99 67 07 e5 1f bd f0 8b 34 d8 75"},
    {"0102030405060708090a0b0c0d0e0f10", 0, "9a c7 cc 9a 60 9d 1e f7 b2 93 28 99 cd e4 1b 97"},
    {"0102030405060708090a0b0c0d0e0f10", 16, "52 48 c4 95 90 14 12 6a 6e 8a 84 f1 1d 1a 9e 1c"},
    {"0102030405060708090a0b0c0d0e0f10", 240, "06 59 02 e4 b6 20 f6 cc 36 c8 58 9f 66 43 2f 2b"},
    {"0102030405060708090a0b0c0d0e0f10", 2048, "8a 44 12 64 11 ea a7 8b d5 1e 8d 87 a8 87 9b f5"},
    {"0102030405060708090a0b0c0d0e0f10", 4096, "a3 6a 4c 30 1a e8 ac 13 61 0c cb c1 22 56 ca cc"},
};

TEST(CryptoRc4, Rfc6229KeyStreams) {
  for (const Rc4Vector& v : kRfc6229) {
    FakeArrays arrays;
    ArrayObject* s = scheduled(arrays, fromHex(v.key));
    ArrayObject* i = arrays.ints(1);
    ArrayObject* j = arrays.ints(1);
    ArrayObject* zeros = arrays.zeroBytes(v.offset + 16);
    ArrayObject* out = arrays.zeroBytes(v.offset + 16);
    vylo_native_Rc4Cipher_nativeCrypt(s, i, j, zeros, 0, v.offset + 16, out, 0);
    std::vector<uint8_t> all = FakeArrays::contents(out);
    EXPECT_EQ(std::vector<uint8_t>(all.begin() + v.offset, all.end()), fromHex(v.stream))
        << v.key << " at " << v.offset;
  }
}

// i and j survive between calls: two pieces, one of them in place, equal one call.
TEST(CryptoRc4, TwoCallsEqualOne) {
  FakeArrays arrays;
  std::vector<uint8_t> key = fromHex("ebb46227c6cc8b37641910833222772a");
  std::vector<uint8_t> text;
  for (int n = 0; n < 1000; n++) text.push_back(static_cast<uint8_t>(n * 13 + 5));
  ArrayObject* s1 = scheduled(arrays, key);
  ArrayObject* once = arrays.zeroBytes(1000);
  vylo_native_Rc4Cipher_nativeCrypt(s1, arrays.ints(1), arrays.ints(1), arrays.bytes(text), 0, 1000, once, 0);
  ArrayObject* s2 = scheduled(arrays, key);
  ArrayObject* i = arrays.ints(1);
  ArrayObject* j = arrays.ints(1);
  ArrayObject* twice = arrays.bytes(text);
  vylo_native_Rc4Cipher_nativeCrypt(s2, i, j, twice, 0, 377, twice, 0);
  vylo_native_Rc4Cipher_nativeCrypt(s2, i, j, twice, 377, 623, twice, 377);
  EXPECT_EQ(FakeArrays::contents(twice), FakeArrays::contents(once));
  EXPECT_EQ(FakeArrays::contents(s2), FakeArrays::contents(s1));
}

std::vector<uint8_t> modExp(FakeArrays& arrays, const std::vector<uint8_t>& base, const std::vector<uint8_t>& e,
                            const std::vector<uint8_t>& m, int32_t* result) {
  ArrayObject* out = arrays.zeroBytes(static_cast<int32_t>(m.size()));
  std::memset(arrayData<uint8_t>(out), 0x5a, m.size());
  *result = vylo_native_RsaCipher_nativeModExp(arrays.bytes(base), arrays.bytes(e), arrays.bytes(m), out);
  std::vector<uint8_t> all = FakeArrays::contents(out);
  if (*result < 0) return all;
  return std::vector<uint8_t>(all.begin(), all.begin() + *result);
}

// tools/crypto_vectors/modexp_table.py: moduli of 1 to 4096 bits, exponents of
// 1 bit to the modulus's length (both methods), bases above the modulus.
TEST(CryptoModExp, AgreesWithPythonPow) {
  std::ifstream table(VYLO_CRYPTO_FIXTURES "/modexp.txt");
  ASSERT_TRUE(table.good());
  FakeArrays arrays;
  std::string base, e, m, expected;
  int lines = 0;
  while (table >> base >> e >> m >> expected) {
    lines++;
    int32_t n = 0;
    std::vector<uint8_t> got = modExp(arrays, fromHex(base), fromHex(e), fromHex(m), &n);
    ASSERT_EQ(got, expected == "-" ? std::vector<uint8_t>() : fromHex(expected))
        << "line " << lines << ": " << m.size() * 4 << "-bit modulus, " << e.size() * 4 << "-bit exponent";
  }
  EXPECT_GT(lines, 200);  // the whole table was read
}

TEST(CryptoModExp, EdgeCases) {
  FakeArrays arrays;
  int32_t n = 0;
  std::vector<uint8_t> m = fromHex("c5a3bb0d8e1f2a47");
  // An even or zero modulus fails and leaves the result alone.
  std::vector<uint8_t> untouched(m.size(), 0x5a);
  EXPECT_EQ(modExp(arrays, fromHex("05"), fromHex("03"), fromHex("c5a3bb0d8e1f2a46"), &n), untouched);
  EXPECT_EQ(n, -2);
  EXPECT_EQ(modExp(arrays, fromHex("05"), fromHex("03"), fromHex("0000"), &n), std::vector<uint8_t>(2, 0x5a));
  EXPECT_EQ(n, -2);
  EXPECT_EQ(modExp(arrays, fromHex("05"), fromHex("03"), {}, &n), std::vector<uint8_t>());
  EXPECT_EQ(n, -2);
  // Exponent 0: the one byte 01, whatever its zero bytes.
  EXPECT_EQ(modExp(arrays, fromHex("1234"), fromHex("0000"), m, &n), fromHex("01"));
  EXPECT_EQ(modExp(arrays, fromHex("1234"), {}, m, &n), fromHex("01"));
  // Exponent 1: the base modulo the modulus, leading zero bytes dropped.
  EXPECT_EQ(modExp(arrays, fromHex("00001234"), fromHex("01"), m, &n), fromHex("1234"));
  EXPECT_EQ(modExp(arrays, fromHex("ffffffffffffffffff"), fromHex("01"), m, &n), fromHex("754d25793db45632"));
  // A zero base.
  EXPECT_EQ(modExp(arrays, fromHex("0000"), fromHex("010001"), m, &n), std::vector<uint8_t>());
  EXPECT_EQ(n, 0);
}

}  // namespace
}  // namespace vylo
