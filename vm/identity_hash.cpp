/*
 * Gives an object a hash from a shared shift register on first request and returns the stored one
 * afterwards.
 */
#include "vm/identity_hash.h"

namespace vylo {

uint32_t IdentityHash::state_ = IdentityHash::kSeed;

int32_t IdentityHash::of(ObjectHeader* o) {
  int32_t hash = identityHashOf(o);
  if (hash != 0 || isRomObject(o)) return hash;
  uint32_t s = state_;
  // From the seed, bit 13 is 1 and bit 22 is 0, so the first state is 0x1E2468AD.
  state_ = (s << 1) | (((s >> 13) ^ (s >> 22)) & 1);
  o->hashAndFlags = withIdentityHash(o->hashAndFlags, static_cast<int32_t>(state_));
  return identityHashOf(o);
}

}  // namespace vylo
