#include "vm/class_init.h"

#include <cstdio>

#include "vm/java_call.h"
#include "vm/java_string.h"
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

// "static initializer of C threw E: message" (no ": message" without one),
// written into out unless it is null; its length. Read afresh on each call:
// the strings may move between two calls.
static int32_t initFailureText(const ClassDescriptor* cls, ObjectHeader* exception, uint16_t* out) {
  int32_t n = 0;
  auto ascii = [&](const char* text) {
    for (; *text != 0; text++, n++) {
      if (out != nullptr) out[n] = static_cast<uint8_t>(*text);
    }
  };
  auto string = [&](const ObjectHeader* object) {
    const auto* s = reinterpret_cast<const StringObject*>(object);
    for (int32_t i = 0; s != nullptr && i < s->count; i++, n++) {
      if (out != nullptr) out[n] = stringChars(s)[i];
    }
  };
  ascii("static initializer of ");
  string(cls->name);
  ascii(" threw ");
  const ClassDescriptor* thrown = exception->vtable->klass;
  if (thrown->name != nullptr) {
    string(thrown->name);
  } else {
    char unnamed[24];  // as Class.getName names a class whose name was not kept
    std::snprintf(unnamed, sizeof unnamed, "SystemClass%d", thrown->classId);
    ascii(unnamed);
  }
  if (const ObjectHeader* message = Throw::messageOf(exception)) {
    ascii(": ");
    string(message);
  }
  return n;
}

// An Error passes as it is; anything else becomes an Error that names the
// class and what its initialiser threw.
ObjectHeader* ClassInit::asError(ClassDescriptor* cls, ObjectHeader* exception) {
  if (Throw::isInstanceOf(exception, KnownClass::Error)) return exception;
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&exception);
  StringObject* text = JavaString::ofLengthOrNull(initFailureText(cls, exception, nullptr));
  if (text != nullptr) initFailureText(cls, exception, JavaString::mutableChars(text));
  NativeCalls::restoreTop(top);
  if (text == nullptr) return Throw::make(KnownClass::Error);
  return Throw::makeWithMessage(KnownClasses::get(KnownClass::Error), &text->header);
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
    failure = asError(cls, failure);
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
