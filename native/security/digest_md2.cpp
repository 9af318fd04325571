// MD2 (RFC 1319): 16-byte blocks, a checksum block folded in at the end.
#include <cstring>

#include "native/security/digests.h"

namespace vylo::security {
namespace {

// The permutation of 0..255 built from the digits of pi (RFC 1319).
constexpr uint8_t kPiSubst[256] = {
    41,  46,  67,  201, 162, 216, 124, 1,   61,  54,  84,  161, 236, 240, 6,   19,  98,  167, 5,   243, 192, 199,
    115, 140, 152, 147, 43,  217, 188, 76,  130, 202, 30,  155, 87,  60,  253, 212, 224, 22,  103, 66,  111, 24,
    138, 23,  229, 18,  190, 78,  196, 214, 218, 158, 222, 73,  160, 251, 245, 142, 187, 47,  238, 122, 169, 104,
    121, 145, 21,  178, 7,   63,  148, 194, 16,  137, 11,  34,  95,  33,  128, 127, 93,  154, 90,  144, 50,  39,
    53,  62,  204, 231, 191, 247, 151, 3,   255, 25,  48,  179, 72,  165, 181, 209, 215, 94,  146, 42,  172, 86,
    170, 198, 79,  184, 56,  210, 150, 164, 125, 182, 118, 252, 107, 226, 156, 116, 4,   241, 69,  157, 112, 89,
    100, 113, 135, 32,  134, 91,  207, 101, 230, 45,  168, 2,   27,  96,  37,  173, 174, 176, 185, 246, 28,  70,
    97,  105, 52,  64,  126, 15,  85,  71,  163, 35,  221, 81,  175, 58,  195, 92,  249, 206, 186, 197, 234, 38,
    44,  83,  13,  110, 133, 40,  132, 9,   211, 223, 205, 244, 65,  129, 77,  82,  106, 220, 55,  200, 108, 193,
    171, 250, 36,  225, 123, 8,   12,  189, 177, 74,  120, 136, 149, 139, 227, 99,  232, 109, 233, 203, 213, 254,
    59,  0,   29,  57,  242, 239, 183, 14,  102, 88,  208, 228, 166, 119, 114, 248, 235, 117, 75,  10,  49,  68,
    80,  180, 143, 237, 31,  26,  219, 153, 141, 51,  159, 17,  131, 20};

void md2Block(Md2Context* c, const uint8_t block[16]) {
  uint8_t x[48];
  for (int k = 0; k < 16; k++) {
    x[k] = c->state[k];
    x[16 + k] = block[k];
    x[32 + k] = static_cast<uint8_t>(c->state[k] ^ block[k]);
  }
  uint32_t t = 0;
  for (uint32_t round = 0; round < 18; round++) {
    for (int k = 0; k < 48; k++) t = x[k] ^= kPiSubst[t];
    t = (t + round) & 0xff;
  }
  std::memcpy(c->state, x, 16);
  // The checksum runs on across blocks through its last byte.
  t = c->checksum[15];
  for (int k = 0; k < 16; k++) t = c->checksum[k] ^= kPiSubst[block[k] ^ t];
  std::memset(x, 0, sizeof x);
}

}  // namespace

void md2Init(Md2Context* c) { std::memset(c, 0, sizeof *c); }

void md2Update(Md2Context* c, const uint8_t* data, size_t length) {
  while (length > 0) {
    size_t take = 16 - c->buffered;
    if (take > length) take = length;
    std::memcpy(c->buffer + c->buffered, data, take);
    c->buffered += static_cast<uint32_t>(take);
    data += take;
    length -= take;
    if (c->buffered == 16) {
      md2Block(c, c->buffer);
      c->buffered = 0;
    }
  }
}

void md2Finish(Md2Context* c, uint8_t out[kMd2Length]) {
  uint8_t pad[16];
  uint32_t n = 16 - c->buffered;
  std::memset(pad, static_cast<int>(n), n);
  md2Update(c, pad, n);
  uint8_t checksum[16];
  std::memcpy(checksum, c->checksum, 16);
  md2Update(c, checksum, 16);
  std::memcpy(out, c->state, kMd2Length);
  md2Init(c);
}

}  // namespace vylo::security
