// Host fuzz driver of the class loader, built for i386 with AddressSanitizer
// and UndefinedBehaviorSanitizer by tools/sanitized_fuzz/run.sh: damaged
// copies of real class files (the class library's and the test fixtures')
// go through the start-up order reader, then the parser, preparation, the
// verifier, the translator and the method tables over the real class
// library: the library's copies as the ROM builder takes its classes, the
// fixtures' as suite classes. Each copy is loaded beside the originals and
// dropped after (a suite copy with the names it brought), so every copy
// meets the same library and the run never runs out of class ids. A sanitizer report ends the run; so
// does a refusal that is not one of the loader's errors. The hostile shapes
// of the unit tests (huge member lists, a deep chain, long texts) go through
// the same steps first. The report says how far the copies got.
//
// usage: fuzz_main <library classes dir> <fixture classes dir> <rounds> <seed>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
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
#include "compiler/codestore/code_arena.h"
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

void nowhere() {}

// Every kernel entry and variable at one address: the code is written, never run.
const KernelSymbols& placeholderSymbols() {
  static KernelSymbols symbols = [] {
    KernelSymbols s;
    static uint32_t variable = 0;
    for (uint32_t& e : s.entries) e = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&nowhere));
    for (uint32_t& v : s.variables) v = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&variable));
    return s;
  }();
  return symbols;
}

struct Fuzzer {
  RomClassMemory& memory;
  ClassSpace& rom;
  testing::DamagedCopyLoader copies{memory};
  std::vector<ClassDescriptor*> romOriginals, originals;  // the classes every copy meets
  int reached[testing::DamagedCopyLoader::kTablesBuilt + 1] = {};
  int refused = 0, wrong = 0, traps = 0;

  // The loaded classes as they are now: what each copy leaves behind goes.
  void keepOriginals() {
    romOriginals.clear();
    for (int i = 0; i < ClassRegistry::romCount(); i++) romOriginals.push_back(ClassRegistry::byId(type::kFirstRomClass + i));
    originals.clear();
    for (int i = 0; i < ClassRegistry::loadedSlots(); i++) originals.push_back(ClassRegistry::byId(-i - 1));
  }

  // Loads a copy, of a library class in ROM mode, and drops it again with
  // its code (and a suite copy with its names).
  void loadCopy(const std::string& what, const std::string& name, const Bytes& bytes, bool library = false) {
    std::optional<ClassSpace::Current> romMode;
    if (library) romMode.emplace(rom);
    ClassSpace& space = ClassSpace::current();
    // A library copy stands in for its original, which name lookups skip
    // meanwhile (as they skip a class of a feature left out): the copy's
    // references to its own name reach the copy.
    // A suite copy stands in for its original the same way: the original
    // leaves the loaded classes meanwhile.
    ClassDescriptor* original = library ? ClassRegistry::findByName(name, true) : nullptr;
    int16_t feature = original != nullptr ? original->feature : 0;
    if (original != nullptr) original->feature = 1;
    if (!library) {
      std::vector<ClassDescriptor*> others = originals;
      std::replace(others.begin(), others.end(), ClassRegistry::findByName(name, true), static_cast<ClassDescriptor*>(nullptr));
      ClassRegistry::replaceLoaded(others.data(), static_cast<int>(others.size()));
    }
    SymbolTable::Mark methods = space.methodNames.mark(), fields = space.fieldNames.mark(),
                      descriptors = space.descriptors.mark();
    size_t code = CodeArena::used();
    PlainCodeStore store(placeholderSymbols());
    ArmEmitter emitter(store);
    MethodTranslator translator(emitter);
    emitter.reset();
    copies.translator = &translator;
    LinkStatus status = copies.load(name, bytes);
    translator.finishRun();
    reached[copies.reached]++;
    traps += translator.failures();
    if (status) {
      if (testing::isLoaderError(*status) || status->kind == LinkError::kOutOfMemory) {
        refused++;
      } else {
        wrong++;
        std::printf("%s: \"%s\"\n", what.c_str(), status->message.c_str());
      }
    }
    copies.translator = nullptr;
    CodeArena::release(code);
    if (original != nullptr) original->feature = feature;
    ClassRegistry::setRomClasses(romOriginals.data(), static_cast<int>(romOriginals.size()));
    ClassRegistry::replaceLoaded(originals.data(), static_cast<int>(originals.size()));
    space.methodNames.rollBack(methods);
    space.fieldNames.rollBack(fields);
    space.descriptors.rollBack(descriptors);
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
    for (const auto& [name, bytes] : shapes) loadCopy(name, name, bytes);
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

  void run(const std::string& root, const std::vector<std::string>& names, int rounds, std::mt19937& random,
           bool library) {
    std::vector<Bytes> files(names.size());
    for (size_t i = 0; i < names.size(); i++) readClassFile({root}, names[i], &files[i]);
    for (int round = 0; round < rounds; round++) {
      for (size_t i = 0; i < names.size(); i++) {
        if (files[i].size() < 2) continue;
        Bytes damaged = files[i];
        int kind = round % 6;  // the spans only every sixth round, the rest in turn
        testing::damageClassFile(damaged, kind >= 4 ? kind : round % 4, random);
        orderOf(names[i], damaged);
        loadCopy(names[i] + " round " + std::to_string(round), names[i], damaged, library);
      }
    }
  }

  void report() const {
    using L = testing::DamagedCopyLoader;
    int total = 0;
    for (int n : reached) total += n;
    std::printf("%d hostile and damaged class files: %d refused by the parser, %d in preparation, %d by the "
                "verifier, %d by the translator, %d by the method tables; %d got their tables (%d methods made "
                "traps); %d refused with an unexpected error\n",
                total, reached[L::kNone], reached[L::kParsed], reached[L::kPrepared], reached[L::kVerified],
                reached[L::kTranslated], reached[L::kTablesBuilt], traps, wrong);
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

  RomClassMemory memory(256 << 20);
  ClassModel model;
  ClassModel::Current modelCurrent(model);
  RomSymbolBuilder methodBuilder = RomSymbolBuilder::forMethodNames(), fieldBuilder, descriptorBuilder;
  RomNameTable romMethods(methodBuilder), romFields(fieldBuilder), romDescriptors(descriptorBuilder);
  ClassSpace rom(memory, romMethods, romFields, romDescriptors, true);
  rom.errorTrap = 0xe7700004;  // an ARM routine: even (an odd code word reads as a pending call chain)
  rom.bindNative = [](std::string_view, std::string_view, std::string_view) { return CodeAddress(0x1000); };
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
  }
  SymbolTables::create(methodBuilder.part(), fieldBuilder.part(), descriptorBuilder.part());
  SymbolTables& tables = SymbolTables::current();
  RuntimeNameTable runtimeMethods(tables.methodNames), runtimeFields(tables.fieldNames),
      runtimeDescriptors(tables.descriptors);
  ClassSpace runtime(memory, runtimeMethods, runtimeFields, runtimeDescriptors, false);
  runtime.errorTrap = 0xe7700004;  // an ARM routine: even (an odd code word reads as a pending call chain)
  ClassSpace::Current current(runtime);
  Fuzzer fuzzer{memory, rom};
  std::vector<std::string> fixtureClasses = classFilesUnder(fixtures);
  ClassPathLoader loader([&](std::string_view name, Bytes* bytes) { return readClassFile({fixtures}, name, bytes); });
  for (const std::string& name : fixtureClasses) {
    if (ClassPathLoader::Result r = loader.load(name); r.error) {
      std::printf("fixture class %s: %s\n", name.c_str(), r.error->message.c_str());
      return 1;
    }
  }
  fuzzer.keepOriginals();
  fuzzer.runShapes();
  fuzzer.run(library, libraryClasses, rounds, random, true);
  fuzzer.run(fixtures, fixtureClasses, rounds, random, false);
  fuzzer.report();
  return fuzzer.wrong == 0 ? 0 : 1;
}
