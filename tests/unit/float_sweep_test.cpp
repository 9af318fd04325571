// The floating-point run time against the host JVM on a sweep of
// pseudo-random operands (tests/unit/float_sweep_cases.cpp), every operation
// called as compiled code calls it. The JVM's results are kept as one digest
// per block of cases (tests/fixtures/float_sweep.txt, from
// tools/float_sweep/FloatSweep.java); bench/float_sweep.sh lists the single
// cases of a block that differs, and runs longer sweeps.
#include "float_sweep_cases.h"

#include "vm/kernel_entries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vylo {
namespace {

struct SweepTable {
  uint64_t seed = 0;
  int cases = 0;
  int block = 0;
  std::map<std::string, std::vector<uint64_t>> digests;  // per operation, per block
};

SweepTable readTable() {
  SweepTable table;
  std::ifstream in(VYLO_FLOAT_SWEEP);
  std::string line, word;
  std::getline(in, line);
  std::istringstream header(line);
  header >> word >> std::hex >> table.seed >> word >> std::dec >> table.cases >> word >> table.block;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    size_t index;
    uint64_t digest;
    if (fields >> name >> index >> std::hex >> digest) {
      auto& list = table.digests[name];
      if (list.size() <= index) list.resize(index + 1);
      list[index] = digest;
    }
  }
  return table;
}

TEST(FloatSweep, EveryOperationAgreesWithTheHostJvm) {
  SweepTable table = readTable();
  ASSERT_GT(table.cases, 0) << "no sweep table at " << VYLO_FLOAT_SWEEP;
  ASSERT_GT(table.block, 0);
  int count;
  const SweepOperation* operations = sweepOperations(&count);
  for (int index = 0; index < count; ++index) {
    const SweepOperation& operation = operations[index];
    auto found = table.digests.find(operation.name);
    ASSERT_NE(found, table.digests.end()) << "no digests for " << operation.name;
    SweepStream stream(table.seed, index);
    for (int first = 0, block = 0; first < table.cases; first += table.block, ++block) {
      uint64_t digest = kSweepDigestStart;
      for (int c = first; c < std::min(table.cases, first + table.block); ++c) {
        digest = sweepDigest(digest, sweepResult(operation, stream.next(operation)));
      }
      ASSERT_LT(static_cast<size_t>(block), found->second.size()) << operation.name;
      EXPECT_EQ(digest, found->second[block])
          << operation.name << " differs from the JVM in cases " << first << " to " << first + table.block - 1
          << "; list them with: bench/float_sweep.sh " << first + table.block << " " << std::hex << table.seed << " "
          << operation.name;
    }
  }
}

// Every floating-point entry of the kernel table is swept, called with the
// argument word count that the table gives compiled code.
TEST(FloatSweep, CoversEveryFloatEntry) {
  int count;
  const SweepOperation* operations = sweepOperations(&count);
  for (int id = 0; id < static_cast<int>(KernelEntry::Count); ++id) {
    const KernelEntryInfo& info = kernelEntryInfo(static_cast<KernelEntry>(id));
    if (std::strncmp(info.symbol, "vylo_float_", 11) != 0) continue;
    const SweepOperation* found = nullptr;
    for (int index = 0; index < count; ++index) {
      if (std::strcmp(operations[index].name, info.symbol) == 0) found = &operations[index];
    }
    ASSERT_NE(found, nullptr) << info.symbol;
    SweepCase c = SweepStream(0, 0).next(*found);
    EXPECT_EQ(c.wordCount, info.argumentWords) << info.symbol;
  }
}

}  // namespace
}  // namespace vylo
