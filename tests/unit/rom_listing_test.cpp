// The ROM text as a listing: the code of every bytecode of a library method
// carries the label "<method label>.bc<pc>", in bytecode order inside the
// method's code; a store told of bytecodes without a named method writes
// them as comments.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "classes/class_info.h"
#include "compiler/arm/arm_emitter.h"
#include "compiler/classfile/bytecodes.h"
#include "compiler/codestore/rom_text_store.h"
#include "compiler/romgen/class_order.h"
#include "compiler/romgen/rom_builder.h"
#include "compiler/romgen/rom_library.h"
#include "compiler/romgen/translating_compiler.h"

namespace vylo {
namespace {

using namespace arm;

std::vector<int> instructionStarts(const MethodInfo& m) {
  std::vector<int> starts;
  int length = static_cast<int>(m.bytecode.size());
  for (int pc = 0; pc < length;) {
    starts.push_back(pc);
    // The length depends on pc as well as on the bytes, because tableswitch and lookupswitch pad
    // to a four-byte boundary counted from the method's start.
    int n = bc::instructionLength(m.bytecode.data(), length, pc);
    // A length of 0 or less would repeat the same pc for ever, so the list ends with the starts
    // found so far.
    if (n <= 0) break;
    pc += n;
  }
  return starts;
}

TEST(RomListing, EveryBytecodeOfALibraryMethodIsLabelledInOrder) {
  RomLibrary library({VYLO_CLASSES_DIR});
  std::vector<std::string> errors;
  ASSERT_TRUE(library.load(library.startupOrder(library.classNames()), &errors)) << errors.front();
  // The translator gives up the bytecode: its instruction starts are taken first.
  std::map<const MethodInfo*, std::vector<int>> starts;
  for (const MethodInfo& m : ClassInfo::of(library.find("java.lang.String"))->methods) {
    if (!m.bytecode.empty()) starts[&m] = instructionStarts(m);
  }
  // Guards against passing on an empty or tiny map, for which the label loop would check next to
  // nothing.
  ASSERT_GT(starts.size(), 10u);

  TranslatingCompiler compiler;
  RomBuilder builder(library, compiler);
  ASSERT_TRUE(builder.build()) << builder.errors().front();
  std::ostringstream out;
  builder.writeAssembly(out);
  const std::string text = out.str();

  for (const auto& [m, pcs] : starts) {
    std::string label = romMethodLabel(*m);
    size_t at = text.find("\n" + label + ":\n");
    ASSERT_NE(at, std::string::npos) << label;
    // For the last method this is npos; a missing label still fails then, since npos is not less
    // than npos.
    size_t end = text.find("\t.global ", at);  // the next method's label
    for (int pc : pcs) {
      // The newlines and the colon make the search match a whole line, so "m.bc1" is not found
      // inside "m.bc10".
      std::string bytecodeLabel = "\n" + label + ".bc" + std::to_string(pc) + ":\n";
      size_t next = text.find(bytecodeLabel, at);
      ASSERT_LT(next, end) << bytecodeLabel.substr(1) << "missing or outside the method";
      // Steps over one newline only. The newline that ends this label also begins the pattern of
      // the next, so moving past the whole label would miss one on the very next line. Searching
      // onwards from here enforces the order.
      at = next + 1;
    }
  }
}

TEST(RomListing, BytecodesOfAnUnnamedBlockBecomeComments) {
  RomTextStore store("image", 0x1000);
  ArmEmitter e(store);
  e.reset();
  int owner = 0;
  ASSERT_TRUE(e.openBlock(&owner, 64, 64));
  uint32_t entry = e.pc();
  e.emitDM(ARMI_MOV, R0, fieldM(R1));
  // The note gives the address where the bytecode's code will start, before it is emitted. The
  // first instruction has no note and stays unmarked in both listings.
  store.noteBytecode(e.pc(), 0);
  e.emitDM(ARMI_MOV, R1, fieldM(R2));
  store.noteBytecode(e.pc(), 1);
  store.noteBytecode(e.pc(), 2);  // emitted no code
  e.emitDM(ARMI_MOV, R2, fieldM(R3));
  e.closeBlock();
  ASSERT_EQ(e.error(), ArmEmitter::Error::None);

  std::ostringstream unnamed;
  store.write(unnamed);
  EXPECT_EQ(unnamed.str(),
            "\t.p2align 2\n\t.global image\nimage:\n"
            "\t.word 0xe1a00001\n"
            "\t@ bytecode 0\n\t.word 0xe1a01002\n"
            "\t@ bytecode 1\n\t@ bytecode 2\n\t.word 0xe1a02003\n");

  // Names the block after its code was written and even listed once: write() looks names up when
  // it runs, so the same notes now come out as labels.
  store.defineLabel(entry, "m");
  std::ostringstream named;
  store.write(named);
  EXPECT_EQ(named.str(),
            "\t.p2align 2\n\t.global image\nimage:\n"
            "\t.global m\n\t.type m, %function\nm:\n"
            "\t.word 0xe1a00001\n"
            "m.bc0:\n\t.word 0xe1a01002\n"
            "m.bc1:\nm.bc2:\n\t.word 0xe1a02003\n");
}

}  // namespace
}  // namespace vylo
