// MD2 (RFC 1319), MD5 (RFC 1321) and SHA-1 (FIPS 180-1) over contexts of
// plain words. The natives load a context from a digest object's state
// arrays, run these and store it back, so a context holds exactly what those
// arrays hold. Finishing writes the digest and puts the context back in its
// initial state, ready for the next message.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vylo::security {

struct Md2Context {
  uint8_t state[16];
  uint8_t checksum[16];
  uint8_t buffer[16];
  uint32_t buffered;  // bytes in buffer, 0..15
};

struct Md5Context {
  uint32_t state[4];
  uint32_t buffered;  // bytes in buffer, 0..63
  uint32_t bits[2];   // message length in bits, low word first
  uint8_t buffer[64];
};

struct Sha1Context {
  uint32_t state[5];
  uint32_t buffered;
  uint32_t bits[2];
  uint8_t buffer[64];
};

constexpr int kMd2Length = 16;
constexpr int kMd5Length = 16;
constexpr int kSha1Length = 20;

void md2Init(Md2Context* c);
void md2Update(Md2Context* c, const uint8_t* data, size_t length);
void md2Finish(Md2Context* c, uint8_t out[kMd2Length]);

void md5Init(Md5Context* c);
void md5Update(Md5Context* c, const uint8_t* data, size_t length);
void md5Finish(Md5Context* c, uint8_t out[kMd5Length]);

void sha1Init(Sha1Context* c);
void sha1Update(Sha1Context* c, const uint8_t* data, size_t length);
void sha1Finish(Sha1Context* c, uint8_t out[kSha1Length]);

}  // namespace vylo::security
