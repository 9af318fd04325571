// Multi-precision integers for RSA: words of 32 bits, least significant
// first. Every operation reports running out of memory by returning false;
// nothing here allocates on the Java heap or throws, so a native can free
// everything on its way out. Freed words are cleared first: they held key
// material or values derived from it.
#pragma once

#include <cstdint>

namespace vylo::security {

struct BigNum {
  uint32_t* d = nullptr;
  int32_t top = 0;        // words in use, the highest non-zero; 0 for the value 0
  int32_t allocated = 0;  // words allocated, one more than ever used (the carry word)
  bool negative = false;
  int32_t sizeBytes = 0;  // size asked for at creation, which sizes temporaries

  BigNum() = default;
  BigNum(const BigNum&) = delete;
  BigNum& operator=(const BigNum&) = delete;
  ~BigNum() { release(); }

  // Room for a product of two numbers of this many bytes.
  bool init(int32_t bytes);
  // Room for this many words and the carry word above them.
  bool reserve(int32_t words);
  void release();
  // Drops leading zero words (and the sign of zero).
  void fix();
  bool isZero() const { return top == 0; }
};

// A stack of twelve temporaries, all sized for the longest operand.
class BigNumContext {
 public:
  static constexpr int kTemporaries = 12;
  bool init(int32_t bytes);
  // The next free temporary, null when all are taken.
  BigNum* take();
  void give(int count) { depth_ -= count; }

 private:
  BigNum temps_[kTemporaries];
  int depth_ = 0;
};

// Word vectors of n words (loops unrolled by four).
uint32_t wordsMulAdd(uint32_t* r, const uint32_t* a, int32_t n, uint32_t w);  // r += a * w, carry out
uint32_t wordsMul(uint32_t* r, const uint32_t* a, int32_t n, uint32_t w);     // r = a * w, carry out
void wordsSqr(uint32_t* r, const uint32_t* a, int32_t n);                     // r[2i..2i+1] = a[i]^2
uint32_t wordsAdd(uint32_t* r, const uint32_t* a, const uint32_t* b, int32_t n);
uint32_t wordsSub(uint32_t* r, const uint32_t* a, const uint32_t* b, int32_t n);

bool bnFromBytes(BigNum* r, const uint8_t* bytes, int32_t length);  // unsigned big-endian
int32_t bnByteLength(const BigNum* a);
void bnToBytes(const BigNum* a, uint8_t* out);  // bnByteLength bytes, big-endian
int32_t bnBitLength(const BigNum* a);
int bnCompareMagnitude(const BigNum* a, const BigNum* b);
bool bnTestBit(const BigNum* a, int32_t bit);
bool bnSetWord(BigNum* r, uint32_t w);
bool bnCopy(BigNum* r, const BigNum* a);
bool bnShiftLeft(BigNum* r, const BigNum* a, int32_t bits);
bool bnShiftRight(BigNum* r, const BigNum* a, int32_t bits);
bool bnAddMagnitude(BigNum* r, const BigNum* a, const BigNum* b);
bool bnSubMagnitude(BigNum* r, const BigNum* a, const BigNum* b);  // needs |a| >= |b|
bool bnAdd(BigNum* r, const BigNum* a, const BigNum* b);
bool bnSub(BigNum* r, const BigNum* a, const BigNum* b);
// r must not be a or b.
bool bnMul(BigNum* r, const BigNum* a, const BigNum* b, BigNumContext* ctx);
bool bnSqr(BigNum* r, const BigNum* a, BigNumContext* ctx);
// Truncating division; quotient or remainder may be null. Fails on a zero divisor.
bool bnDivide(BigNum* quotient, BigNum* remainder, const BigNum* a, const BigNum* divisor, BigNumContext* ctx);
// r = a^-1 modulo n by the extended Euclidean algorithm; fails when none exists.
bool bnModInverse(BigNum* r, const BigNum* a, const BigNum* n, BigNumContext* ctx);

}  // namespace vylo::security
