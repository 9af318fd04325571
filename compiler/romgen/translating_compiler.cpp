/*
 * Translates classes to ARM code in the image's store, one class at a time. begin sets up the
 * emitter and the translator on top of it, compileClass then runs for each class and leaves its
 * outcome in results_, and finish closes the run. A method that fails yields a warning in its
 * result, while lack of room fails the whole call.
 */
#include "compiler/romgen/translating_compiler.h"

#include <algorithm>

#include "classes/descriptor_codec.h"
#include "classes/linker.h"
#include "compiler/arm/arm_emitter.h"

namespace vylo {

// The address is a host pointer held in 32 bits; the image turns it into an operand for its own
// copy.
Operand TranslatingCompiler::ImageNames::object(uint32_t address) const {
  return image->objectOperand(reinterpret_cast<const void*>(static_cast<uintptr_t>(address)));
}

Operand TranslatingCompiler::ImageNames::staticField(uint32_t address) const {
  // Starts as the plain address, which staticOperand can then replace through the pointer.
  Operand out = Operand::of(address);
  image->staticOperand(reinterpret_cast<const void*>(static_cast<uintptr_t>(address)), &out);
  return out;
}

TranslatingCompiler::TranslatingCompiler() = default;
TranslatingCompiler::~TranslatingCompiler() = default;

void TranslatingCompiler::begin(RomImage& image) {
  RomMethodCompiler::begin(image);
  names_.image = &image;
  // The emitter must exist before the translator, which is built on a reference to it.
  emitter_ = std::make_unique<ArmEmitter>(image.store());
  emitter_->reset();
  translator_ = std::make_unique<MethodTranslator>(*emitter_, names_);
}

// A method the translator cannot handle becomes a trap for that method
// alone, and the build goes on with a warning that names it.
LinkStatus TranslatingCompiler::compileClass(ClassDescriptor* cls) {
  // Results cover one class only, so they must be read before the next call.
  results_.clear();
  std::vector<MethodInfo>& methods = ClassInfo::of(cls)->methods;
  // An empty status means success, here with no results.
  if (std::none_of(methods.begin(), methods.end(), getsRomCode)) return std::nullopt;  // nothing to translate
  if (!translator_->compileClass(cls)) return failure("no room for code");
  for (MethodInfo& method : methods) {
    if (!getsRomCode(method)) continue;
    Result& result = results_.emplace_back();
    result.method = &method;
    // Failures are matched by the method's address in the class's list, not by name, so overloads
    // are not confused. A later match replaces an earlier one.
    for (const MethodTranslator::Failure& f : translator_->classFailures()) {
      if (f.method == &method) result.warning = failureText(f);
    }
    result.entry = method.code;
    // A class initialiser's code initialises its class once; the start-up
    // list runs the initialiser proper.
    result.startupEntry = method.is(methodflag::kClassInitializer) ? cls->staticInit : method.code;
    result.size = method.size;
  }
  return std::nullopt;
}

namespace {

const char* emitterErrorText(ArmEmitter::Error e) {
  switch (e) {
    case ArmEmitter::Error::None: return "";
    case ArmEmitter::Error::BlockFull: return "code block full";
    case ArmEmitter::Error::NoBlock: return "no code block";
    case ArmEmitter::Error::LiteralOutOfReach: return "literal out of reach";
    case ArmEmitter::Error::Unresolved: return "unresolved operand";
    case ArmEmitter::Error::BranchOutOfRange: return "branch out of range";
    case ArmEmitter::Error::BadOperand: return "operand no instruction holds";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

}  // namespace

// "java.lang.Foo.bar(I)V cannot be translated (why); it throws java.lang.Error when called"
std::string TranslatingCompiler::failureText(const MethodTranslator::Failure& f) const {
  const MethodInfo& m = *f.method;
  std::string text = std::string(Linker::nameOf(m.klass)) + "." +
                     std::string(ClassSpace::current().methodName(m.nameId)) +
                     DescriptorCodec::printSignature(m.descriptor) + " cannot be translated";
  // Either reason may be missing: the emitter's text is added after a comma only when there is a
  // message before it, and the brackets are dropped when both are empty.
  std::string why = f.error.message;
  if (f.emitterError != ArmEmitter::Error::None) {
    why += std::string(why.empty() ? "" : ", ") + emitterErrorText(f.emitterError);
  }
  if (!why.empty()) text += " (" + why + ")";
  const char* thrown = f.noClassDef ? "java.lang.NoClassDefFoundError" : "java.lang.Error";
  if (m.is(methodflag::kClassInitializer)) return text + "; initialising the class throws " + thrown;
  return text + "; it throws " + thrown + " when called";
}

LinkStatus TranslatingCompiler::finish() {
  // Without a begin there is nothing to finish, and that counts as success.
  if (translator_ == nullptr) return std::nullopt;
  translator_->finishRun();
  // Checked after finishRun, since that call can still emit code and run out of room.
  if (emitter_->error() != ArmEmitter::Error::None) return failure("no room for the trampolines");
  return std::nullopt;
}

}  // namespace vylo
