// Classes laid out by hand the way class preparation lays them out: a
// descriptor, a vtable with its prefix words (reference map, ancestor words,
// size word) and the interface-table chain, all in plain memory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "layout/object_layout.h"

namespace vylo::testing {

class TestClasses {
 public:
  // An ordinary class; its reference map lists the superclass's reference
  // fields and then its own.
  ClassDescriptor* define(const std::string& name, ClassDescriptor* superclass, int32_t instanceSize,
                          std::vector<int16_t> ownReferences = {}, uint32_t flags = 0,
                          std::vector<ClassDescriptor*> interfaces = {}, std::vector<FieldRecord> fields = {});
  ClassDescriptor* interface(const std::string& name, std::vector<ClassDescriptor*> superInterfaces = {});
  // An array class as the device makes them: depth 1, itself in the depth-1 word.
  ClassDescriptor* arrayOf(ClassDescriptor* element, int shift, bool references, const std::string& name);
  ClassDescriptor* primitive(const std::string& name, int16_t id);

  // Object, Class, String, the Throwable tree and the array classes the
  // kernel makes, installed as its known classes.
  void installKnownClasses();
  ClassDescriptor* known(const char* javaName);
  // Enters every class but the primitive types as the ROM classes of the
  // registry (ids from 16), so they are found by name.
  void registerAll();

 private:
  ClassDescriptor* newDescriptor(const std::string& name, uint32_t flags, ClassDescriptor* superclass,
                                 const std::vector<FieldRecord>& fields = {});
  VTable* layVTable(ClassDescriptor* cls, uint32_t sizeWord, const std::vector<int16_t>& references,
                    const std::vector<ClassDescriptor*>& allInterfaces);
  ObjectHeader* nameString(const std::string& name);
  uint32_t* block(size_t words);

  std::vector<std::unique_ptr<uint32_t[]>> blocks_;
  std::vector<ClassDescriptor*> all_;
  std::vector<StringObject*> names_;
  VTable* classVTable_ = nullptr;
  VTable* stringVTable_ = nullptr;
};

}  // namespace vylo::testing
