/*
 * Scans bytecode in code order, without following control flow, for locals that get the same
 * constant or array length from every store. targetsOf marks where control can jump to, so that a
 * pattern which a jump could enter halfway is rejected; when it returns nothing, both scans give
 * up on the whole method. Each scan gathers a candidate and a spoiled flag per local and applies
 * the flags at the end, since a later store can undo an earlier match. arrayLengthLocals reads
 * constant int locals from a list of the form constantLocals returns.
 */
#include "compiler/translate/constant_locals.h"

#include <algorithm>
#include <climits>

#include "compiler/classfile/bytecodes.h"
#include "compiler/translate/label_index.h"

namespace vylo {

namespace {

// The value of iconst_m1..iconst_5, bipush or sipush at pc.
std::optional<int32_t> pushedConstant(const std::vector<uint8_t>& code, int pc) {
  int op = code[pc];
  if (op >= bc::iconst_m1 && op <= bc::iconst_5) return op - bc::iconst_0;
  if (op == bc::bipush) return static_cast<int8_t>(code[pc + 1]);
  // The cast restores the sign: bytes 0xff 0x38 make 0xff38, which is -200.
  if (op == bc::sipush) return static_cast<int16_t>(code[pc + 1] << 8 | code[pc + 2]);
  return std::nullopt;
}

// Whether each pc is a branch target or handler start; empty when the code
// has a shape the scan does not follow.
std::vector<bool> targetsOf(const std::vector<uint8_t>& code, const std::vector<int32_t>& handlers) {
  int length = static_cast<int>(code.size());
  // The extra entry lets a target equal to the code length be marked, and keeps the result for
  // empty code distinct from the empty vector that means failure.
  std::vector<bool> target(static_cast<size_t>(length) + 1, false);
  std::vector<int> targets;
  for (int pc = 0; pc < length;) {
    int n = bc::instructionLength(code.data(), length, pc);
    if (n <= 0) return {};
    int op = code[pc];
    // A subroutine return jumps to an address held in a local, so its targets cannot be read from
    // the instruction.
    if (bc::info(op).branch == bc::kSubroutine || bc::info(op).branch == bc::kSubroutineReturn) return {};
    branchTargets(code, pc, &targets);
    for (int t : targets) {
      if (t >= 0 && t <= length) target[t] = true;
    }
    pc += n;
  }
  for (size_t i = 0; i + 3 < handlers.size(); i += 4) {
    if (handlers[i + 2] >= 0 && handlers[i + 2] <= length) target[handlers[i + 2]] = true;
  }
  return target;
}

// The local a store writes, its family (i l f d a) in *family; -1 for
// anything but a store.
int storedLocal(const std::vector<uint8_t>& code, int pc, int* family) {
  int op = code[pc];
  bool wide = op == bc::wide;
  if (wide) op = code[pc + 1];
  if (op >= bc::istore && op <= bc::astore) {
    *family = op - bc::istore;
    return wide ? code[pc + 2] << 8 | code[pc + 3] : code[pc + 1];
  }
  // The short forms run four to a type: astore_2 is 18 past istore_0, so the family is 18 / 4 = 4
  // and the local 18 % 4 = 2.
  if (op >= bc::istore_0 && op <= bc::astore_3) {
    *family = (op - bc::istore_0) / 4;
    return (op - bc::istore_0) % 4;
  }
  return -1;
}

}  // namespace

std::vector<std::optional<int32_t>> constantLocals(const std::vector<uint8_t>& code, int maxLocals,
                                                   int argumentWords, const std::vector<int32_t>& handlers) {
  size_t count = static_cast<size_t>(std::max(maxLocals, 0));
  std::vector<std::optional<int32_t>> value(count);
  std::vector<bool> target = targetsOf(code, handlers);
  if (target.empty()) return value;
  std::vector<bool> spoiled(count, false);
  // Arguments hold a value from the caller before any store.
  for (int j = 0; j < argumentWords && j < maxLocals; j++) spoiled[j] = true;
  auto spoil = [&](int j) {
    if (j >= 0 && static_cast<size_t>(j) < count) spoiled[j] = true;
  };
  int length = static_cast<int>(code.size());
  for (int pc = 0, previous = -1; pc < length; previous = pc, pc += bc::instructionLength(code.data(), length, pc)) {
    bool wide = code[pc] == bc::wide;
    // iinc changes the local without a store, so storedLocal does not report it.
    if ((wide ? code[pc + 1] : code[pc]) == bc::iinc) spoil(wide ? code[pc + 2] << 8 | code[pc + 3] : code[pc + 1]);
    int family = -1;
    int j = storedLocal(code, pc, &family);
    if (j < 0) continue;
    if (family != 0) {  // long, float, double or reference: both words of a wide one
      spoil(j);
      if (family == 1 || family == 3) spoil(j + 1);
      continue;
    }
    // At a branch target the value on the stack may come from another path, so the push just
    // before proves nothing.
    std::optional<int32_t> c = previous >= 0 && !target[pc] ? pushedConstant(code, previous) : std::nullopt;
    if (static_cast<size_t>(j) >= count) continue;
    // Storing 5 twice keeps 5; storing 5 and then 6 spoils the local.
    if (!c || (value[j] && *value[j] != *c)) {
      spoiled[j] = true;
    } else {
      value[j] = c;
    }
  }
  for (size_t j = 0; j < count; j++) {
    if (spoiled[j]) value[j].reset();
  }
  return value;
}

std::vector<int32_t> arrayLengthLocals(const std::vector<uint8_t>& code, int maxLocals, int argumentWords,
                                       const std::vector<int32_t>& handlers,
                                       const std::vector<std::optional<int32_t>>& constants,
                                       std::vector<int32_t>* rowLengths) {
  size_t count = static_cast<size_t>(std::max(maxLocals, 0));
  std::vector<int32_t> lengths(count, -1), rows(count, -1);
  std::vector<bool> rowsSpoiled(count, false);
  // Filled before the early return, so the caller gets a full list of -1 even when the scan gives
  // up.
  if (rowLengths != nullptr) rowLengths->assign(count, -1);
  std::vector<bool> target = targetsOf(code, handlers);
  if (target.empty()) return lengths;
  std::vector<bool> spoiled(count, false);
  for (int j = 0; j < argumentWords && j < maxLocals; j++) spoiled[j] = true;
  // 64 bits wide, so that the sum of two lengths cannot overflow before the range test. A wide
  // iload is not recognized and counts as no constant.
  auto constantAt = [&](int pc) -> std::optional<int64_t> {
    int op = code[pc], j = -1;
    if (op >= bc::iload_0 && op <= bc::iload_3) j = op - bc::iload_0;
    if (op == bc::iload) j = code[pc + 1];
    if (j >= 0) {
      if (static_cast<size_t>(j) < constants.size() && constants[j]) return *constants[j];
      return std::nullopt;
    }
    std::optional<int32_t> c = pushedConstant(code, pc);
    if (c) return *c;
    return std::nullopt;
  };
  std::vector<int> starts;  // of the instructions so far
  int length = static_cast<int>(code.size());
  for (int pc = 0; pc < length; pc += bc::instructionLength(code.data(), length, pc)) {
    starts.push_back(pc);
    int family = -1;
    int j = storedLocal(code, pc, &family);
    if (j < 0 || static_cast<size_t>(j) >= count) continue;
    if (family != 4) continue;  // a wide store into j - 1 never holds an array there
    int x = static_cast<int>(starts.size()) - 1;
    // The allocation and its length, first pattern instruction at `first`.
    std::optional<int64_t> n;
    int first = -1;
    // The patterns are matched backwards by instruction index. In `bipush 10; newarray; astore_1`
    // the store is x, the allocation x - 1 and the length x - 2; in `iload_2; iconst_1; iadd;
    // newarray; astore_3` the two terms are at x - 4 and x - 3.
    int allocation = x >= 2 ? starts[x - 1] : -1;
    int op = allocation >= 0 ? code[allocation] : -1;
    if (op == bc::newarray || op == bc::anewarray) {
      n = constantAt(starts[x - 2]);
      first = x - 2;
      if (!n && x >= 4 && code[starts[x - 2]] == bc::iadd) {
        std::optional<int64_t> left = constantAt(starts[x - 4]), right = constantAt(starts[x - 3]);
        if (left && right) n = *left + *right;
        first = x - 4;
      }
    } else if (op == bc::multianewarray) {
      int dimensions = code[allocation + 3];
      // One push per dimension must precede the allocation. For `bipush 8; bipush 16;
      // multianewarray; astore_1` starting at index 0, x is 3 and first is 0, which gives length 8
      // and row length 16.
      first = x - 1 - dimensions;
      if (first >= 0) n = constantAt(starts[first]);
      // The other dimensions must be single constant pushes too; otherwise the instruction at
      // first need not be the one that pushes the first length.
      for (int d = first + 1; n && d < x - 1; d++) {
        if (!constantAt(starts[d])) n.reset();
      }
      std::optional<int64_t> row = n && dimensions >= 2 ? constantAt(starts[first + 1]) : std::nullopt;
      if (!row || *row < 0 || *row > INT32_MAX || (rows[j] >= 0 && rows[j] != *row)) {
        rowsSpoiled[j] = true;
      } else {
        rows[j] = static_cast<int32_t>(*row);
      }
    }
    if (op != bc::multianewarray) rowsSpoiled[j] = true;
    // A jump to first itself is harmless, as the whole pattern still runs; one to a later
    // instruction could bring a different length or array.
    for (int y = first + 1; n && y <= x; y++) {
      if (target[starts[y]]) n.reset();
    }
    if (!n || *n < 0 || *n > INT32_MAX || (lengths[j] >= 0 && lengths[j] != *n)) {
      spoiled[j] = true;
    } else {
      lengths[j] = static_cast<int32_t>(*n);
    }
  }
  // Any other store into a local spoils it.
  for (int pc = 0; pc < length; pc += bc::instructionLength(code.data(), length, pc)) {
    int family = -1;
    int j = storedLocal(code, pc, &family);
    if (j < 0 || family == 4) continue;
    if (static_cast<size_t>(j) < count) spoiled[j] = true;
    if ((family == 1 || family == 3) && static_cast<size_t>(j + 1) < count) spoiled[j + 1] = true;
  }
  for (size_t j = 0; j < count; j++) {
    if (spoiled[j]) lengths[j] = -1;
  }
  if (rowLengths == nullptr) return lengths;
  // A read that is not at once indexed lets the array out of sight.
  for (int pc = 0; pc < length;) {
    int n = bc::instructionLength(code.data(), length, pc);
    int op = code[pc], j = op == bc::aload ? code[pc + 1] : op >= bc::aload_0 && op <= bc::aload_3 ? op - bc::aload_0 : -1;
    if (op == bc::wide && pc + 1 < length && code[pc + 1] == bc::aload) j = code[pc + 2] << 8 | code[pc + 3];
    if (j >= 0 && static_cast<size_t>(j) < count) {
      int at = pc + n;
      bool indexed = at < length;
      if (indexed) {
        int push = code[at];
        indexed = push == bc::iload || (push >= bc::iload_0 && push <= bc::iload_3) || pushedConstant(code, at);
      }
      // Only `aload_1; iload_2; aaload` and its like pass. With `aload_1; arraylength`, or an
      // index that takes more than one push, the local loses its row length.
      int next = indexed ? at + bc::instructionLength(code.data(), length, at) : length;
      if (next >= length || code[next] != bc::aaload) rowsSpoiled[j] = true;
    }
    pc += n;
  }
  for (size_t j = 0; j < count; j++) {
    // The test of lengths is needed as well: a branch target inside the pattern spoils the length
    // but does not set rowsSpoiled.
    if (lengths[j] >= 0 && !rowsSpoiled[j]) (*rowLengths)[j] = rows[j];
  }
  return lengths;
}

}  // namespace vylo
