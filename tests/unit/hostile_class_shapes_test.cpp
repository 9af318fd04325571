// Class files shaped against the loader's costs (hostile_class_shapes.h):
// each loads, builds its tables and verifies, or is refused with a class
// format or verify error. Times are printed, never asserted;
// tools/hostile_class_shapes.sh prints them alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>

#include "compiler/classfile/class_linker.h"
#include "compiler/verify/verifier.h"
#include "tests/unit/class_space_fixture.h"
#include "tests/unit/hostile_class_shapes.h"

namespace vylo {
namespace {

namespace hostile = testing::hostile;
using Bytes = hostile::Bytes;

class HostileClassShapes : public testing::ClassSpaceTest {
 protected:
  void SetUp() override {
    loadClassLibrary();
    current = std::make_unique<ClassSpace::Current>(runtimeSpace());
  }
  void TearDown() override { current.reset(); }

  ClassPathLoader loader() {
    return ClassPathLoader([this](std::string_view n, std::vector<uint8_t>* bytes) {
      auto it = files.find(std::string(n));
      if (it == files.end()) return false;
      *bytes = it->second;
      return true;
    });
  }

  // Runs one step, prints its time and answers its error (null: none).
  LinkStatus timed(const std::string& what, size_t bytes, const std::function<LinkStatus()>& step) {
    auto start = std::chrono::steady_clock::now();
    LinkStatus status = step();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("[shape] %-44s %8zu bytes %7.2f s  %s\n", what.c_str(), bytes, seconds,
                status ? status->message.c_str() : "ok");
    return status;
  }

  static void expectLoadedOrRefused(const LinkStatus& status, const std::string& what) {
    if (!status) return;
    bool format = status->message.rfind("class format error in ", 0) == 0;
    bool verify = status->message.rfind("verify error ", 0) == 0;
    EXPECT_TRUE(format || verify) << what << ": " << status->message;
  }

  // Parses and prepares the class, builds its tables, then verifies it.
  void loadAndVerify(const std::string& what, const std::string& name, Bytes bytes) {
    size_t size = bytes.size();
    files[name] = std::move(bytes);
    ClassDescriptor* cls = nullptr;
    LinkStatus status = timed(what + ": parse and prepare", size, [&] {
      ClassPathLoader::Result r = loader().load(name);
      cls = r.cls;
      return r.error;
    });
    if (!status) status = timed(what + ": method tables", size, [&] { return ClassLinker::buildMethodTables(cls); });
    if (!status) status = timed(what + ": verify", size, [&] { return Verifier::verifyClass(cls); });
    expectLoadedOrRefused(status, what);
  }

  std::map<std::string, Bytes> files;
  std::unique_ptr<ClassSpace::Current> current;
};

TEST_F(HostileClassShapes, ManyFields) {
  int n = 65000;
  loadAndVerify(std::to_string(n) + " fields", "h.Fields", hostile::manyFields("h/Fields", n));
}

TEST_F(HostileClassShapes, ManyMethods) {
  int n = 65000;
  loadAndVerify(std::to_string(n) + " methods", "h.Methods", hostile::manyMethods("h/Methods", n));
}

TEST_F(HostileClassShapes, DeepSuperclassChain) {
  int depth = 2000;
  std::vector<Bytes> chain = hostile::superclassChain("h/C", depth);
  size_t bytes = 0;
  for (int i = 0; i < depth; i++) {
    bytes += chain[i].size();
    files["h.C" + std::to_string(i)] = std::move(chain[i]);
  }
  std::string what = std::to_string(depth) + " superclasses";
  std::vector<ClassDescriptor*> classes;
  LinkStatus status = timed(what + ": parse and prepare", bytes, [&] {
    ClassPathLoader l = loader();
    for (int i = 0; i < depth; i++) {  // the deepest first: it defines the whole chain
      ClassPathLoader::Result r = l.load("h.C" + std::to_string(depth - 1 - i));
      if (r.error) return r.error;
      classes.push_back(r.cls);
    }
    return LinkStatus();
  });
  if (!status) {
    status = timed(what + ": method tables", bytes, [&] {
      for (auto it = classes.rbegin(); it != classes.rend(); ++it) {
        if (LinkStatus s = ClassLinker::buildMethodTables(*it)) return s;
      }
      return LinkStatus();
    });
  }
  if (!status) {
    status = timed(what + ": verify", bytes, [&] {
      for (ClassDescriptor* cls : classes) {
        if (LinkStatus s = Verifier::verifyClass(cls)) return s;
      }
      return LinkStatus();
    });
  }
  expectLoadedOrRefused(status, what);
}

TEST_F(HostileClassShapes, BigStackMap) {
  int frames = 5600;  // 20 bytes a frame: 112 KB
  loadAndVerify(std::to_string(frames) + "-frame stack map", "h.Map", hostile::bigStackMap("h/Map", frames));
}

TEST_F(HostileClassShapes, BigClass) {
  int methods = 15;  // 60 KB each: 900 KB
  loadAndVerify(std::to_string(methods) + " methods of 60 KB", "h.Big", hostile::bigClass("h/Big", methods, 60000));
}

TEST_F(HostileClassShapes, ManyHandlers) {
  int handlers = 1000;
  loadAndVerify(std::to_string(handlers) + " handlers over 60 KB", "h.Handlers",
                hostile::manyHandlers("h/Handlers", 60000, handlers));
}

TEST_F(HostileClassShapes, SharedLongTexts) {
  loadAndVerify("2 x 25000 uses of a 60 KB text, 5000 of a 27 KB descriptor", "h.Shared",
                hostile::sharedLongTexts("h/Shared", 25000, 60000, 5000, 1500));
}

TEST_F(HostileClassShapes, RepeatedInterface) {
  Bytes bytes = hostile::repeatedInterface("h/Repeats", 60000, 20000);
  files["h.Repeats"] = bytes;
  LinkStatus status = timed("one 60 KB interface name 20000 times", bytes.size(),
                            [&] { return loader().load("h.Repeats").error; });
  ASSERT_TRUE(status);
  EXPECT_EQ(status->message, "class format error in h.Repeats");
}

TEST_F(HostileClassShapes, LongClassName) {
  std::string name;
  Bytes bytes = hostile::longNamedClass("h/Long", 60000, 60000, &name);
  std::replace(name.begin(), name.end(), '/', '.');
  loadAndVerify("60000 methods of a class with a 60 KB name", name, std::move(bytes));
}

}  // namespace
}  // namespace vylo
