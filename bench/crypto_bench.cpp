// Rates of the crypto natives' algorithms: MD5 and SHA-1 in megabytes per
// second, RSA public (exponent 65537) and private (an exponent as long as the
// modulus; no CRT) operations per second at 1024 and 2048 bits. The operands
// are random: the timing depends only on their lengths. Optional argument:
// seconds per figure.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "native/security/digests.h"
#include "native/security/mod_exp.h"

namespace {

using namespace vylo::security;
using Clock = std::chrono::steady_clock;

template <typename Run>
double measure(double seconds, Run run) {
  long count = 0;
  const auto start = Clock::now();
  double elapsed = 0;
  do {
    run();
    count++;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  } while (elapsed < seconds);
  return count / elapsed;
}

std::vector<uint8_t> randomBytes(std::mt19937& random, size_t n) {
  std::vector<uint8_t> out(n);
  for (uint8_t& b : out) b = static_cast<uint8_t>(random());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
  std::mt19937 random(2006);
  std::vector<uint8_t> data = randomBytes(random, 64 * 1024);
  uint8_t out[20];
  double md5 = measure(seconds, [&] {
    Md5Context c;
    md5Init(&c);
    md5Update(&c, data.data(), data.size());
    md5Finish(&c, out);
  });
  std::printf("%-36s %12.2f MB per second\n", "MD5", md5 * data.size() / 1e6);
  double sha1 = measure(seconds, [&] {
    Sha1Context c;
    sha1Init(&c);
    sha1Update(&c, data.data(), data.size());
    sha1Finish(&c, out);
  });
  std::printf("%-36s %12.2f MB per second\n", "SHA-1", sha1 * data.size() / 1e6);
  for (int bits : {1024, 2048}) {
    int k = bits / 8;
    std::vector<uint8_t> modulus = randomBytes(random, k);
    modulus[0] |= 0x80;
    modulus[k - 1] |= 1;
    std::vector<uint8_t> base = randomBytes(random, k);
    base[0] &= 0x7f;
    std::vector<uint8_t> privateExponent = randomBytes(random, k);
    const uint8_t publicExponent[] = {1, 0, 1};
    std::vector<uint8_t> result(k);
    char what[64];
    double rate = measure(seconds, [&] {
      modExp(base.data(), k, publicExponent, 3, modulus.data(), k, result.data(), k);
    });
    std::snprintf(what, sizeof what, "RSA %d public (e = 65537)", bits);
    std::printf("%-36s %12.1f per second\n", what, rate);
    rate = measure(seconds, [&] {
      modExp(base.data(), k, privateExponent.data(), k, modulus.data(), k, result.data(), k);
    });
    std::snprintf(what, sizeof what, "RSA %d private", bits);
    std::printf("%-36s %12.1f per second\n", what, rate);
  }
  return 0;
}
