// Host fuzz driver of the class loader, built for i386 with AddressSanitizer
// and UndefinedBehaviorSanitizer by tools/sanitized_fuzz/run.sh: damaged
// copies of real class files go through the start-up order reader, the
// parser, preparation, the method tables, the verifier and the translator.
// A sanitizer report ends the run; so does a refusal that is not one of the
// loader's errors. The hostile
// shapes of the unit tests (huge member lists, a deep chain, long texts) go
// through the same steps first.
//
// usage: fuzz_main <library classes dir> <fixture classes dir> <rounds> <seed>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "classes/class_info.h"
#include "classes/class_model.h"
#include "classes/class_registry.h"
#include "classes/class_space.h"
#include "classes/linker.h"
#include "classes/rom_symbol_builder.h"
#include "compiler/arm/arm_emitter.h"
#include "compiler/pipeline/class_pipeline.h"
#include "compiler/classfile/class_file_parser.h"
#include "compiler/classfile/class_linker.h"
#include "compiler/classfile/class_path_loader.h"
#include "compiler/codestore/plain_code_store.h"
#include "compiler/romgen/class_order.h"
#include "compiler/romgen/rom_library.h"
#include "compiler/translate/method_translator.h"
#include "compiler/classfile/class_folders.h"
#include "tests/unit/damaged_class_files.h"
#include "tests/unit/hostile_class_shapes.h"

using namespace vylo;
using Bytes = std::vector<uint8_t>;

namespace {

struct Fuzzer {
  RomClassMemory& memory;
  testing::DamagedCopyLoader copies{memory};  // its translator is set in runtime mode only
  int loaded = 0, refused = 0, wrong = 0;

  // Every copy takes a class id (and its damaged names may take more): a
  // long run ends when the loaded-class ids are used up.
  bool idsUsedUp() {
    if (ClassSpace::inRomMode()) return false;
    auto* probe = static_cast<ClassDescriptor*>(memory.allocatePermanent(sizeof(ClassDescriptor)));
    return ClassRegistry::registerClass(probe, "probe") == ClassRegistry::kFull;
  }

  LinkStatus load(const std::string& name, const Bytes& bytes) { return copies.load(name, bytes); }

  void expect(const std::string& what, const LinkStatus& status) {
    if (!status) {
      loaded++;
    } else if (testing::isLoaderError(*status)) {
      refused++;
    } else {
      wrong++;
      std::printf("%s: \"%s\"\n", what.c_str(), status->message.c_str());
    }
  }

  void runShapes() {
    namespace hostile = testing::hostile;
    std::string longName;
    Bytes longNamed = hostile::longNamedClass("h/Long", 60000, 60000, &longName);
    std::replace(longName.begin(), longName.end(), '/', '.');
    const std::pair<std::string, Bytes> shapes[] = {
        {"h.Fields", hostile::manyFields("h/Fields", 65000)},
        {"h.Methods", hostile::manyMethods("h/Methods", 65000)},
        {"h.Map", hostile::bigStackMap("h/Map", 5600)},
        {"h.Big", hostile::bigClass("h/Big", 15, 60000)},
        {"h.Handlers", hostile::manyHandlers("h/Handlers", 60000, 1000)},
        {"h.Shared", hostile::sharedLongTexts("h/Shared", 25000, 60000, 5000, 1500)},
        {"h.Repeats", hostile::repeatedInterface("h/Repeats", 60000, 20000)},
        {longName, longNamed},
    };
    for (const auto& [name, bytes] : shapes) expect(name, load(name, bytes));
    std::vector<Bytes> chain = hostile::superclassChain("h/C", 2000);
    for (size_t i = 0; i < chain.size(); i++) expect("h.C" + std::to_string(i), load("h.C" + std::to_string(i), chain[i]));
  }

  // The ROM builder reads every class file for the start-up order before
  // anything is loaded: a damaged file adds nothing to the order.
  static void orderOf(const std::string& name, const Bytes& bytes) {
    std::vector<std::string> order = startupOrder({name}, [&](std::string_view, Bytes* out) {
      *out = bytes;
      return true;
    });
    if (order != std::vector<std::string>{name}) {
      std::fprintf(stderr, "start-up order of damaged %s lost the class\n", name.c_str());
      std::abort();
    }
  }

  void run(const std::string& root, const std::vector<std::string>& names, int rounds, std::mt19937& random) {
    std::vector<Bytes> originals(names.size());
    for (size_t i = 0; i < names.size(); i++) readClassFile({root}, names[i], &originals[i]);
    for (int round = 0; round < rounds; round++) {
      for (size_t i = 0; i < names.size(); i++) {
        const std::string& name = names[i];
        if (originals[i].size() < 2) continue;
        Bytes damaged = originals[i];
        int kind = round % 6;  // the spans only every sixth round, the rest in turn
        testing::damageClassFile(damaged, kind >= 4 ? kind : round % 4, random);
        orderOf(name, damaged);
        LinkStatus status = load(name, damaged);
        if (status && status->message.empty() && idsUsedUp()) {
          std::printf("class ids used up after %d files\n", loaded + refused + wrong);
          return;
        }
        expect(name + " round " + std::to_string(round), status);
      }
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <library classes dir> <fixture classes dir> <rounds> <seed>\n", argv[0]);
    return 2;
  }
  std::string library = argv[1], fixtures = argv[2];
  int rounds = std::atoi(argv[3]);
  std::mt19937 random(static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10)));

  RomClassMemory memory(64 << 20);
  ClassModel model;
  ClassModel::Current modelCurrent(model);
  RomSymbolBuilder methodBuilder = RomSymbolBuilder::forMethodNames(), fieldBuilder, descriptorBuilder;
  RomNameTable romMethods(methodBuilder), romFields(fieldBuilder), romDescriptors(descriptorBuilder);
  ClassSpace rom(memory, romMethods, romFields, romDescriptors, true);
  rom.errorTrap = 0xe7700004;  // an ARM routine: even (an odd code word reads as a pending call chain)
  rom.bindNative = [](std::string_view, std::string_view, std::string_view) { return CodeAddress(0x1000); };
  Fuzzer fuzzer{memory};
  std::vector<std::string> libraryClasses = classFilesUnder(library);
  {
    ClassSpace::Current current(rom);
    Linker::predeclareRomClasses(libraryClasses);
    ClassPathLoader loader([&](std::string_view name, Bytes* bytes) { return readClassFile({library}, name, bytes); });
    for (const std::string& name : libraryClasses) {
      if (ClassPathLoader::Result r = loader.load(name); r.error) {
        std::printf("library class %s: %s\n", name.c_str(), r.error->message.c_str());
        return 1;
      }
    }
    fuzzer.run(library, libraryClasses, rounds, random);
  }

  SymbolTables::create(methodBuilder.part(), fieldBuilder.part(), descriptorBuilder.part());
  SymbolTables& tables = SymbolTables::current();
  RuntimeNameTable runtimeMethods(tables.methodNames), runtimeFields(tables.fieldNames),
      runtimeDescriptors(tables.descriptors);
  ClassSpace runtime(memory, runtimeMethods, runtimeFields, runtimeDescriptors, false);
  runtime.errorTrap = 0xe7700004;  // an ARM routine: even (an odd code word reads as a pending call chain)
  ClassSpace::Current current(runtime);
  KernelSymbols symbols;
  PlainCodeStore store(symbols);
  ArmEmitter emitter(store);
  MethodTranslator translator(emitter);
  fuzzer.copies.translator = &translator;
  std::vector<std::string> fixtureClasses = classFilesUnder(fixtures);
  ClassPathLoader loader([&](std::string_view name, Bytes* bytes) { return readClassFile({fixtures}, name, bytes); });
  for (const std::string& name : fixtureClasses) {
    if (ClassPathLoader::Result r = loader.load(name); r.error) {
      std::printf("fixture class %s: %s\n", name.c_str(), r.error->message.c_str());
      return 1;
    }
  }
  fuzzer.runShapes();
  fuzzer.run(fixtures, fixtureClasses, rounds, random);
  translator.finishRun();
  std::printf("%d hostile and damaged class files: %d loaded, %d refused, %d refused with an unexpected error\n",
              fuzzer.loaded + fuzzer.refused + fuzzer.wrong, fuzzer.loaded, fuzzer.refused, fuzzer.wrong);
  return fuzzer.wrong == 0 ? 0 : 1;
}
