// ImageCode: the translated code of a run compiled into a recording
// CodeSpace, written into an image store at the same virtual addresses.
// The space's pages hold real words; each word the space remembered as
// naming an address becomes a relocation record: code of the pages by its
// virtual address, kernel, ROM and static-area words as absolute records
// (one build runs them at one address), and heap objects (classes, Strings,
// statics of the suite's classes) by image ids that the installing machine
// binds to its own objects. What each such id stands for goes into the
// bindings table, whose entries the caller's classifier makes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "compiler/codestore/code_image_store.h"
#include "compiler/codestore/code_space.h"

namespace vylo::image_code {

// What a real word of the run names.
struct Named {
  enum Kind { Absolute, Bound, Refused } kind = Refused;
  std::vector<uint8_t> binding;  // Bound: how the installing machine finds the object
};
using Classifier = std::function<Named(CodeSpace::Fixup::Kind kind, uint32_t value)>;

// Writes every page of the finished space into store (which must be fresh)
// and fills the bindings table; false with *error set when a word cannot be
// expressed or the store refused.
bool writePages(const CodeSpace& space, CodeImageStore& store, const Classifier& classify,
                std::vector<uint8_t>* bindings, std::string* error);

// One entry of a bindings table read back.
struct Binding {
  uint32_t id;
  std::vector<uint8_t> bytes;
};
// False when the table does not hold whole entries with ids 1..idCount.
bool readBindings(const std::vector<uint8_t>& table, uint32_t idCount, std::vector<Binding>* out);

}  // namespace vylo::image_code
