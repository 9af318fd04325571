// TranslatingCompiler: the RomMethodCompiler that runs the method translator.
// It writes into the image's text store and names objects and statics by image
// operand.
#pragma once

#include <memory>
#include <string>

#include "compiler/romgen/rom_method_compiler.h"
#include "compiler/translate/code_names.h"
#include "compiler/translate/method_translator.h"

namespace vylo {

class TranslatingCompiler : public RomMethodCompiler {
 public:
  TranslatingCompiler();
  ~TranslatingCompiler() override;
  void begin(RomImage& image) override;
  LinkStatus compileClass(ClassDescriptor* cls) override;
  LinkStatus finish() override;

 private:
  class ImageNames : public CodeNames {
   public:
    RomImage* image = nullptr;
    Operand object(uint32_t address) const override;
    Operand staticField(uint32_t address) const override;
  };
  std::string failureText(const MethodTranslator::Failure& failure) const;

  ImageNames names_;
  std::unique_ptr<ArmEmitter> emitter_;
  std::unique_ptr<MethodTranslator> translator_;
};

}  // namespace vylo
