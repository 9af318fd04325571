// LiteralPool: the constants and addresses of the method being compiled, placed later.
// Words loaded with LDR rd, [pc, #offset] are placed after an unconditional
// transfer or, when a load would go out of reach, behind a branch around the
// pool. Equal literals (same kind and operand) share one word within a pool.
#pragma once

#include <cstdint>
#include <vector>

#include "compiler/codestore/code_operand.h"

namespace vylo {

class CodeStore;

class LiteralPool {
 public:
  // A pc-relative load reaches 4095 bytes either way of its pc + 8.
  static constexpr int32_t kReach = 4095;

  // Records a pending load at loadAt (an LDR [pc, #0] already written).
  void add(const Literal& literal, uint32_t loadAt);
  bool empty() const { return pending_.empty(); }
  uint32_t count() const { return static_cast<uint32_t>(pending_.size()); }
  uint32_t oldestLoad() const { return pending_.front().loadAt; }
  // Bytes the pool takes at most when dumped now.
  uint32_t maxSize() const { return 4 * count(); }

  enum class Dump : uint8_t { Done, Unresolved, OutOfReach };
  // Writes the pending words at `at`, patches each load to its word and
  // empties the pool. *end receives the address after the last word.
  Dump dump(CodeStore& store, uint32_t at, uint32_t* end);

  // Where the last dump put the method's exception-table literal (0: none).
  uint32_t exceptionTableLiteral() const { return exceptionTableAt_; }
  void clear();

 private:
  struct Pending {
    Literal literal;
    uint32_t loadAt;
    uint32_t wordAt;  // set while dumping
  };
  std::vector<Pending> pending_;
  uint32_t exceptionTableAt_ = 0;
};

}  // namespace vylo
