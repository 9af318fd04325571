#include "vm/call_cache_code.h"

namespace vylo::callcache {

namespace {

constexpr uint32_t kEqual = 0x0;
constexpr uint32_t kNotEqual = 0x1;
constexpr uint32_t kLoadR3FromPc = 0xe59f3000;  // ldr r3, [pc, #imm]
constexpr uint32_t kCompareIpR3 = 0xe15c0003;   // cmp ip, r3
constexpr uint32_t kPc = 15, kLr = 14, kSp = 13, kIp = 12, kFp = 11;
constexpr uint32_t kNop = 0xe1a00000;       // mov r0, r0
constexpr uint32_t kMovIpSp = 0xe1a0c00d;   // mov ip, sp
constexpr uint32_t kPushDb = 0xe92d0000;    // stmdb sp!, {list}
constexpr uint32_t kAddFpSp = 0xe28db000;   // add fp, sp, #imm
constexpr uint32_t kCalleeSaved = 0x3f0;    // r4-r9

uint32_t field(uint32_t word, int shift) { return (word >> shift) & 0xf; }
uint32_t loadLiteral(uint32_t from, uint32_t literal) { return kLoadR3FromPc | (literal - from - 8); }

}  // namespace

std::optional<uint32_t> branch(uint32_t cond, uint32_t from, uint32_t to) {
  int64_t offset = (static_cast<int64_t>(to) - static_cast<int64_t>(from) - 8) / 4;
  if (offset < -(1 << 23) || offset >= (1 << 23)) return std::nullopt;
  return cond << 28 | 0x0a000000 | (static_cast<uint32_t>(offset) & 0xffffff);
}

// ldr r3, =vtable; cmp ip, r3; beq method; ldr pc, [ip, #offset]
std::optional<std::vector<uint32_t>> branchingCode(uint32_t at, const Site& site) {
  std::optional<uint32_t> toMethod = branch(kEqual, at + 8, site.target);
  if (!toMethod) return std::nullopt;
  return std::vector<uint32_t>{loadLiteral(at, at + 16), kCompareIpR3, *toMethod, kLoadPcFromIp | site.vtableOffset,
                               site.vtable};
}

namespace {

// Reads the method's code from its entry, following every path, and writes
// the copy's words: returns become branches to the call site (a return that
// loads pc from the stack goes through a tail that loads lr instead).
class Copier {
 public:
  Copier(const Site& site, const std::vector<uint32_t>& words, uint32_t at, uint32_t first)
      : site_(site), in_(words), at_(at), first_(first), kind_(words.size(), Kind::Unread) {}

  bool run() {
    out_ = in_;
    pending_.push_back(0);
    while (!pending_.empty()) {
      size_t i = pending_.back();
      pending_.pop_back();
      while (true) {
        if (i >= in_.size()) return false;  // off the end of the method
        if (kind_[i] == Kind::Code) break;
        if (kind_[i] == Kind::Data) return false;
        kind_[i] = Kind::Code;
        std::optional<bool> next = instruction(i);
        if (!next) return false;
        if (!*next) break;
        i++;
      }
    }
    return true;
  }
  const std::vector<uint32_t>& words() const { return out_; }
  const std::vector<uint32_t>& tails() const { return tails_; }

  // Nothing walks the frame of code that neither calls nor faults: the copy
  // of a method with the translator's frame (mov ip, sp; push {..., fp, ip,
  // lr}; ...; add fp, sp, #n) saves only the callee-saved registers its code
  // names and sets no frame pointer; its returns restore just those. Words
  // dropped become no-ops, so every offset in the copy stays as it was. A
  // method whose code names fp or lr anywhere else keeps its frame.
  void slimFrame() {
    constexpr uint32_t kFrame = 1u << kFp | 1u << kIp | 1u << kLr;
    if (in_.size() < 3 || in_[0] != kMovIpSp || (in_[1] & 0xffff0000) != kPushDb) return;
    uint32_t pushed = in_[1] & 0xffff;
    if ((pushed & kFrame) != kFrame || (pushed & (1u << kSp | 1u << kPc))) return;
    size_t setsFp = 0;
    uint32_t named = 0;
    for (size_t i = 2; i < in_.size(); i++) {
      if (kind_[i] != Kind::Code || isReturn(i)) continue;
      if ((in_[i] & 0xfffff000) == kAddFpSp && setsFp == 0) {
        setsFp = i;
        continue;
      }
      named |= registersNamed(in_[i]);
    }
    if (setsFp == 0 || (named & (1u << kFp | 1u << kLr))) return;
    uint32_t kept = named & pushed & kCalleeSaved;
    auto withList = [](uint32_t block, uint32_t list) { return list == 0 ? kNop : (block & 0xffff0000) | list; };
    out_[0] = kNop;
    out_[1] = withList(in_[1], (pushed & 0xf) | kept);
    out_[setsFp] = kNop;
    for (size_t k = 0; k < tails_.size(); k += 2) {
      uint32_t popped = tails_[k] & 0xffff;
      tails_[k] = withList(tails_[k], (popped & 0xf) | kept);
    }
  }

 private:
  enum class Kind : uint8_t { Unread, Code, Data };

  uint32_t copyAddress(size_t index) const { return at_ + first_ + 4 * static_cast<uint32_t>(index); }
  // The tails follow the copy; tail k starts 8 * k bytes after it.
  uint32_t tailAddress(size_t k) const { return copyAddress(in_.size()) + 8 * static_cast<uint32_t>(k); }

  // Whether the path goes on to the next word; nothing when the copy cannot be made.
  std::optional<bool> instruction(size_t i) {
    uint32_t w = in_[i];
    uint32_t cond = w >> 28;
    if (cond == 0xf) return std::nullopt;
    bool always = cond == kAlways;
    if ((w & 0x0ffffff0) == 0x012fff10) {  // bx
      if ((w & 0xf) != kLr) return std::nullopt;
      std::optional<uint32_t> back = branch(cond, copyAddress(i), site_.returnAddress);
      if (!back) return std::nullopt;
      out_[i] = *back;
      return !always;
    }
    switch ((w >> 25) & 7) {
      case 5: {  // b, bl
        if (w & kLink) return std::nullopt;  // a call
        int32_t offset = static_cast<int32_t>(w << 8) >> 8;
        int64_t target = static_cast<int64_t>(i) + 2 + offset;
        if (target < 0 || target >= static_cast<int64_t>(in_.size())) return std::nullopt;
        pending_.push_back(static_cast<size_t>(target));
        return !always;
      }
      case 4: {  // ldm, stm
        uint32_t list = w & 0xffff;
        if (field(w, 16) == kPc || (w & (1u << 22))) return std::nullopt;
        if (!(list & (1u << kPc))) return true;
        if (!(w & (1u << 20)) || (list & (1u << kLr))) return std::nullopt;
        // A return: the same load into lr, then the branch back, in a tail.
        std::optional<uint32_t> toTail = branch(cond, copyAddress(i), tailAddress(tails_.size() / 2));
        uint32_t tailLoad = (w & 0x0fff7fff) | kAlways << 28 | 1u << kLr;
        std::optional<uint32_t> back = branch(kAlways, tailAddress(tails_.size() / 2) + 4, site_.returnAddress);
        if (!toTail || !back) return std::nullopt;
        out_[i] = *toTail;
        returns_.push_back(i);
        tails_.push_back(tailLoad);
        tails_.push_back(*back);
        return !always;
      }
      case 2:
      case 3:  // ldr, str, ldrb, strb
        return transfer(i, w);
      case 0:
      case 1:
        return dataProcessing(w) ? std::optional<bool>(true) : std::nullopt;
      default:  // coprocessors, swi
        return std::nullopt;
    }
  }

  std::optional<bool> transfer(size_t i, uint32_t w) {
    bool registerOffset = (w & (1u << 25)) != 0;
    if (registerOffset && (w & (1u << 4))) return std::nullopt;  // media instructions
    if (field(w, 12) == kPc) return std::nullopt;
    if (registerOffset && (w & 0xf) == kPc) return std::nullopt;
    if (field(w, 16) != kPc) return true;
    // Only a literal: a word load at an offset from pc, inside the method.
    bool load = (w & (1u << 20)) != 0, pre = (w & (1u << 24)) != 0;
    bool writeBack = (w & (1u << 21)) != 0, byte = (w & (1u << 22)) != 0;
    if (registerOffset || !load || !pre || writeBack || byte) return std::nullopt;
    int64_t offset = (w & (1u << 23)) ? (w & 0xfff) : -static_cast<int64_t>(w & 0xfff);
    int64_t address = 4 * (static_cast<int64_t>(i) + 2) + offset;
    if (address % 4 != 0 || address < 0 || address >= 4 * static_cast<int64_t>(in_.size())) return std::nullopt;
    size_t literal = static_cast<size_t>(address / 4);
    if (kind_[literal] == Kind::Code) return std::nullopt;
    kind_[literal] = Kind::Data;
    return true;
  }

  // Data processing, multiplies, halfword transfers and clz: none may name pc.
  static bool dataProcessing(uint32_t w) {
    bool immediate = (w & (1u << 25)) != 0;
    if (!immediate && (w & 0x90) == 0x90) {  // multiplies, swp, halfword and signed transfers
      if ((w & 0x0fb00ff0) == 0x01000090) return false;  // swp
      if ((w & 0x60) == 0) {                           // multiplies
        return field(w, 16) != kPc && field(w, 12) != kPc && field(w, 8) != kPc && field(w, 0) != kPc;
      }
      bool registerOffset = (w & (1u << 22)) == 0;
      return field(w, 16) != kPc && field(w, 12) != kPc && !(registerOffset && field(w, 0) == kPc);
    }
    if ((w & 0x01900000) == 0x01000000) {  // tst, teq, cmp, cmn without S: the miscellaneous space
      return (w & 0x0fff0ff0) == 0x016f0f10 && field(w, 12) != kPc && field(w, 0) != kPc;  // clz only
    }
    if (field(w, 12) == kPc || field(w, 16) == kPc) return false;
    if (immediate) return true;
    if (field(w, 0) == kPc) return false;
    return !(w & (1u << 4)) || field(w, 8) != kPc;
  }

  bool isReturn(size_t i) const {
    for (size_t r : returns_) {
      if (r == i) return true;
    }
    return false;
  }

  // Every register a word may name (more than it does: the fields are read
  // whatever the instruction).
  static uint32_t registersNamed(uint32_t w) {
    uint32_t named = 1u << field(w, 0) | 1u << field(w, 8) | 1u << field(w, 12) | 1u << field(w, 16);
    if (((w >> 25) & 7) == 4) named |= w & 0xffff;  // ldm, stm
    return named;
  }

  const Site& site_;
  const std::vector<uint32_t>& in_;
  uint32_t at_, first_;
  std::vector<Kind> kind_;
  std::vector<uint32_t> out_, tails_;
  std::vector<size_t> pending_, returns_;
};

}  // namespace

// ldr r3, =vtable; cmp ip, r3; bne miss; the copy; its tails;
// miss: ldr pc, [ip, #offset]; the vtable.
std::optional<std::vector<uint32_t>> copyingCode(uint32_t at, const Site& site, const std::vector<uint32_t>& words) {
  if (words.empty() || words.size() > kMaxCopiedWords) return std::nullopt;
  constexpr uint32_t kFirst = 12;  // the copy's offset from at
  Copier copier(site, words, at, kFirst);
  if (!copier.run()) return std::nullopt;
  copier.slimFrame();
  uint32_t miss = at + kFirst + 4 * static_cast<uint32_t>(words.size() + copier.tails().size());
  std::optional<uint32_t> toMiss = branch(kNotEqual, at + 8, miss);
  if (!toMiss) return std::nullopt;
  std::vector<uint32_t> code{loadLiteral(at, miss + 4), kCompareIpR3, *toMiss};
  code.insert(code.end(), copier.words().begin(), copier.words().end());
  code.insert(code.end(), copier.tails().begin(), copier.tails().end());
  code.push_back(kLoadPcFromIp | site.vtableOffset);
  code.push_back(site.vtable);
  return code;
}

}  // namespace vylo::callcache
