/*
 * Finds counted loops that keep reading the same row of an array of arrays, and reports where
 * those reads sit so that one load ahead of the loop can stand in for them. A first pass records
 * instruction lengths and branch edges. Each counted back branch is then matched against the loop
 * shape, its body scanned for reads, and the edges and handlers searched for other ways in. A loop
 * that fails a test is skipped, but a subroutine opcode anywhere empties the whole answer.
 */
#include "compiler/translate/row_hoists.h"

#include <algorithm>
#include <utility>

#include "compiler/classfile/bytecodes.h"
#include "compiler/translate/label_index.h"

namespace vylo {

namespace {

// What a qualifying loop may hold: none of it calls, allocates, polls or
// names lr (a forward branch among them; the only backward one is the loop's).
bool plainWork(int op) {
  using namespace bc;
  // The ranges lean on opcode numbering: bastore to sastore begins just past aastore, which keeps
  // reference stores out. astore is absent too, so rowHoists need only watch the index local for
  // writes.
  return op == nop || (op >= iconst_m1 && op <= iconst_5) || op == bipush || op == sipush || op == iload ||
         op == aload || (op >= iload_0 && op <= iload_3) || (op >= aload_0 && op <= aload_3) || op == iaload ||
         (op >= aaload && op <= saload) || op == istore || (op >= istore_0 && op <= istore_3) || op == iastore ||
         (op >= bastore && op <= sastore) || op == pop || op == dup || op == iadd || op == isub || op == imul ||
         op == ineg || op == ishl || op == ishr || op == iushr || op == iand || op == ior || op == ixor ||
         op == iinc || (op >= i2b && op <= i2s) || (op >= ifeq && op <= if_acmpne) || op == goto_ ||
         op == arraylength || op == ifnull || op == ifnonnull;
}

// The local of an iload / aload (short forms too), else -1.
int loadedLocal(const std::vector<uint8_t>& code, int pc, int load, int load0) {
  int op = code[pc];
  if (op == load) return code[pc + 1];
  if (op >= load0 && op <= load0 + 3) return op - load0;
  return -1;
}

}  // namespace

std::vector<RowHoist> rowHoists(const std::vector<uint8_t>& code, const std::vector<uint32_t>& stackMap,
                                const std::vector<int32_t>& handlers, const std::vector<int>& countedBranches) {
  std::vector<RowHoist> out;
  if (countedBranches.empty()) return out;
  int length = static_cast<int>(code.size());
  std::vector<int> lengthAt(static_cast<size_t>(length) + 1, 0);
  std::vector<std::pair<int, int>> edges;  // (target, source) of every branch
  std::vector<int> targets;
  for (int pc = 0; pc < length;) {
    int n = bc::instructionLength(code.data(), length, pc);
    if (n <= 0 || code[pc] == bc::jsr || code[pc] == bc::jsr_w || code[pc] == bc::ret) return {};
    lengthAt[pc] = n;
    branchTargets(code, pc, &targets);
    for (int t : targets) edges.emplace_back(t, pc);
    pc += n;
  }
  // Sorted by target, so the branches into one loop form a run that the binary search below can
  // find.
  std::sort(edges.begin(), edges.end());
  LabelIndex labels(stackMap, length);
  for (int last : countedBranches) {
    if (last < 0 || last >= length || lengthAt[last] == 0) continue;
    branchTargets(code, last, &targets);
    if (targets.size() != 1) continue;
    int first = targets[0], entry = first - 3;
    if (entry < 0 || first >= last || lengthAt[entry] != 3 || code[entry] != bc::goto_) continue;
    // The offset is signed and counts from the goto itself: with entry 10 and offset bytes 0 and
    // 20, first is 13 and guard 30.
    int guard = entry + static_cast<int16_t>(code[entry + 1] << 8 | code[entry + 2]);
    if (guard <= first || guard > last) continue;
    RowHoist h{entry, last, -1, -1, {}};
    std::vector<int> stored;
    bool plain = true;
    for (int pc = first; pc <= last && plain; pc += lengthAt[pc]) {
      int op = code[pc];
      plain = plainWork(op);
      branchTargets(code, pc, &targets);
      // A forward branch may leave the loop, as a break does.
      for (int t : targets) plain = plain && (t > pc || pc == last);
      if (op == bc::istore || op == bc::iinc) stored.push_back(code[pc + 1]);
      if (op >= bc::istore_0 && op <= bc::istore_3) stored.push_back(op - bc::istore_0);
      int array = loadedLocal(code, pc, bc::aload, bc::aload_0);
      if (array < 0 || pc + lengthAt[pc] >= last) continue;
      int at = pc + lengthAt[pc];
      int index = loadedLocal(code, at, bc::iload, bc::iload_0);
      if (index < 0 || code[at + lengthAt[at]] != bc::aaload) continue;
      int end = at + lengthAt[at] + 1;
      // A path joining at the iload or the aaload would bring its own operands, so the three could
      // not be replaced as one.
      if (labels.at(at) >= 0 || labels.at(end - 1) >= 0) continue;
      // The first pair found is the loop's only one: in a[i][k] + b[i][k] just the reads of a[i]
      // are kept.
      if (h.array < 0) {
        h.array = array;
        h.index = index;
      }
      if (h.array == array && h.index == index) h.sites.emplace_back(pc, end);
    }
    if (!plain || h.sites.empty() || std::find(stored.begin(), stored.end(), h.index) != stored.end()) continue;
    // Entered only through the goto; no handler starts, ends or begins inside.
    for (auto e = std::lower_bound(edges.begin(), edges.end(), std::make_pair(first, -1));
         e != edges.end() && e->first <= last && plain; ++e) {
      bool inside = e->second >= first && e->second <= last;
      plain = inside || (e->second == entry && e->first == guard);
    }
    for (size_t i = 0; i + 3 < handlers.size() && plain; i += 4) {
      // A range around the whole loop passes, as it starts no later than entry and ends after
      // last.
      for (int k = 0; k < 3; k++) plain = plain && !(handlers[i + k] > entry && handlers[i + k] <= last);
    }
    if (plain) out.push_back(std::move(h));
  }
  return out;
}

}  // namespace vylo
