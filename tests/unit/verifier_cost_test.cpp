// Class files shaped to make verification slow: each is loaded or refused
// as malformed, with one such method and with many; the many must cost no
// more than a few times their count the one (cost_growth.h).
#include <gtest/gtest.h>

#include <map>

#include "compiler/classfile/bytecodes.h"
#include "compiler/verify/verifier.h"
#include "tests/unit/class_file_builder.h"
#include "tests/unit/class_space_fixture.h"
#include "tests/unit/cost_growth.h"

namespace vylo {
namespace {

using testing::ClassFileBuilder;
using Bytes = ClassFileBuilder::Bytes;
using Frame = ClassFileBuilder::MapFrame;
using MapType = ClassFileBuilder::MapType;
using namespace bc;

constexpr MapType kInt{1};

uint8_t hi(int v) { return static_cast<uint8_t>(v >> 8); }
uint8_t lo(int v) { return static_cast<uint8_t>(v); }

class VerifierCostTest : public testing::ClassSpaceTest {
 protected:
  void SetUp() override { loadClassLibrary(); }

  // Parses, prepares and verifies t.A; answers the error.
  LinkStatus loadAndVerify(const Bytes& file) {
    ClassSpace::Current current(runtimeSpace());
    ClassRegistry::resetLoaded();  // a fresh t.A over the same library
    ClassPathLoader loader([&](std::string_view name, std::vector<uint8_t>* bytes) {
      if (name != "t.A") return false;
      *bytes = file;
      return true;
    });
    ClassPathLoader::Result r = loader.load("t.A");
    return r.error ? r.error : Verifier::verifyClass(r.cls);
  }

  // t.A with one method of the shape and with `many`: both load (or are
  // refused as malformed, when `refusable`), and the cost grows near-linearly.
  void expectNearLinear(const std::string& shape, int many, Bytes (*method)(ClassFileBuilder&),
                        const char* descriptor, bool refusable) {
    std::map<int, Bytes> files;
    for (int count : {1, many}) {
      ClassFileBuilder b;
      for (int i = 0; i < count; i++) b.method(0x9, "m" + std::to_string(i), descriptor, {method(b)});
      files[count] = b.build("t/A", "java/lang/Object");
    }
    testing::expectNearLinearGrowth(shape + " (methods)", 1, many, [&](int count) {
      LinkStatus status = loadAndVerify(files[count]);
      if (refusable && status) {
        EXPECT_EQ(status->message, "class format error in t.A");
      } else {
        EXPECT_FALSE(status) << status->message;
      }
    });
  }
};

// A static method m(Object, Object) of nops with a frame at every offset,
// each naming a different pair of Class entries (all java.lang.Object).
Bytes manyFrames(ClassFileBuilder& b, int frames) {
  std::vector<int> objects;
  for (int i = 0; i < 100; i++) objects.push_back(b.classRef("java/lang/Object"));
  std::vector<Frame> map;
  for (int i = 0; i < frames; i++) {
    map.push_back({i, {ClassFileBuilder::object(objects[i % 100]), ClassFileBuilder::object(objects[i / 100 % 100])}});
  }
  Bytes code(frames, nop);
  code.push_back(return_);
  return b.code(1, 2, code, {}, {b.stackMap(map)});
}

Bytes manyFramesMethod(ClassFileBuilder& b) { return manyFrames(b, 9500); }

TEST_F(VerifierCostTest, LargeStackMapsLoadInLinearTime) {
  expectNearLinear("a StackMap of 9,500 distinct frames", 8, manyFramesMethod,
                   "(Ljava/lang/Object;Ljava/lang/Object;)V", false);
}

// A method (Object)V: count times a store of null or of a String into
// local 0, then return, then one `athrow` per handler, each with its own
// frame [Object] [Throwable].
Bytes storesUnderHandlers(ClassFileBuilder& b, int count, int handlers, bool nested) {
  int throwable = b.classRef("java/lang/Throwable"), object = b.classRef("java/lang/Object");
  int text = b.string("x");
  Bytes code;
  std::vector<int> starts;
  for (int i = 0; i < count; i++) {
    starts.push_back(static_cast<int>(code.size()));
    if (i % 2 == 0) code.insert(code.end(), {aconst_null, astore_0});
    else code.insert(code.end(), {ldc, lo(text), astore_0});
  }
  int end = static_cast<int>(code.size());
  code.push_back(return_);
  std::vector<Frame> map;
  Bytes table;
  for (int h = 0; h < handlers; h++) {
    int pc = static_cast<int>(code.size());
    code.push_back(athrow);
    map.push_back({pc, {ClassFileBuilder::object(object)}, {ClassFileBuilder::object(throwable)}});
    // nested: every handler covers all the stores; otherwise each covers its own few.
    int first = h * count / handlers, last = (h + 1) * count / handlers;
    Bytes row = nested ? ClassFileBuilder::handler(0, end, pc, 0)
                       : ClassFileBuilder::handler(starts[first], last < count ? starts[last] : end, pc, 0);
    table.insert(table.end(), row.begin(), row.end());
  }
  return b.code(1, 1, code, table, {b.stackMap(map)}, handlers);
}

Bytes handlersInTurn(ClassFileBuilder& b) { return storesUnderHandlers(b, 24000, 1000, false); }
Bytes handlersOverAll(ClassFileBuilder& b) { return storesUnderHandlers(b, 24000, 1000, true); }

TEST_F(VerifierCostTest, HandlersCostTheLocalsThatChangeUnderThem) {
  expectNearLinear("60 KB of stores, 1,000 handlers one after another", 12, handlersInTurn,
                   "(Ljava/lang/Object;)V", false);
  expectNearLinear("60 KB of stores, 1,000 handlers over all of them", 12, handlersOverAll,
                   "(Ljava/lang/Object;)V", true);
}

// A method whose loop head has a frame of 5,000 int locals, entered by 8,000 branches.
Bytes branchesToALargeFrame(ClassFileBuilder& b) {
  constexpr int kLocals = 5000, kBranches = 8000;
  Bytes code = {iconst_0};
  for (int i = 1; i < kLocals; i++) code.insert(code.end(), {dup, wide, istore, hi(i), lo(i)});
  code.push_back(istore_0);
  int head = static_cast<int>(code.size());
  for (int i = 0; i < kBranches; i++) {
    int back = head - static_cast<int>(code.size()) - 1;
    code.insert(code.end(), {iload_0, ifeq, hi(back), lo(back)});
  }
  code.push_back(return_);
  std::vector<MapType> locals(kLocals, kInt);
  return b.code(2, kLocals, code, {}, {b.stackMap({{head, locals}})});
}

TEST_F(VerifierCostTest, BranchesAgainstALargeFrameAreBounded) {
  expectNearLinear("8,000 branches to a frame of 5,000 locals", 16, branchesToALargeFrame, "()V", true);
}

}  // namespace
}  // namespace vylo
