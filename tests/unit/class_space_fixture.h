// A class space over plain memory for the loader's tests: the class library
// compiled by ecj loaded as the ROM builder loads it (ROM mode, ids from 16 in
// sorted-name order), and a run-time space beside it for suite classes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classes/class_info.h"
#include "classes/class_members.h"
#include "classes/class_model.h"
#include "classes/class_registry.h"
#include "classes/class_space.h"
#include "classes/linker.h"
#include "classes/method_lookup.h"
#include "classes/rom_symbol_builder.h"
#include "compiler/classfile/class_path_loader.h"
#include "compiler/romgen/rom_library.h"

namespace vylo::testing {

inline bool readClassFile(const std::string& root, std::string_view name, std::vector<uint8_t>* bytes) {
  std::string path = root + "/" + std::string(name) + ".class";
  for (size_t i = root.size() + 1; i < path.size() - 6; i++) if (path[i] == '.') path[i] = '/';
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The class library's files, read once in the process: each test parses
// them into a class space of its own, but the files stay the same.
struct LibraryFiles {
  std::vector<std::string> names;  // sorted
  std::map<std::string, std::vector<uint8_t>, std::less<>> bytes;
};

inline const LibraryFiles& libraryFiles() {
  static const LibraryFiles files = [] {
    LibraryFiles f;
    f.names = classFilesUnder(VYLO_CLASSES_DIR);
    for (const std::string& name : f.names) {
      std::vector<uint8_t> bytes;
      if (readClassFile(VYLO_CLASSES_DIR, name, &bytes)) f.bytes.emplace(name, std::move(bytes));
    }
    return f;
  }();
  return files;
}

class ClassSpaceTest : public ::testing::Test {
 protected:
  // Code addresses are even: an odd code word is a chain of calls waiting
  // for the method's code.
  static constexpr CodeAddress kErrorTrap = 0xe7700004;

  ClassSpaceTest()
      : methodBuilder(RomSymbolBuilder::forMethodNames()),
        romMethods(methodBuilder), romFields(fieldBuilder), romDescriptors(descriptorBuilder),
        rom(memory, romMethods, romFields, romDescriptors, true) {
    rom.errorTrap = kErrorTrap;
    rom.bindNative = [](std::string_view, std::string_view, std::string_view) { return CodeAddress(0x1000); };
  }

  // Loads every class of the class library in ROM mode.
  void loadClassLibrary() {
    ClassSpace::Current current(rom);
    const LibraryFiles& files = libraryFiles();
    libraryClasses = files.names;
    Linker::predeclareRomClasses(libraryClasses);
    ClassPathLoader loader([&files](std::string_view name, std::vector<uint8_t>* bytes) {
      auto it = files.bytes.find(name);
      if (it == files.bytes.end()) return false;
      *bytes = it->second;
      return true;
    });
    for (const std::string& name : libraryClasses) {
      ClassPathLoader::Result result = loader.load(name);
      ASSERT_FALSE(result.error) << name << ": " << result.error->message;
    }
  }

  // A run-time space over the ROM symbols built so far (call after loading the library).
  ClassSpace& runtimeSpace() {
    SymbolTables::create(methodBuilder.part(), fieldBuilder.part(), descriptorBuilder.part());
    runtimeMethods = std::make_unique<RuntimeNameTable>(SymbolTables::current().methodNames);
    runtimeFields = std::make_unique<RuntimeNameTable>(SymbolTables::current().fieldNames);
    runtimeDescriptors = std::make_unique<RuntimeNameTable>(SymbolTables::current().descriptors);
    runtime = std::make_unique<ClassSpace>(memory, *runtimeMethods, *runtimeFields, *runtimeDescriptors, false);
    runtime->errorTrap = rom.errorTrap;
    return *runtime;
  }

  static ClassPathLoader fixtureLoader() {
    return ClassPathLoader([](std::string_view name, std::vector<uint8_t>* bytes) {
      return readClassFile(VYLO_TEST_CLASSES_DIR, name, bytes);
    });
  }

  RomClassMemory memory{64 * 1024};
  ClassModel model;  // fresh: no class read yet
  ClassModel::Current modelCurrent{model};
  RomSymbolBuilder methodBuilder, fieldBuilder, descriptorBuilder;
  RomNameTable romMethods, romFields, romDescriptors;
  ClassSpace rom;
  std::unique_ptr<RuntimeNameTable> runtimeMethods, runtimeFields, runtimeDescriptors;
  std::unique_ptr<ClassSpace> runtime;
  std::vector<std::string> libraryClasses;
};

}  // namespace vylo::testing
