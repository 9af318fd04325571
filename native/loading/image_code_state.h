// ImageCodeState: what a saved code image keeps of a class's translation,
// and what its code names, in terms of the running machine's class model.
// Written by the compiling run (from its classes and its recording
// CodeSpace); read back by the installing run after the image's classes
// were defined and prepared there again, so that the code in the image's
// pages runs in place of a translation, and the outcome of each class's
// verification is taken in place of verifying it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classes/class_info.h"
#include "compiler/codestore/code_space.h"
#include "compiler/codestore/image_code.h"
#include "compiler/codestore/page_group_reader.h"

namespace vylo::image_code_state {

// The class's code state (every method's code, size and flags, its code
// pieces, the class's constructor and static initialiser); false when an
// address in it lies neither in the space nor in the executable.
// A class whose own verification failed keeps that failure: 1 an Error, 2 a
// NoClassDefFoundError (kind 0: verified), with its message.
struct VerifyFailure {
  uint32_t kind = 0;
  std::string message;
  bool hasMessage = false;
};
bool capture(ClassDescriptor* cls, const CodeSpace& space, const VerifyFailure& failure, std::vector<uint8_t>* out);

// The verification failure a state keeps; false for a damaged state.
bool failureOf(const std::vector<uint8_t>& state, VerifyFailure* failure);

// How the installing machine finds what a word of the compiling run names:
// the executable's own addresses stay, the suite's classes and static
// fields by name, heap Strings by their characters.
image_code::Named classify(CodeSpace::Fixup::Kind kind, uint32_t value);

// The installing machine's address for a binding; false when it names
// nothing there. Runs in the compiler's class space.
bool resolve(const std::vector<uint8_t>& binding, uint32_t* address, std::string* error);

// Gives the class its saved code: addresses are mapped through the loaded
// pages. The class's bytecode is dropped as a translation drops it.
bool apply(ClassDescriptor* cls, const std::vector<uint8_t>& state, const PageGroupReader& pages, std::string* error);

}  // namespace vylo::image_code_state
