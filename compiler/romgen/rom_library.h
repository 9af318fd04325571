// RomLibrary: the class library as the ROM builder loads it.
// It has its own class space (ROM mode, plain memory with one static area, the
// three ROM symbol tables, natives bound through the natives table) and every
// class file under its class directories (a class path, first directory first),
// each file read once, parsed and prepared with ids from 16 in a given order. A
// library keeps its classes in a class model of its own, current while it
// lives.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "classes/class_model.h"
#include "classes/class_space.h"
#include "classes/rom_symbol_builder.h"
#include "compiler/classfile/class_folders.h"
#include "compiler/pipeline/class_pipeline.h"
#include "compiler/romgen/rom_code_addresses.h"

namespace vylo {

class RomLibrary {
 public:
  static constexpr size_t kStaticRegionBytes = 256 * 1024;

  explicit RomLibrary(std::vector<std::string> classPath);
  ~RomLibrary();
  RomLibrary(const RomLibrary&) = delete;
  RomLibrary& operator=(const RomLibrary&) = delete;

  // Dotted names of the class files under the directories, sorted.
  std::vector<std::string> classNames() const;
  // The names (sorted) in class-id order, read from their class files,
  // which load then takes from memory.
  std::vector<std::string> startupOrder(const std::vector<std::string>& sortedNames);
  // Loads the named classes, ids in that order, and the array classes the
  // kernel makes itself; false with the reasons when any fails.
  bool load(const std::vector<std::string>& order, std::vector<std::string>* errors);

  // Every ROM class by id (16 up), array classes made on demand included.
  std::vector<ClassDescriptor*> classes() const;
  // The primitive types' classes (ids 4-11), which the image holds too.
  std::vector<ClassDescriptor*> primitiveClasses() const;
  ClassDescriptor* find(std::string_view name) const;

  RomClassMemory& memory() { return memory_; }
  ClassSpace& space() { return space_; }
  RomCodeAddresses& addresses() { return addresses_; }
  // What the library's classes go through, from their class files to code.
  ClassPipeline& pipeline() { return pipeline_; }
  RomSymbolBuilder methodNames, fieldNames, descriptors;

 private:
  bool readClass(std::string_view name, std::vector<uint8_t>* bytes);

  std::vector<std::string> classPath_;
  std::unordered_map<std::string, std::vector<uint8_t>> files_;  // read for the order, not yet loaded
  RomClassMemory memory_{kStaticRegionBytes};
  ClassModel model_;
  ClassModel::Current modelCurrent_{model_};
  RomNameTable methodTable_, fieldTable_, descriptorTable_;
  ClassSpace space_;
  RomCodeAddresses addresses_;
  ClassPipeline pipeline_;
  std::unique_ptr<ClassSpace::Current> current_;
};

}  // namespace vylo
