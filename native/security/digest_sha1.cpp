// SHA-1 (FIPS 180-1): 64-byte blocks of big-endian words.
#include <cstring>

#include "native/security/block_feed.h"
#include "native/security/digests.h"

namespace vylo::security {
namespace {

inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void sha1Block(uint32_t state[5], const uint8_t block[64]) {
  uint32_t w[80];
  for (int i = 0; i < 16; i++) {
    const uint8_t* p = block + 4 * i;
    w[i] = (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
  }
  for (int i = 16; i < 80; i++) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  for (int i = 0; i < 80; i++) {
    uint32_t f, k;
    if (i < 20) {
      f = (b & c) | (~b & d);
      k = 0x5a827999;
    } else if (i < 40) {
      f = b ^ c ^ d;
      k = 0x6ed9eba1;
    } else if (i < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8f1bbcdc;
    } else {
      f = b ^ c ^ d;
      k = 0xca62c1d6;
    }
    uint32_t t = rotl(a, 5) + f + e + k + w[i];
    e = d;
    d = c;
    c = rotl(b, 30);
    b = a;
    a = t;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  std::memset(w, 0, sizeof w);
}

}  // namespace

void sha1Init(Sha1Context* c) {
  std::memset(c, 0, sizeof *c);
  c->state[0] = 0x67452301;
  c->state[1] = 0xefcdab89;
  c->state[2] = 0x98badcfe;
  c->state[3] = 0x10325476;
  c->state[4] = 0xc3d2e1f0;
}

void sha1Update(Sha1Context* c, const uint8_t* data, size_t length) {
  feedBlocks(c, data, length, sha1Block);
}

void sha1Finish(Sha1Context* c, uint8_t out[kSha1Length]) {
  uint8_t tail[72] = {0x80};
  uint32_t low = c->bits[0], high = c->bits[1];
  size_t pad = (c->buffered < 56 ? 56 : 120) - c->buffered;
  for (int i = 0; i < 4; i++) {
    tail[pad + i] = static_cast<uint8_t>(high >> (24 - 8 * i));
    tail[pad + 4 + i] = static_cast<uint8_t>(low >> (24 - 8 * i));
  }
  sha1Update(c, tail, pad + 8);
  for (int i = 0; i < 20; i++) out[i] = static_cast<uint8_t>(c->state[i >> 2] >> (24 - 8 * (i & 3)));
  sha1Init(c);
}

}  // namespace vylo::security
