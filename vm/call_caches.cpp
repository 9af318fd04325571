#include "vm/call_caches.h"

#include <sys/mman.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "classes/class_info.h"
#include "classes/method_lookup.h"
#include "vm/call_cache_code.h"
#include "vm/fatal.h"
#include "vm/kernel_entries.h"

extern "C" void vylo_call_cache_miss();

namespace vylo::callcache {

namespace {

struct Learning {
  const VTable* vtable = nullptr;  // of the first receiver
  int calls = 0;
};

std::unordered_map<uint32_t*, Learning> learning;  // by cache

constexpr uint32_t kPage = 4096;

// The cache the call site returning to returnAddress entered (its BL).
uint32_t* cacheCalledFrom(uint32_t returnAddress) {
  uint32_t call = *reinterpret_cast<const uint32_t*>(returnAddress - 4);
  int32_t offset = static_cast<int32_t>(call << 8) >> 6;
  auto* cache = reinterpret_cast<uint32_t*>(returnAddress + 4 + static_cast<uint32_t>(offset));
  if ((call & 0xff000000) != 0xeb000000 ||
      cache[kMissEntryWord] != reinterpret_cast<uint32_t>(&vylo_call_cache_miss)) {
    fatalError("call cache: no cache called at the site");
  }
  return cache;
}

// The image's code is read-only but while the kernel writes a cache: the
// pages from first to last word written turn writable for as long.
class WritableCode {
 public:
  WritableCode(const uint32_t* first, const uint32_t* last)
      : start_(reinterpret_cast<uint32_t>(first) & ~(kPage - 1)),
        length_((reinterpret_cast<uint32_t>(last) & ~(kPage - 1)) + kPage - start_) {
    if (mprotect(reinterpret_cast<void*>(start_), length_, PROT_READ | PROT_WRITE | PROT_EXEC) != 0) {
      fatalError("call cache: the image's code cannot be written");
    }
  }
  ~WritableCode() {
    __builtin___clear_cache(reinterpret_cast<char*>(start_), reinterpret_cast<char*>(start_ + length_));
    mprotect(reinterpret_cast<void*>(start_), length_, PROT_READ | PROT_EXEC);
  }

 private:
  uint32_t start_, length_;
};

// One word of code: a cache's first word or a call site's BL.
void rewrite(uint32_t* at, uint32_t word) {
  WritableCode writable(at, at);
  *at = word;
}

// The method's words when a copy of them may run at the site: compiled code
// of the image that makes no call and can neither fault nor trap.
std::vector<uint32_t> copyableWords(const VTable* vtable, uint32_t target) {
  for (ClassDescriptor* cls = vtable->klass; cls != nullptr; cls = cls->superclass) {
    const MethodInfo* m = MethodLookup::findInClassByAddress(cls, target);
    if (m == nullptr) continue;
    bool copyable = m->code == target && m->is(methodflag::kNoFaults) && !m->is(method::kNative) &&
                    !m->is(method::kNativeCall) && !m->is(methodflag::kCodeInPieces) && m->size % 4 == 0 &&
                    m->size / 4 <= kMaxCopiedWords;
    if (!copyable) return {};
    const auto* code = reinterpret_cast<const uint32_t*>(target);
    return std::vector<uint32_t>(code, code + m->size / 4);
  }
  return {};
}

// Writes code for receivers with this vtable in the cache's room and
// branches there; false when that would not pay or finds no room. Only code
// on the site's page pays: a jump off the page costs what the call through
// the vtable costs.
bool bind(uint32_t* cache, const VTable* vtable, uint32_t returnAddress, uint32_t target) {
  uint32_t info = cache[kInfoWord];
  auto* room = reinterpret_cast<uint32_t*>(reinterpret_cast<uint32_t>(cache) + roomDistanceOf(info));
  uint32_t size = *room & 0xffff, used = *room >> 16;
  uint32_t* free = room + 1 + used;
  auto at = reinterpret_cast<uint32_t>(free);
  auto samePage = [&](uint32_t address) { return address / kPage == (returnAddress - 4) / kPage; };
  if (!samePage(at)) return false;
  Site site{returnAddress, vtableOffsetOf(info), reinterpret_cast<uint32_t>(vtable), target};
  std::optional<std::vector<uint32_t>> code;
  std::vector<uint32_t> words = copyableWords(vtable, target);
  if (!words.empty()) code = copyingCode(at, site, words);
  if (!code && samePage(target)) code = branchingCode(at, site);
  if (!code || code->size() > size - used || !samePage(at + 4 * static_cast<uint32_t>(code->size()) - 4)) {
    return false;
  }
  std::optional<uint32_t> toCode = branch(kAlways, reinterpret_cast<uint32_t>(cache), at);
  auto* call = reinterpret_cast<uint32_t*>(returnAddress - 4);
  std::optional<uint32_t> callCode = branch(kAlways, returnAddress - 4, at);
  if (!toCode || !callCode) return false;
  uint32_t* end = free + code->size();
  WritableCode writable(std::min({room, cache, call}), std::max({end - 1, cache, call}));
  std::copy(code->begin(), code->end(), free);
  *room = (used + static_cast<uint32_t>(code->size())) << 16 | size;
  *cache = *toCode;
  // The site itself calls the code: one jump fewer on every call.
  *call = *callCode | kLink;
  return true;
}

}  // namespace

}  // namespace vylo::callcache

using namespace vylo;

extern "C" uint32_t vylo_call_cache_learn(uint32_t returnAddress, const VTable* vtable) {
  uint32_t* cache = callcache::cacheCalledFrom(returnAddress);
  uint32_t offset = callcache::vtableOffsetOf(cache[callcache::kInfoWord]);
  uint32_t target = *reinterpret_cast<const uint32_t*>(reinterpret_cast<uint32_t>(vtable) + offset);
  callcache::Learning& seen = callcache::learning[cache];
  if (seen.calls == 0) seen.vtable = vtable;
  bool oneClass = seen.vtable == vtable && (vtable->klass->flags & cls::kRom);
  if (oneClass && ++seen.calls < callcache::kCallsBeforeBinding) return target;
  callcache::learning.erase(cache);
  if (oneClass && callcache::bind(cache, vtable, returnAddress, target)) return reinterpret_cast<uint32_t>(cache);
  callcache::rewrite(cache, callcache::kLoadPcFromIp | offset);
  return target;
}
