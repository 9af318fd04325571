// ARM instruction words (ARMv5TE, ARM state) as constants and field encoders.
// It has registers, condition codes, the base word of every instruction form
// the translator emits, the fields that complete them, rotated immediates and
// branch offsets.
//
// A base word carries condition AL and every fixed bit of its form; the
// emitter ORs in the register and operand fields and, when not AL, replaces
// the condition with withCondition. Nothing here writes memory.
#pragma once

#include <cstdint>

namespace vylo::arm {

enum Reg : uint8_t {
  R0, R1, R2, R3, R4, R5, R6, R7, R8, R9, R10, R11, R12, R13, R14, R15,
  SL = R10, FP = R11, IP = R12, SP = R13, LR = R14, PC = R15,
};

// X(name, field value, assembler suffix)
#define ARM_CONDITIONS(X) \
  X(EQ, 0x0, "eq") X(NE, 0x1, "ne") X(CS, 0x2, "cs") X(CC, 0x3, "cc") \
  X(MI, 0x4, "mi") X(PL, 0x5, "pl") X(VS, 0x6, "vs") X(VC, 0x7, "vc") \
  X(HI, 0x8, "hi") X(LS, 0x9, "ls") X(GE, 0xa, "ge") X(LT, 0xb, "lt") \
  X(GT, 0xc, "gt") X(LE, 0xd, "le") X(AL, 0xe, "")

enum class Cond : uint8_t {
#define ARM_COND_ENUM(name, value, suffix) name = value,
  ARM_CONDITIONS(ARM_COND_ENUM)
#undef ARM_COND_ENUM
};

// The opposite test: conditions come in pairs that differ in bit 0.
constexpr Cond invert(Cond c) { return static_cast<Cond>(static_cast<uint8_t>(c) ^ 1); }
inline const char* conditionSuffix(Cond c) {
  static const char* const suffixes[16] = {
#define ARM_COND_SUFFIX(name, value, suffix) suffix,
      ARM_CONDITIONS(ARM_COND_SUFFIX)
#undef ARM_COND_SUFFIX
  };
  const char* suffix = suffixes[static_cast<uint8_t>(c) & 15];
  return suffix != nullptr ? suffix : "";  // 15: the unconditional space
}

// X(name, base word). Data processing words take Rd, Rn and operand 2;
// loads and stores Rd, Rn and an offset; see the field helpers below.
#define ARM_INSTRUCTIONS(X) \
  /* data processing, register operand 2 (ORed with kImmediate for #imm) */ \
  X(AND, 0xe0000000) X(EOR, 0xe0200000) X(SUB, 0xe0400000) X(RSB, 0xe0600000) \
  X(ADD, 0xe0800000) X(ADC, 0xe0a00000) X(SBC, 0xe0c00000) X(RSC, 0xe0e00000) \
  X(TST, 0xe1100000) X(TEQ, 0xe1300000) X(CMP, 0xe1500000) X(CMN, 0xe1700000) \
  X(ORR, 0xe1800000) X(MOV, 0xe1a00000) X(BIC, 0xe1c00000) X(MVN, 0xe1e00000) \
  /* word and byte transfers, pre-indexed with an added immediate offset */ \
  X(STR, 0xe5800000) X(LDR, 0xe5900000) X(STRB, 0xe5c00000) X(LDRB, 0xe5d00000) \
  /* halfword, signed and doubleword transfers, pre-indexed, added immediate */ \
  X(STRH, 0xe1c000b0) X(LDRH, 0xe1d000b0) X(LDRSB, 0xe1d000d0) X(LDRSH, 0xe1d000f0) \
  X(LDRD, 0xe1c000d0) X(STRD, 0xe1c000f0) \
  /* multiplies: MUL Rd in the N field; long forms RdHi in N, RdLo in D */ \
  X(MUL, 0xe0000090) X(MLA, 0xe0200090) \
  X(UMULL, 0xe0800090) X(UMLAL, 0xe0a00090) X(SMULL, 0xe0c00090) X(SMLAL, 0xe0e00090) \
  X(CLZ, 0xe16f0f10) \
  /* block transfers, increment after; see BlockMode */ \
  X(STM, 0xe8800000) X(LDM, 0xe8900000) \
  /* branches: B and BL take a 24-bit word offset */ \
  X(B, 0xea000000) X(BL, 0xeb000000) \
  X(BX, 0xe12fff10) X(BLX, 0xe12fff30) \
  X(SVC, 0xef000000) X(BKPT, 0xe1200070)

enum Ins : uint32_t {
#define ARM_INS_ENUM(name, word) ARMI_##name = word,
  ARM_INSTRUCTIONS(ARM_INS_ENUM)
#undef ARM_INS_ENUM
};

// ------------------------------------------------------------- fields

constexpr uint32_t kSetFlags = 1u << 20;   // S: data processing and multiplies set the flags
constexpr uint32_t kImmediate = 1u << 25;  // I: operand 2 is a rotated immediate
constexpr uint32_t kWriteBack = 1u << 21;  // W: base register updated
constexpr uint32_t kUp = 1u << 23;         // U: offset added (clear: subtracted)
constexpr uint32_t kPreIndex = 1u << 24;   // P: offset applied before the access
constexpr uint32_t kRegisterOffset = 1u << 25;  // word/byte transfers: offset is a register
constexpr uint32_t kExtraImmediate = 1u << 22;  // halfword transfers: offset is an immediate
constexpr uint32_t kLoad = 1u << 20;       // L of block transfers
constexpr uint32_t kLink = 1u << 24;       // L of B/BL

constexpr uint32_t fieldD(Reg r) { return static_cast<uint32_t>(r) << 12; }
constexpr uint32_t fieldN(Reg r) { return static_cast<uint32_t>(r) << 16; }
constexpr uint32_t fieldS(Reg r) { return static_cast<uint32_t>(r) << 8; }
constexpr uint32_t fieldM(Reg r) { return static_cast<uint32_t>(r); }

constexpr uint32_t withCondition(uint32_t word, Cond c) {
  return (word & 0x0fffffffu) | static_cast<uint32_t>(c) << 28;
}
constexpr Cond conditionOf(uint32_t word) { return static_cast<Cond>(word >> 28); }

enum class Shift : uint8_t { LSL, LSR, ASR, ROR };

// Operand 2 (and the offset of register transfers): Rm shifted by an
// immediate amount (ROR #0 is RRX, LSR/ASR #32 are written as #0).
constexpr uint32_t shiftedByImmediate(Reg rm, Shift type, uint32_t amount) {
  return fieldM(rm) | (amount & 31) << 7 | static_cast<uint32_t>(type) << 5;
}
// Operand 2: Rm shifted by the low byte of Rs.
constexpr uint32_t shiftedByRegister(Reg rm, Shift type, Reg rs) {
  return fieldM(rm) | fieldS(rs) | static_cast<uint32_t>(type) << 5 | 0x10;
}
// Halfword transfers split their 8-bit offset into two nibbles.
constexpr uint32_t extraOffset(uint32_t offset) { return (offset & 0xf0) << 4 | (offset & 0x0f); }

// Block transfers: P and U bits of each addressing mode.
enum class BlockMode : uint32_t { IA = kUp, IB = kUp | kPreIndex, DA = 0, DB = kPreIndex };
constexpr uint32_t blockTransfer(uint32_t base, BlockMode mode) {
  return (base & ~(kUp | kPreIndex)) | static_cast<uint32_t>(mode);
}

// The 12-bit rotated-immediate field for value, or -1: value must be a byte
// rotated right by an even amount.
constexpr int32_t encodeImmediate(uint32_t value) {
  for (uint32_t r = 0; r < 16; r++) {
    uint32_t byte = r == 0 ? value : (value << (2 * r)) | (value >> (32 - 2 * r));
    if (byte <= 0xff) return static_cast<int32_t>(r << 8 | byte);
  }
  return -1;
}
// The value of a rotated-immediate field.
constexpr uint32_t decodeImmediate(uint32_t field) {
  uint32_t rotate = (field >> 8 & 15) * 2, byte = field & 0xff;
  return rotate == 0 ? byte : (byte >> rotate) | (byte << (32 - rotate));
}

// Two-instruction constants. An ORR/ADD split: value = first | rest with
// first one rotated byte and rest encodable (disjoint bits). Rotations are
// tried in order 0-15 on the byte at the bottom of the value rotated left.
struct ImmediatePair {
  uint32_t first, second;
};
constexpr uint32_t rotateRight(uint32_t v, uint32_t n) { return n == 0 ? v : (v >> n) | (v << (32 - n)); }

constexpr bool splitImmediate(uint32_t value, ImmediatePair* out) {
  for (uint32_t r = 0; r < 16; r++) {
    uint32_t low = rotateRight(value, (32 - 2 * r) & 31) & 0xff;
    if (low == 0) continue;
    uint32_t first = rotateRight(low, 2 * r);
    if (encodeImmediate(value - first) >= 0) {
      *out = {first, value - first};
      return true;
    }
  }
  return false;
}
// The complementary split: value = first - second, where first is value
// rounded up past its byte at rotation r and second = (256 - byte) there.
constexpr bool splitImmediateRoundingUp(uint32_t value, ImmediatePair* out) {
  for (uint32_t r = 0; r < 16; r++) {
    uint32_t low = rotateRight(value, (32 - 2 * r) & 31) & 0xff;
    if (low == 0) continue;
    uint32_t second = rotateRight(256 - low, 2 * r);
    if (encodeImmediate(value + second) >= 0) {
      *out = {value + second, second};
      return true;
    }
  }
  return false;
}

// ------------------------------------------------------------- branches

// B/BL reach +-32 MB: the signed 24-bit field counts words from the branch + 8.
constexpr int32_t kBranchReach = 1 << 25;

constexpr bool branchReaches(uint32_t from, uint32_t to) {
  int32_t distance = static_cast<int32_t>(to - from - 8);
  return distance >= -kBranchReach && distance < kBranchReach;
}
constexpr uint32_t branchOffsetField(uint32_t from, uint32_t to) {
  return (static_cast<uint32_t>(static_cast<int32_t>(to - from - 8) >> 2)) & 0x00ffffffu;
}
// All 24 bits of the offset field, sign-extended.
constexpr int32_t branchOffsetOf(uint32_t word) {
  return static_cast<int32_t>(word << 8) >> 8;
}
constexpr uint32_t branchTarget(uint32_t at, uint32_t word) {
  return at + 8 + static_cast<uint32_t>(branchOffsetOf(word)) * 4;
}
constexpr uint32_t withBranchOffset(uint32_t word, uint32_t field) {
  return (word & 0xff000000u) | (field & 0x00ffffffu);
}

static_assert(encodeImmediate(0xff000000u) == 0x4ff, "0xff ror 8");
static_assert(encodeImmediate(0x12345678u) == -1, "not a rotated byte");
static_assert(decodeImmediate(0x4ff) == 0xff000000u, "round trip");
static_assert(branchTarget(0x40000000u, withBranchOffset(ARMI_B, 0x7fffff)) == 0x42000004u,
              "the whole 24-bit offset counts");

}  // namespace vylo::arm
