// The code a call cache runs once it knows its receivers' class: a test of
// the vtable in ip (through r3, which the call leaves free), then the call
// for that class, else the call through the vtable. The call is either a
// branch to the method (its return comes back to the call site), or, for a
// small method that makes no call and can neither fault nor trap, a copy of
// its code whose returns branch back to the call site: with the code on the
// site's page, no jump of the path leaves it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vylo::callcache {

// What the code is for: the call site's return address, the vtable offset the
// call reads, the vtable the test expects and the method it holds there.
struct Site {
  uint32_t returnAddress;
  uint32_t vtableOffset;  // below 4096
  uint32_t vtable;
  uint32_t target;
};

constexpr int kMaxCopiedWords = 48;

// The code to place at `at`, branching to the method. Empty when a branch
// from there cannot reach the method or the call site (32 MB).
std::optional<std::vector<uint32_t>> branchingCode(uint32_t at, const Site& site);

// The code to place at `at`, holding a copy of the method's `words` (its code
// and literals, as compiled at site.target). Empty when the code does
// anything the copy could not do in another place: a call, a jump through a
// register, a load of pc, an instruction this reader does not know, or a
// reference outside the method.
std::optional<std::vector<uint32_t>> copyingCode(uint32_t at, const Site& site, const std::vector<uint32_t>& words);

constexpr uint32_t kAlways = 0xe;         // the condition field of an unconditional instruction
constexpr uint32_t kLink = 1u << 24;     // makes a B a BL
constexpr uint32_t kLoadPcFromIp = 0xe59cf000;  // ldr pc, [ip, #offset]: the call through the vtable

// B<cond> from `from` to `to`, if in reach.
std::optional<uint32_t> branch(uint32_t cond, uint32_t from, uint32_t to);

}  // namespace vylo::callcache
