// Natives of the crypto classes. The digests and RC4 keep their state in
// Java arrays: each call loads it into a context on the C stack, runs the
// algorithm and stores it back. The Java classes check every range before
// calling, so nothing is checked here; nothing here allocates on the Java
// heap either, so the arrays stay put during a call.
#include <cstring>

#include "native/security/digests.h"
#include "native/security/mod_exp.h"
#include "native/security/rc4_stream.h"
#include "platform/os_random.h"
#include "layout/object_layout.h"

using namespace vylo;
using namespace vylo::security;

namespace {

uint8_t* bytesAt(ArrayObject* a, int32_t offset) { return arrayData<uint8_t>(a) + offset; }
int32_t* ints(ArrayObject* a) { return arrayData<int32_t>(a); }

template <typename Context>
void loadWords(Context* c, ArrayObject* state, int stateWords, ArrayObject* count, ArrayObject* bits,
               ArrayObject* buffer) {
  std::memcpy(c->state, ints(state), stateWords * sizeof(uint32_t));
  c->buffered = static_cast<uint32_t>(ints(count)[0]);
  c->bits[0] = static_cast<uint32_t>(ints(bits)[0]);
  c->bits[1] = static_cast<uint32_t>(ints(bits)[1]);
  std::memcpy(c->buffer, ints(buffer), sizeof c->buffer);
}

template <typename Context>
void storeWords(Context* c, ArrayObject* state, int stateWords, ArrayObject* count, ArrayObject* bits,
                ArrayObject* buffer) {
  std::memcpy(ints(state), c->state, stateWords * sizeof(uint32_t));
  ints(count)[0] = static_cast<int32_t>(c->buffered);
  ints(bits)[0] = static_cast<int32_t>(c->bits[0]);
  ints(bits)[1] = static_cast<int32_t>(c->bits[1]);
  std::memcpy(ints(buffer), c->buffer, sizeof c->buffer);
  std::memset(c, 0, sizeof *c);
}

void loadMd2(Md2Context* c, ArrayObject* state, ArrayObject* count, ArrayObject* checksum, ArrayObject* buffer) {
  for (int i = 0; i < 16; i++) {
    c->state[i] = static_cast<uint8_t>(ints(state)[i]);
    c->checksum[i] = static_cast<uint8_t>(ints(checksum)[i]);
  }
  c->buffered = static_cast<uint32_t>(ints(count)[0]) & 15;
  std::memcpy(c->buffer, bytesAt(buffer, 0), 16);
}

void storeMd2(Md2Context* c, ArrayObject* state, ArrayObject* count, ArrayObject* checksum, ArrayObject* buffer) {
  for (int i = 0; i < 16; i++) {
    ints(state)[i] = c->state[i];
    ints(checksum)[i] = c->checksum[i];
  }
  ints(count)[0] = static_cast<int32_t>(c->buffered);
  std::memcpy(bytesAt(buffer, 0), c->buffer, 16);
  std::memset(c, 0, sizeof *c);
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------- MD2

void vylo_native_Md2Digest_nativeUpdate(ArrayObject* data, int32_t offset, int32_t length, ArrayObject* state,
                                        ArrayObject* count, ArrayObject* checksum, ArrayObject* buffer) {
  Md2Context c;
  loadMd2(&c, state, count, checksum, buffer);
  md2Update(&c, bytesAt(data, offset), static_cast<size_t>(length));
  storeMd2(&c, state, count, checksum, buffer);
}

void vylo_native_Md2Digest_nativeDigest(ArrayObject* data, int32_t offset, int32_t length, ArrayObject* out,
                                        int32_t outOffset, ArrayObject* state, ArrayObject* count,
                                        ArrayObject* checksum, ArrayObject* buffer) {
  Md2Context c;
  loadMd2(&c, state, count, checksum, buffer);
  if (length != 0) md2Update(&c, bytesAt(data, offset), static_cast<size_t>(length));
  md2Finish(&c, bytesAt(out, outOffset));
  storeMd2(&c, state, count, checksum, buffer);
}

// ---------------------------------------------------------------- MD5

void vylo_native_Md5Digest_nativeUpdate(ArrayObject* data, int32_t offset, int32_t length, ArrayObject* state,
                                        ArrayObject* count, ArrayObject* bits, ArrayObject* buffer) {
  Md5Context c;
  loadWords(&c, state, 4, count, bits, buffer);
  md5Update(&c, bytesAt(data, offset), static_cast<size_t>(length));
  storeWords(&c, state, 4, count, bits, buffer);
}

void vylo_native_Md5Digest_nativeDigest(ArrayObject* data, int32_t offset, int32_t length, ArrayObject* out,
                                        int32_t outOffset, ArrayObject* state, ArrayObject* count,
                                        ArrayObject* bits, ArrayObject* buffer) {
  Md5Context c;
  loadWords(&c, state, 4, count, bits, buffer);
  if (length != 0) md5Update(&c, bytesAt(data, offset), static_cast<size_t>(length));
  md5Finish(&c, bytesAt(out, outOffset));
  storeWords(&c, state, 4, count, bits, buffer);
}

// ---------------------------------------------------------------- SHA-1

void vylo_native_Sha1Digest_nativeUpdate(ArrayObject* data, int32_t offset, int32_t length, ArrayObject* state,
                                         ArrayObject* count, ArrayObject* bits, ArrayObject* buffer) {
  Sha1Context c;
  loadWords(&c, state, 5, count, bits, buffer);
  sha1Update(&c, bytesAt(data, offset), static_cast<size_t>(length));
  storeWords(&c, state, 5, count, bits, buffer);
}

void vylo_native_Sha1Digest_nativeDigest(ArrayObject* data, int32_t offset, int32_t length, ArrayObject* out,
                                         int32_t outOffset, ArrayObject* state, ArrayObject* count,
                                         ArrayObject* bits, ArrayObject* buffer) {
  Sha1Context c;
  loadWords(&c, state, 5, count, bits, buffer);
  if (length != 0) sha1Update(&c, bytesAt(data, offset), static_cast<size_t>(length));
  sha1Finish(&c, bytesAt(out, outOffset));
  storeWords(&c, state, 5, count, bits, buffer);
}

// ---------------------------------------------------------------- RC4 and RSA

void vylo_native_Rc4Cipher_nativeCrypt(ArrayObject* s, ArrayObject* iBox, ArrayObject* jBox, ArrayObject* in,
                                       int32_t inOffset, int32_t length, ArrayObject* out, int32_t outOffset) {
  rc4Crypt(bytesAt(s, 0), &ints(iBox)[0], &ints(jBox)[0], bytesAt(in, inOffset), bytesAt(out, outOffset),
           static_cast<size_t>(length));
}

int32_t vylo_native_RsaCipher_nativeModExp(ArrayObject* base, ArrayObject* exponent, ArrayObject* modulus,
                                           ArrayObject* result) {
  return modExp(bytesAt(base, 0), base->length, bytesAt(exponent, 0), exponent->length, bytesAt(modulus, 0),
                modulus->length, bytesAt(result, 0), result->length);
}

// ---------------------------------------------------------------- random source

// Fills target[offset, offset + length) from the operating system: true when it did.
int32_t vylo_native_PseudoRandom_nativeEntropy(ArrayObject* target, int32_t offset, int32_t length) {
  return platform::osRandomBytes(bytesAt(target, offset), static_cast<size_t>(length)) ? 1 : 0;
}

}  // extern "C"
