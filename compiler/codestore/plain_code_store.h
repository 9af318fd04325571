// PlainCodeStore: the device's code store, writing real addresses into the code arena.
// Code is written straight into the RWX code arena at real addresses, in chunks
// of at least 16000 bytes, and every symbolic operand is resolved to the real
// address of what it names.
#pragma once

#include "compiler/codestore/code_store.h"

namespace vylo {

// Real addresses of what compiled code names by id or symbol (filled in by
// the kernel at start-up; tests fill in their own).
struct KernelSymbols {
  uint32_t entries[static_cast<int>(KernelEntry::Count)] = {};
  uint32_t variables[static_cast<int>(KernelVariable::Count)] = {};
  // Natives and ROM labels by name; 0 when unknown. May be null.
  uint32_t (*lookupSymbol)(const char* name) = nullptr;
};

// The real address an operand names; false when unknown.
bool resolveOperand(const KernelSymbols& symbols, const Operand& operand, uint32_t* address);

class PlainCodeStore : public CodeStore {
 public:
  static constexpr uint32_t kMinChunk = 16000;

  explicit PlainCodeStore(const KernelSymbols& symbols) : symbols_(symbols) {}

  uint32_t allocate(const void* owner, uint32_t size, uint32_t minSize) override;
  uint32_t limit() const override { return limit_; }
  void setUsage(const void* owner, uint32_t end) override;
  void finish() override;

  void storeInt(uint32_t at, uint32_t value) override;
  uint32_t readInt(uint32_t at) const override;
  bool storeLiteral(uint32_t at, const Literal& literal) override;
  void storeBranch(uint32_t at, uint32_t instruction) override { storeInt(at, instruction); }
  FarBranch storeFarBranch(uint32_t at, uint32_t instruction, const Operand& target) override;
  bool keepsPageOffsets() const override { return true; }

  // The real address an operand names; false when unknown.
  bool resolve(const Operand& operand, uint32_t* address) const { return resolveOperand(symbols_, operand, address); }

 private:
  void flushWritten();

  const KernelSymbols& symbols_;
  uint32_t current_ = 0;  // next free byte of the current chunk
  uint32_t limit_ = 0;    // end of the current chunk
  uint32_t dirtyLow_ = UINT32_MAX, dirtyHigh_ = 0;  // written since the last flush
};

}  // namespace vylo
