// ClassPipeline: the one way a class goes from its class file to code.
// The steps are define (parse) → prepare → verify → translate, a step per
// method. The ROM builder runs the class library through it; the suite compiler
// runs a suite's classes.
//
// Every step answers a LinkStatus (empty: done), as the loader's entry
// points do: nothing raised leaves a step. A class that failed a step does
// not enter the next. Translation reads what verification records about
// every method (methodflag::kInvokes, of the callees too), so a run
// verifies all its classes before it translates any.
#pragma once

#include <string_view>

#include "compiler/classfile/class_path_loader.h"
#include "classes/link_error.h"
#include "layout/object_layout.h"

namespace vylo {

class ClassPipeline {
 public:
  // Translates one verified class: every method with bytecode, in
  // declaration order. A method that cannot be translated becomes a trap;
  // an error answer means the class has no usable code.
  class Compiler {
   public:
    virtual ~Compiler() = default;
    virtual LinkStatus compileClass(ClassDescriptor* cls) = 0;
  };

  explicit ClassPipeline(ClassPathLoader::Finder finder) : loader_(std::move(finder)) {}

  // Define and prepare: the named class, after its superclass and interfaces.
  ClassPathLoader::Result load(std::string_view name) { return loader_.load(name); }
  // Verify a prepared class; on success it is marked cls::kVerified.
  static LinkStatus verify(ClassDescriptor* cls);
  // Translate a verified class through the compiler.
  static LinkStatus translate(ClassDescriptor* cls, Compiler& compiler);

 private:
  ClassPathLoader loader_;
};

}  // namespace vylo
