/*
 * Each step asserts the flag its predecessor leaves: verify needs kPrepared and sets kVerified
 * only when the status is empty, which translate then requires.
 */
#include "compiler/pipeline/class_pipeline.h"

#include "compiler/verify/verifier.h"
#include "classes/assertion.h"

namespace vylo {

LinkStatus ClassPipeline::verify(ClassDescriptor* cls) {
  VYLO_ASSERT(cls->flags & cls::kPrepared);
  LinkStatus status = Verifier::verifyClass(cls);
  if (!status) cls->flags |= cls::kVerified;
  return status;
}

LinkStatus ClassPipeline::translate(ClassDescriptor* cls, Compiler& compiler) {
  VYLO_ASSERT(cls->flags & cls::kVerified);
  return compiler.compileClass(cls);
}

}  // namespace vylo
