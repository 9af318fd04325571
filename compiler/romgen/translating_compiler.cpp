#include "compiler/romgen/translating_compiler.h"

#include "compiler/arm_emitter.h"
#include "compiler/method_translator.h"

namespace vylo {

Operand TranslatingCompiler::ImageNames::object(uint32_t address) const {
  return image->objectOperand(reinterpret_cast<const void*>(static_cast<uintptr_t>(address)));
}

Operand TranslatingCompiler::ImageNames::staticField(uint32_t address) const {
  Operand out = Operand::of(address);
  image->staticOperand(reinterpret_cast<const void*>(static_cast<uintptr_t>(address)), &out);
  return out;
}

TranslatingCompiler::TranslatingCompiler() = default;
TranslatingCompiler::~TranslatingCompiler() = default;

void TranslatingCompiler::begin(RomImage& image) {
  if (emitter_ != nullptr) return;
  names_.image = &image;
  emitter_ = std::make_unique<ArmEmitter>(image.store());
  emitter_->reset();
  translator_ = std::make_unique<MethodTranslator>(*emitter_, names_);
}

// The translator works class by class (its constant pool, the constructor
// entry): the first method asked for of a class compiles the whole class.
bool TranslatingCompiler::compile(MethodInfo& method, RomImage& image, Result* result, std::string* error) {
  begin(image);
  ClassDescriptor* cls = method.klass;
  if (cls != compiledClass_) {
    compiledClass_ = cls;
    classFailure_.clear();
    int before = translator_->failures();
    if (!translator_->compileClass(cls)) {
      *error = "no room for code";
      return false;
    }
    if (translator_->failures() != before) {
      classFailure_ = std::to_string(translator_->failures() - before) + " method(s) of the class cannot be translated, the last: " + failureText();
    }
  }
  // A library method the translator cannot compile fails the build: in the
  // image it would only raise an error when called.
  if (!classFailure_.empty()) {
    *error = classFailure_;
    return false;
  }
  result->entry = method.code;
  // A class initialiser's code initialises its class once; the start-up
  // list runs the initialiser proper.
  result->startupEntry = method.is(methodflag::kClassInitializer) ? cls->staticInit : method.code;
  result->size = method.size;
  return true;
}

std::string TranslatingCompiler::failureText() const {
  const std::optional<LinkError>& why = translator_->lastError();
  std::string text = why ? why->message : std::string("cannot be translated");
  if (translator_->lastEmitterError() != ArmEmitter::Error::None) {
    text += " (emitter error " + std::to_string(static_cast<int>(translator_->lastEmitterError())) + ")";
  }
  return text;
}

bool TranslatingCompiler::finish(RomImage& image, std::string* error) {
  if (translator_ == nullptr) return true;
  (void)image;
  translator_->finishRun();
  if (emitter_->error() != ArmEmitter::Error::None) {
    *error = "no room for the trampolines";
    return false;
  }
  return true;
}

}  // namespace vylo
