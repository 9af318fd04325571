#include "vm/class_init.h"

#include "vm/java_call.h"
#include "vm/native_call_state.h"
#include "vm/throw.h"

namespace vylo {

ClassInit::LockOperation ClassInit::enter_ = nullptr;
ClassInit::LockOperation ClassInit::exit_ = nullptr;

void ClassInit::lock(ClassDescriptor* cls) {
  if (enter_ != nullptr) enter_(&cls->header);
}
void ClassInit::unlock(ClassDescriptor* cls) {
  if (exit_ != nullptr) exit_(&cls->header);
}

bool ClassInit::isInitialized(const ClassDescriptor* cls) {
  if ((cls->flags & cls::kInitialized) != 0) return true;
  return cls->initState != nullptr && *cls->initState == kInitialized;
}

void ClassInit::markFailed(ClassDescriptor* cls) {
  if (cls->initState != nullptr) {
    *cls->initState = kFailed;
  } else {
    cls->flags &= ~cls::kPrepared;
  }
}

ObjectHeader* ClassInit::asError(ObjectHeader* exception) {
  return Throw::isInstanceOf(exception, KnownClass::Error) ? exception : Throw::make(KnownClass::Error);
}

// Superclass first, then the class's own initialiser proper.
ObjectHeader* ClassInit::runInitializers(ClassDescriptor* cls) {
  if (cls->superclass != nullptr && (cls->flags & cls::kInterface) == 0) {
    if (ObjectHeader* failure = initialize(cls->superclass)) return failure;
  }
  if (cls->staticInit == 0) return nullptr;
  return callJava(cls->staticInit);
}

// The error of a class whose initialisation failed before: it names the class.
static ObjectHeader* failedBefore(ClassDescriptor* cls) {
  return Throw::makeWithMessage(KnownClasses::get(KnownClass::NoClassDefFoundError), cls->name);
}

// The exception to throw, or null; never throws itself, so the class lock
// is always released here.
ObjectHeader* ClassInit::initialize(ClassDescriptor* cls) {
  if (isInitialized(cls)) return nullptr;
  lock(cls);
  bool run;
  if (cls->initState != nullptr) {
    uint8_t state = *cls->initState;
    run = state == kNotInitialized;
    if (state == kFailed) {
      unlock(cls);
      return failedBefore(cls);
    }
    if (run) *cls->initState = kInitializing;
  } else {
    run = (cls->flags & cls::kInitBegun) == 0;
    if (!run && (cls->flags & cls::kPrepared) == 0) {
      unlock(cls);
      return failedBefore(cls);
    }
    if (run) cls->flags |= cls::kInitBegun;
  }
  // Not run: initialised meanwhile, or being initialised by this very thread
  // (the monitor is re-entrant), which may see its statics early.
  if (!run) {
    unlock(cls);
    return nullptr;
  }

  ObjectHeader* failure = runInitializers(cls);
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&failure);
  if (failure != nullptr) {
    markFailed(cls);
    failure = asError(failure);
  } else if (cls->initState != nullptr) {
    *cls->initState = kInitialized;
  } else {
    cls->flags |= cls::kInitialized;
  }
  unlock(cls);
  NativeCalls::restoreTop(top);
  return failure;
}

void ClassInit::ensureInitialized(ClassDescriptor* cls) {
  if (ObjectHeader* failure = initialize(cls)) Throw::throwWithTrace(failure);
}

}  // namespace vylo

extern "C" void vylo_kernel_ensure_initialized(vylo::ClassDescriptor* cls) { vylo::ClassInit::ensureInitialized(cls); }
