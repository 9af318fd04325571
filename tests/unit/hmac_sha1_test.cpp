// HMAC-SHA1 against the test cases of RFC 2202: a short key, a text key,
// and keys longer than a block, which are hashed first.
#include "native/security/hmac_sha1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace vylo {
namespace {

// Each byte gives two digits, so 0x0b prints as "0b"; without the zero padding a small byte would
// shorten the text and no longer match. The buffer holds both digits and the terminating zero.
std::string hex(const uint8_t* bytes, size_t length) {
  std::string out;
  char two[3];
  for (size_t i = 0; i < length; i++) {
    std::snprintf(two, sizeof two, "%02x", bytes[i]);
    out += two;
  }
  return out;
}

TEST(HmacSha1, MatchesTheRfcCases) {
  struct Case {
    // Keys and data are strings that know their length, since the call takes pointer and size. The
    // 80-byte keys exceed the 64-byte block of SHA-1.
    std::string key, data, mac;
  } cases[] = {
      {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
      {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {std::string(20, '\xaa'), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
      {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
      {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
       "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
  };
  for (const Case& c : cases) {
    uint8_t mac[security::kHmacSha1Length];
    security::hmacSha1(reinterpret_cast<const uint8_t*>(c.key.data()), c.key.size(),
                       reinterpret_cast<const uint8_t*>(c.data.data()), c.data.size(), mac);
    EXPECT_EQ(hex(mac, sizeof mac), c.mac) << c.data;
    uint8_t other[sizeof mac];
    std::copy(mac, mac + sizeof mac, other);
    EXPECT_TRUE(security::sameMac(mac, other, sizeof mac));
    // Flips the lowest bit of the last of the 20 bytes, so a comparison that stops early would
    // still find the two equal.
    other[19] ^= 1;
    EXPECT_FALSE(security::sameMac(mac, other, sizeof mac));
  }
}

}  // namespace
}  // namespace vylo
