// Class files shaped against the loader's costs (hostile_class_shapes.h):
// each loads, builds its tables and verifies, or is refused with a class
// format or verify error, at a small size and at one sixteen times larger;
// the large one must cost no more than a few times sixteen the small one
// (cost_growth.h). tools/hostile_class_shapes.sh prints the times alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "compiler/classfile/class_linker.h"
#include "compiler/verify/verifier.h"
#include "tests/unit/class_space_fixture.h"
#include "tests/unit/cost_growth.h"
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
      auto it = files->find(std::string(n));
      if (it == files->end()) return false;
      *bytes = it->second;
      return true;
    });
  }

  static void expectLoadedOrRefused(const LinkStatus& status, const std::string& what) {
    if (!status) return;
    bool format = status->message.rfind("class format error in ", 0) == 0;
    bool verify = status->message.rfind("verify error ", 0) == 0;
    EXPECT_TRUE(format || verify) << what << ": " << status->message;
  }

  // Parses and prepares the classes (the last one first: it defines those it
  // extends), builds their tables, then verifies them; answers the first error.
  LinkStatus loadAll(const std::vector<std::string>& names) {
    ClassRegistry::resetLoaded();
    ClassPathLoader l = loader();
    std::vector<ClassDescriptor*> classes;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
      ClassPathLoader::Result r = l.load(*it);
      if (r.error) return r.error;
      classes.push_back(r.cls);
    }
    for (auto it = classes.rbegin(); it != classes.rend(); ++it) {
      if (LinkStatus s = ClassLinker::buildMethodTables(*it)) return s;
    }
    for (ClassDescriptor* cls : classes) {
      if (LinkStatus s = Verifier::verifyClass(cls)) return s;
    }
    return LinkStatus();
  }

  // The files of a shape by size, made before anything is timed.
  using Files = std::map<std::string, Bytes>;
  using Maker = std::function<Files(int size)>;

  // The shape loads (or is refused as malformed) at both sizes, and its cost
  // grows near-linearly; `check` sees the status of every load.
  void expectNearLinear(const std::string& what, int small, int large, const Maker& make,
                        const std::function<void(const LinkStatus&)>& check = nullptr) {
    std::map<int, Files> made{{small, make(small)}, {large, make(large)}};
    testing::expectNearLinearGrowth(what, small, large, [&](int size) {
      files = &made[size];
      std::vector<std::string> names;
      for (const auto& [name, bytes] : *files) names.push_back(name);
      std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;  // h.C2 before h.C10
      });
      LinkStatus status = loadAll(names);
      if (check) {
        check(status);
      } else {
        expectLoadedOrRefused(status, what);
      }
    });
  }

  static Maker one(const std::string& name, std::function<Bytes(int)> make) {
    return [name, make](int size) { return Files{{name, make(size)}}; };
  }

  Files* files = nullptr;
  std::unique_ptr<ClassSpace::Current> current;
};

TEST_F(HostileClassShapes, ManyFields) {
  expectNearLinear("fields", 4000, 64000, one("h.Fields", [](int n) { return hostile::manyFields("h/Fields", n); }));
}

TEST_F(HostileClassShapes, ManyMethods) {
  expectNearLinear("methods", 4000, 64000, one("h.Methods", [](int n) { return hostile::manyMethods("h/Methods", n); }));
}

TEST_F(HostileClassShapes, DeepSuperclassChain) {
  expectNearLinear("superclasses", 125, 2000, [](int depth) {
    std::vector<Bytes> chain = hostile::superclassChain("h/C", depth);
    Files f;
    for (int i = 0; i < depth; i++) f["h.C" + std::to_string(i)] = std::move(chain[i]);
    return f;
  });
}

TEST_F(HostileClassShapes, BigStackMap) {
  // 20 bytes a frame: 112 KB at the large size.
  expectNearLinear("stack-map frames", 350, 5600, one("h.Map", [](int n) { return hostile::bigStackMap("h/Map", n); }));
}

TEST_F(HostileClassShapes, BigClass) {
  // 15 methods of up to 60 KB each: 900 KB at the large size.
  expectNearLinear("KB of code in each of 15 methods", 4, 60,
                   one("h.Big", [](int kb) { return hostile::bigClass("h/Big", 15, 1000 * kb); }));
}

TEST_F(HostileClassShapes, ManyHandlers) {
  // As many handlers as 60-byte spans of code: 1,024 over 60 KB at the large size.
  expectNearLinear("handlers, one per 60 bytes of code", 64, 1024,
                   one("h.Handlers", [](int n) { return hostile::manyHandlers("h/Handlers", 60 * n, n); }));
}

TEST_F(HostileClassShapes, SharedLongTexts) {
  // At the large size 2 x 25,000 uses of a 60 KB text, 5,000 of a 27 KB descriptor.
  expectNearLinear("uses of a 60 KB text (and a 27 KB descriptor)", 1600, 25600,
                   one("h.Shared", [](int n) { return hostile::sharedLongTexts("h/Shared", n, 60000, n / 5, 1500); }));
}

TEST_F(HostileClassShapes, RepeatedInterface) {
  expectNearLinear("times one 60 KB interface name", 1250, 20000,
                   one("h.Repeats", [](int n) { return hostile::repeatedInterface("h/Repeats", 60000, n); }),
                   [](const LinkStatus& status) {
                     ASSERT_TRUE(status);
                     EXPECT_EQ(status->message, "class format error in h.Repeats");
                   });
}

TEST_F(HostileClassShapes, LongClassName) {
  std::string name;
  hostile::longNamedClass("h/Long", 60000, 1, &name);
  std::replace(name.begin(), name.end(), '/', '.');
  expectNearLinear("methods of a class with a 60 KB name", 4000, 64000, one(name, [](int n) {
                     std::string ignored;
                     return hostile::longNamedClass("h/Long", 60000, n, &ignored);
                   }));
}

}  // namespace
}  // namespace vylo
