// Natives of com.vylo.vm.ClassPasses: one compiler step on one class per
// call, so the passes over a suite's classes run in Java. Each step runs in
// the run-time compiler's class space; a linking error comes back as the
// Java error it names, made after every C++ value of the step is gone (a
// Java throw leaves these frames without running destructors).
#include <cstring>
#include <string>

#include "classes/class_info.h"
#include "classes/class_registry.h"
#include "classes/linker.h"
#include "classes/utf8.h"
#include "compiler/classfile/class_file_parser.h"
#include "compiler/classfile/class_linker.h"
#include "compiler/verify/verifier.h"
#include "native/loading/run_time_compiler.h"
#include "vm/heap.h"
#include "vm/known_classes.h"
#include "vm/native_handle_holder.h"
#include "vm/native_call_state.h"
#include "vm/throw.h"

using namespace vylo;

namespace {

ObjectHeader* errorObject(const LinkError& error) {
  KnownClass k = error.kind == LinkError::kNoClassDefFound ? KnownClass::NoClassDefFoundError : KnownClass::Error;
  if (error.kind == LinkError::kOutOfMemory) return Heap::outOfMemoryError();
  StringObject* message = Utf8::toJavaStringOrNull(error.message.c_str(), static_cast<int32_t>(error.message.size()));
  if (message == nullptr) return Heap::outOfMemoryError();
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&message));
  ObjectHeader* made = Throw::makeWithMessage(KnownClasses::get(k), &message->header);
  NativeCalls::restoreTop(top);
  return made;
}

// Runs one step in the compiler's class space; the Java error to throw, or null.
template <typename Step>
__attribute__((noinline)) ObjectHeader* runStep(Step step) {
  ClassSpace::Current current(RunTimeCompiler::get().space());
  LinkStatus status = guard([&] { step(); });
  return status ? errorObject(*status) : nullptr;
}

template <typename Step>
void stepOrThrow(Step step) {
  if (ObjectHeader* error = runStep(step)) Throw::athrow(error);
}

void check(LinkStatus status) {
  if (status) raise(*status);
}

ClassDescriptor* nonNullClass(ClassDescriptor* cls) {
  if (cls == nullptr) Throw::raise(KnownClass::NullPointerException);
  return cls;
}

__attribute__((noinline)) StringObject* javaString(const std::string* text) {
  if (text == nullptr) return nullptr;
  StringObject* s = Utf8::toJavaStringOrNull(text->c_str(), static_cast<int32_t>(text->size()));
  return s;
}

StringObject* stringOrThrow(const std::string* text) {
  StringObject* s = javaString(text);
  if (text != nullptr && s == nullptr) Throw::athrow(Heap::outOfMemoryError());
  return s;
}

__attribute__((noinline)) ClassDescriptor* lookupVisible(const StringObject* name) {
  std::string text;
  Utf8::append(text, stringChars(name), static_cast<size_t>(name->count));
  return ClassRegistry::findByName(text, false);
}

}  // namespace

namespace {
// The text of a load error: its message, else one naming the class.
__attribute__((noinline)) void recordFailureText(ClassDescriptor* cls, ObjectHeader* error) {
  std::string text;
  auto* message = error == nullptr ? nullptr
                                   : *reinterpret_cast<StringObject**>(reinterpret_cast<uint8_t*>(error) +
                                                                       layout::Throwable::message);
  if (message != nullptr) {
    Utf8::append(text, stringChars(message), static_cast<size_t>(message->count));
  } else {
    text = "class failed to load: " + std::string(Linker::nameOf(cls));
  }
  Linker::recordFailure(cls, {LinkError::kNoClassDefFound, std::move(text)});
}
}  // namespace

extern "C" {

// The class of that name: a visible or loaded one, whatever its state, or
// a placeholder registered for it.
ClassDescriptor* vylo_native_ClassPasses_findClass(StringObject* name) {
  if (name == nullptr) Throw::raise(KnownClass::NullPointerException);
  ClassDescriptor* found = nullptr;
  stepOrThrow([&] {
    std::string text;
    Utf8::append(text, stringChars(name), static_cast<size_t>(name->count));
    found = ClassRegistry::findByName(text, false);
    if (found == nullptr) found = Linker::findClass(text, false, true);
  });
  return found;
}

// A visible class of that name (served by the platform, or loaded), or
// null; nothing is registered.
ClassDescriptor* vylo_native_ClassPasses_findVisible(StringObject* name) {
  if (name == nullptr) Throw::raise(KnownClass::NullPointerException);
  ClassDescriptor* found = lookupVisible(name);
  return found;
}

// Parses a class file into a fresh placeholder, marking it defined.
void vylo_native_ClassPasses_parse(ClassDescriptor* cls, ArrayObject* data) {
  nonNullClass(cls);
  if (data == nullptr) Throw::raise(KnownClass::NullPointerException);
  stepOrThrow([&] {
    // The bytes are copied first: the parser allocates, and data may move.
    std::vector<uint8_t> bytes(arrayData<uint8_t>(data), arrayData<uint8_t>(data) + data->length);
    cls->flags = cls::kDefinedFromClassFile;
    check(ClassFileParser::parseClass(bytes.data(), bytes.size(), cls));
    Linker::settleArrays(cls);
  });
}

int32_t vylo_native_ClassPasses_flags(ClassDescriptor* cls) { return static_cast<int32_t>(nonNullClass(cls)->flags); }

void vylo_native_ClassPasses_setFlags(ClassDescriptor* cls, int32_t flags) {
  nonNullClass(cls)->flags = static_cast<uint32_t>(flags);
}

// The state word: negative while registered only (-3) or failed (-1, -2), else 0.
int32_t vylo_native_ClassPasses_state(ClassDescriptor* cls) {
  int32_t size = nonNullClass(cls)->instanceSize;
  return size < 0 ? size : 0;
}

// The superclass name the parser kept, or null (java.lang.Object, or not parsed).
StringObject* vylo_native_ClassPasses_superName(ClassDescriptor* cls) {
  ClassInfo* info = ClassInfo::of(nonNullClass(cls));
  return stringOrThrow(info == nullptr || info->superName.empty() ? nullptr : &info->superName);
}

// The i-th interface name the parser kept, or null past the last.
StringObject* vylo_native_ClassPasses_interfaceName(ClassDescriptor* cls, int32_t i) {
  ClassInfo* info = ClassInfo::of(nonNullClass(cls));
  if (info == nullptr || i < 0 || static_cast<size_t>(i) >= info->interfaceNames.size()) return nullptr;
  return stringOrThrow(&info->interfaceNames[static_cast<size_t>(i)]);
}

// Links the found superclass and the interfaces kept (null entries dropped).
void vylo_native_ClassPasses_setSupers(ClassDescriptor* cls, ClassDescriptor* superclass, ArrayObject* interfaces) {
  nonNullClass(cls);
  cls->superclass = superclass;
  cls->interfaces = nullptr;
  int32_t count = 0;
  for (int32_t i = 0; interfaces != nullptr && i < interfaces->length; i++) {
    if (arrayData<ObjectHeader*>(interfaces)[i] != nullptr) count++;
  }
  if (count == 0) return;
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&interfaces));
  Heap::pinNextAllocation();
  ArrayObject* list = Heap::newArrayOrNull(count, KnownClass::ObjectArray);
  if (list != nullptr && !HeapClassMemory::keep(cls, &list->header)) list = nullptr;
  NativeCalls::restoreTop(top);
  if (list == nullptr) Throw::athrow(Heap::outOfMemoryError());
  int32_t at = 0;
  for (int32_t i = 0; i < interfaces->length; i++) {
    if (ObjectHeader* o = arrayData<ObjectHeader*>(interfaces)[i]) arrayData<ObjectHeader*>(list)[at++] = o;
  }
  cls->interfaces = list;
}

ClassDescriptor* vylo_native_ClassPasses_superclass(ClassDescriptor* cls) { return nonNullClass(cls)->superclass; }

ClassDescriptor* vylo_native_ClassPasses_interfaceClass(ClassDescriptor* cls, int32_t i) {
  ArrayObject* list = nonNullClass(cls)->interfaces;
  if (list == nullptr || i < 0 || i >= list->length) return nullptr;
  return arrayData<ClassDescriptor*>(list)[i];
}

void vylo_native_ClassPasses_prepare(ClassDescriptor* cls) {
  nonNullClass(cls);
  stepOrThrow([&] { check(ClassLinker::prepare(cls)); });
}

void vylo_native_ClassPasses_verify(ClassDescriptor* cls) {
  nonNullClass(cls);
  stepOrThrow([&] { check(Verifier::verifyClass(cls)); });
}

// Translates every method into the code arena; a method that cannot be
// translated becomes a trap. Out of code memory: OutOfMemoryError.
void vylo_native_ClassPasses_compile(ClassDescriptor* cls) {
  nonNullClass(cls);
  bool done = false;
  stepOrThrow([&] {
    if (ClassInfo::of(cls) == nullptr) return;
    done = RunTimeCompiler::get().translator().compileClass(cls);
  });
  if (ClassInfo::of(cls) != nullptr && !done) Throw::athrow(Heap::outOfMemoryError());
}

void vylo_native_ClassPasses_buildMethodTables(ClassDescriptor* cls) {
  nonNullClass(cls);
  stepOrThrow([&] { check(ClassLinker::buildMethodTables(cls)); });
}

// End of a run: calls waiting for methods without code go to the error
// trap, and everything written becomes runnable.
void vylo_native_ClassPasses_finishRun() {
  stepOrThrow([&] { RunTimeCompiler::get().translator().finishRun(); });
  // The run's code is now the running suite's: its pages stay until the end
  // of the run, even when the compiler is reset for another suite.
  NativeHandleHolder::create(nullptr, RunTimeCompiler::get().store().sharedPageCache());
}

// Code pages held by every page cache.
int32_t vylo_native_ClassPasses_codePagesInUse() { return CodePageCache::inUse(); }

// Records a class's failure: its state word and the error its users get,
// the Throwable for Java and its text for the translator, whose traps at
// uses of the class carry it as their NoClassDefFoundError's message.
void vylo_native_ClassPasses_fail(ClassDescriptor* cls, ObjectHeader* error, int32_t noMemory) {
  nonNullClass(cls);
  recordFailureText(cls, error);
  cls->instanceSize = noMemory != 0 ? cls::kStateFailedNoMemory : cls::kStateFailed;
  ClassRegistry::setLoadError(cls, error);
}

// An array class takes its innermost element's public bit and its state:
// usable (the array size) while the element is, else the element's failure.
void vylo_native_ClassPasses_prepareArray(ClassDescriptor* array) {
  ClassDescriptor* element = nonNullClass(array);
  while ((element->flags & cls::kArray) != 0 && element->superclass != nullptr) element = element->superclass;
  array->flags = (array->flags & ~cls::kPublic) | (element->flags & cls::kPublic) | cls::kPrepared;
  if (element->instanceSize < 0 && (element->flags & cls::kPrimitive) == 0) {
    array->instanceSize = element->instanceSize;
    ClassRegistry::setLoadError(array, ClassRegistry::loadErrorOf(element));
  } else {
    array->instanceSize = cls::kArrayClassSize;
  }
}

// Why the code store stopped the run at one of its fixed limits: null when
// it did not, "" when the page cache refused, else the store's message.
StringObject* vylo_native_ClassPasses_storeFailure() {
  CodeSpace& store = RunTimeCompiler::get().store();
  const char* why = store.failure();
  if (why == nullptr && !store.refused()) return nullptr;
  if (why == nullptr) why = "";
  StringObject* s = Utf8::toJavaStringOrNull(why, static_cast<int32_t>(std::strlen(why)));
  if (s == nullptr) Throw::athrow(Heap::outOfMemoryError());
  return s;
}

ObjectHeader* vylo_native_ClassPasses_failure(ClassDescriptor* cls) {
  return ClassRegistry::loadErrorOf(nonNullClass(cls));
}

}  // extern "C"
