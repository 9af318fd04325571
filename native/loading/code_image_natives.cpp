// Natives of com.vylo.vm.CodeImage: the running machine's build words, the
// writing of a saved code image from a suite's classes, and the check of a
// whole image held in a byte array, which keeps the classes of an image it
// accepts here until the caller took them.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "classes/utf8.h"
#include "classes/class_registry.h"
#include "classes/link_error.h"
#include "compiler/codestore/image_code.h"
#include "compiler/codestore/image_writer.h"
#include "compiler/codestore/page_group_reader.h"
#include "native/loading/code_image_file.h"
#include "native/loading/image_code_state.h"
#include "native/loading/run_time_compiler.h"
#include "platform/home_secret.h"
#include "vm/native_handle_holder.h"
#include "vm/lock_table.h"
#include "vm/heap.h"
#include "vm/throw.h"
#include "vm/vm_roots.h"

using namespace vylo;

namespace {

// The classes of the image check() accepted last, for takeClass*.
std::vector<ImageClass>& acceptedClasses() {
  static std::vector<ImageClass>* classes = new std::vector<ImageClass>();
  return *classes;
}

// The classes the run collected for writeImage.
std::vector<ImageClass>& pendingClasses() {
  static std::vector<ImageClass>* classes = new std::vector<ImageClass>();
  return *classes;
}

// The code of the image check() accepted last: its pages (inflated), what
// its code names and each class's code state, until installed or dropped.
struct SavedCode {
  code_image_file::Contents contents;
  std::vector<image_code::Binding> bindings;
  std::unordered_map<std::string, std::vector<uint8_t>> states;
  std::shared_ptr<CodePageCache> cache;
  std::unique_ptr<PageGroupReader> reader;
};

std::unique_ptr<SavedCode>& savedCode() {
  static auto* saved = new std::unique_ptr<SavedCode>();
  return *saved;
}

constexpr uint32_t kRuntimeInternBuckets = 64;

image_header::BuildWords runningBuild() {
  return {VmRoots::slot(root::kImageDisplacement), reinterpret_cast<uint32_t>(VmRoots::romRootTable())};
}

// The key that seals this runtime's images: in its home, outside "files".
constexpr const char* kImageKeyFile = "image.key";

// The binding of a suite's class hash (20 bytes) under the image key; false
// when the hash is not one or there is no key.
bool bindingOf(ArrayObject* classHash, code_image_file::Binding* binding, std::string* error) {
  if (classHash == nullptr || classHash->length != static_cast<int32_t>(code_image_file::kClassHashSize)) {
    *error = "no class hash of the suite";
    return false;
  }
  std::memcpy(binding->classHash.data(), arrayData<uint8_t>(classHash), code_image_file::kClassHashSize);
  if (!platform::homeSecret(kImageKeyFile, binding->key.data(), binding->key.size())) {
    *error = "no image key";
    return false;
  }
  return true;
}

// Why the image cannot be installed, or empty. Everything C++ of the check
// is gone when it returns.
__attribute__((noinline)) std::string refusalOf(const uint8_t* bytes, size_t length, uint32_t expected,
                                                const code_image_file::Binding& binding) {
  code_image_file::Contents contents;
  std::string error;
  image_header::Check check =
      code_image_file::read(bytes, length, runningBuild(), expected, binding, &contents, &error);
  if (check == image_header::Check::Damaged) return "damaged: " + error;
  if (check != image_header::Check::Ok) return error;
  ImageTables tables;
  uint32_t ids = static_cast<uint32_t>(contents.idAddresses.size() - 1);
  if (!ImageTables::read(contents.tables, ids, contents.pageCount, &tables, &error)) return error;
  CodePageCache cache;
  PageGroupReader reader(cache, contents.pageCount);
  reader.bindIds(contents.idAddresses);
  for (ImageTables::LongString& s : tables.longStrings) {
    reader.defineId(s.id, reinterpret_cast<uint32_t>(s.bytes.data()));
  }
  if (!reader.load(contents.body.data(), contents.body.size())) return reader.error();
  if (tables.classArray == 0) return "no classes to install";
  std::vector<ImageClass> classes;
  std::vector<uint8_t> bindingTable;
  if (!image_classes::read(reader, contents.pageCount, tables.classArray, &classes, &error, &bindingTable)) {
    return error;
  }
  size_t withCode = 0;
  for (const ImageClass& c : classes) withCode += !c.code.empty();
  std::unique_ptr<SavedCode> saved;
  if (withCode != 0) {
    if (withCode != classes.size()) return "code for some classes only";
    saved = std::make_unique<SavedCode>();
    uint32_t ids = static_cast<uint32_t>(contents.idAddresses.size() - 1);
    if (!image_code::readBindings(bindingTable, ids, &saved->bindings)) return "bindings damaged";
    for (ImageClass& c : classes) {
      if (!saved->states.emplace(c.name, std::move(c.code)).second) return "a class twice";
    }
    saved->contents = std::move(contents);
  }
  // The classes are remade by the definer, their code loaded again once
  // what it names exists; these pages go back with the cache.
  acceptedClasses().swap(classes);
  savedCode() = std::move(saved);
  return "";
}

// Binds what the saved code names and loads its pages; why not, or empty.
__attribute__((noinline)) std::string loadSavedCode() {
  SavedCode* saved = savedCode().get();
  if (saved == nullptr) return "the image holds no code";
  std::string error;
  auto cache = std::make_shared<CodePageCache>();
  auto reader = std::make_unique<PageGroupReader>(*cache, saved->contents.pageCount);
  reader->bindIds(saved->contents.idAddresses);
  ClassSpace::Current current(RunTimeCompiler::get().space());
  for (const image_code::Binding& b : saved->bindings) {
    uint32_t address = 0;
    bool found = false;
    LinkStatus status = guard([&] { found = image_code_state::resolve(b.bytes, &address, &error); });
    if (status) return status->message.empty() ? "a binding not found" : status->message;
    if (!found) return error;
    reader->defineId(b.id, address);
  }
  if (!reader->load(saved->contents.body.data(), saved->contents.body.size())) return reader->error();
  code_image_file::Contents().body.swap(saved->contents.body);
  saved->cache = std::move(cache);
  saved->reader = std::move(reader);
  return "";
}

__attribute__((noinline)) std::string installSavedCode(ClassDescriptor* cls) {
  SavedCode* saved = savedCode().get();
  if (saved == nullptr || saved->reader == nullptr) return "no saved code loaded";
  auto found = saved->states.find(std::string(ClassRegistry::nameOf(cls)));
  if (found == saved->states.end()) return "no saved code for " + std::string(ClassRegistry::nameOf(cls));
  std::string error;
  if (!image_code_state::apply(cls, found->second, *saved->reader, &error)) return error;
  return "";
}

// Failures of the run's own verifications, by class name, for the image.
std::unordered_map<std::string, image_code_state::VerifyFailure>& verifyFailures() {
  static auto* failures = new std::unordered_map<std::string, image_code_state::VerifyFailure>();
  return *failures;
}

// The state of every class of the run, or false when one cannot be saved.
bool captureStates(std::vector<ImageClass>& classes, const CodeSpace& space) {
  for (ImageClass& c : classes) {
    ClassDescriptor* cls = ClassRegistry::findByName(c.name, true);
    auto failure = verifyFailures().find(c.name);
    image_code_state::VerifyFailure none;
    if (cls == nullptr ||
        !image_code_state::capture(cls, space, failure != verifyFailures().end() ? failure->second : none, &c.code)) {
      return false;
    }
  }
  return true;
}

// The saved verification failure of a class as kind letter and message
// ("E", "N"; lower case without a message); empty when it verified.
__attribute__((noinline)) std::string savedVerifyFailure(ClassDescriptor* cls) {
  SavedCode* saved = savedCode().get();
  if (saved == nullptr) return "";
  auto found = saved->states.find(std::string(ClassRegistry::nameOf(cls)));
  image_code_state::VerifyFailure failure;
  if (found == saved->states.end() || !image_code_state::failureOf(found->second, &failure) || failure.kind == 0) {
    return "";
  }
  std::string answer(1, failure.kind == 2 ? (failure.hasMessage ? 'N' : 'n') : (failure.hasMessage ? 'E' : 'e'));
  return answer + failure.message;
}

// Why the image written last holds no code although its run made some;
// empty otherwise.
std::string& codeLeftOut() {
  static auto* why = new std::string();
  return *why;
}

// The image of the pending classes, or empty with *error set.
// With the run's code when every class and every word of it can be saved,
// else with the classes alone (their install translates them again).
__attribute__((noinline)) std::vector<uint8_t> imageOfPending(uint32_t expected,
                                                              const code_image_file::Binding& binding,
                                                              std::string* error) {
  std::vector<ImageClass>& classes = pendingClasses();
  const CodeSpace& space = RunTimeCompiler::get().store();
  auto store = std::make_unique<PageGroupWriter>();
  std::vector<uint8_t> bindings;
  std::string& why = codeLeftOut();
  why.clear();
  bool madeCode = space.isImageStore() && space.pageCount() > 0;
  bool withCode = madeCode && captureStates(classes, space) &&
                  image_code::writePages(space, *store, image_code_state::classify, &bindings, &why);
  if (madeCode && !withCode && why.empty()) why = "a class's code state cannot be saved";
  if (!withCode) {
    store = std::make_unique<PageGroupWriter>();
    bindings.clear();
    for (ImageClass& c : classes) c.code.clear();
  }
  ImageWriter writer(*store, {0, LockTable::size(), kRuntimeInternBuckets});
  for (ImageClass& c : classes) writer.addClass(std::move(c));
  writer.setBindings(std::move(bindings));
  classes.clear();
  std::vector<uint8_t> file;
  if (!writer.writeObjects(error)) return file;
  store->close();
  if (!code_image_file::write(*store, runningBuild(), expected, writer.tables(), binding, &file, error)) file.clear();
  return file;
}

// The text as a String, the C++ copy gone before anything is thrown.
StringObject* javaTextOrNull(std::string&& text) {
  if (text.empty()) return nullptr;
  char buffer[160];
  std::strncpy(buffer, text.c_str(), sizeof buffer - 1);
  buffer[sizeof buffer - 1] = '\0';
  std::string().swap(text);
  StringObject* s = Utf8::toJavaStringOrNull(buffer, static_cast<int32_t>(std::strlen(buffer)));
  if (s == nullptr) Throw::athrow(Heap::outOfMemoryError());
  return s;
}

StringObject* javaText(const std::string& text) {
  StringObject* s = Utf8::toJavaStringOrNull(text.data(), static_cast<int32_t>(text.size()));
  if (s == nullptr) Throw::athrow(Heap::outOfMemoryError());
  return s;
}

}  // namespace

extern "C" {

int32_t vylo_native_CodeImage_buildWord() { return static_cast<int32_t>(runningBuild().first); }

int32_t vylo_native_CodeImage_lockTableSize() { return static_cast<int32_t>(LockTable::size()); }

int32_t vylo_native_CodeImage_romRootTable() { return static_cast<int32_t>(runningBuild().second); }

StringObject* vylo_native_CodeImage_check(ArrayObject* image, int32_t expected, ArrayObject* classHash) {
  if (image == nullptr) Throw::raise(KnownClass::NullPointerException);
  acceptedClasses().clear();
  // The bytes are copied first: making the answer allocates, and image may move.
  std::vector<uint8_t> bytes(arrayData<uint8_t>(image), arrayData<uint8_t>(image) + image->length);
  code_image_file::Binding binding;
  std::string why;
  if (bindingOf(classHash, &binding, &why)) {
    why = refusalOf(bytes.data(), bytes.size(), static_cast<uint32_t>(expected), binding);
  }
  binding.key.fill(0);
  if (why.empty()) return nullptr;
  char text[160];
  std::strncpy(text, why.c_str(), sizeof text - 1);
  text[sizeof text - 1] = '\0';
  why.clear();
  why.shrink_to_fit();
  std::vector<uint8_t>().swap(bytes);
  StringObject* s = Utf8::toJavaStringOrNull(text, static_cast<int32_t>(std::strlen(text)));
  if (s == nullptr) Throw::athrow(Heap::outOfMemoryError());
  return s;
}

int32_t vylo_native_CodeImage_acceptedCount() { return static_cast<int32_t>(acceptedClasses().size()); }

StringObject* vylo_native_CodeImage_acceptedName(int32_t i) {
  if (i < 0 || static_cast<size_t>(i) >= acceptedClasses().size()) Throw::raise(KnownClass::IndexOutOfBoundsException);
  return javaText(acceptedClasses()[static_cast<size_t>(i)].name);
}

// The class's bytes; the last one taken lets the accepted classes go.
ArrayObject* vylo_native_CodeImage_acceptedBytes(int32_t i) {
  std::vector<ImageClass>& classes = acceptedClasses();
  if (i < 0 || static_cast<size_t>(i) >= classes.size()) Throw::raise(KnownClass::IndexOutOfBoundsException);
  const std::vector<uint8_t>& bytes = classes[static_cast<size_t>(i)].bytes;
  ArrayObject* a = Heap::newArrayOrNull(static_cast<int32_t>(bytes.size()), KnownClass::ByteArray);
  if (a == nullptr) Throw::athrow(Heap::outOfMemoryError());
  std::memcpy(arrayData<uint8_t>(a), bytes.data(), bytes.size());
  if (static_cast<size_t>(i) + 1 == classes.size()) std::vector<ImageClass>().swap(classes);
  return a;
}

void vylo_native_CodeImage_addClass(StringObject* name, ArrayObject* bytes, int32_t length) {
  if (name == nullptr || bytes == nullptr) Throw::raise(KnownClass::NullPointerException);
  if (length < 0 || length > bytes->length) Throw::raise(KnownClass::IndexOutOfBoundsException);
  ImageClass c;
  Utf8::append(c.name, stringChars(name), static_cast<size_t>(name->count));
  c.bytes.assign(arrayData<uint8_t>(bytes), arrayData<uint8_t>(bytes) + length);
  pendingClasses().push_back(std::move(c));
}

void vylo_native_CodeImage_dropClasses() {
  verifyFailures().clear();
  std::vector<ImageClass>().swap(pendingClasses());
  std::vector<ImageClass>().swap(acceptedClasses());
  savedCode().reset();
}

// A recording run's class failed its own verification (kind 1 an Error, 2 a
// NoClassDefFoundError): the image keeps that outcome.
void vylo_native_CodeImage_noteFailure(ClassDescriptor* cls, int32_t kind, StringObject* message) {
  if (cls == nullptr) Throw::raise(KnownClass::NullPointerException);
  if (!RunTimeCompiler::get().store().isImageStore() || kind < 1 || kind > 2) return;
  image_code_state::VerifyFailure failure;
  failure.kind = static_cast<uint32_t>(kind);
  failure.hasMessage = message != nullptr;
  if (message != nullptr) Utf8::append(failure.message, stringChars(message), static_cast<size_t>(message->count));
  verifyFailures()[std::string(ClassRegistry::nameOf(cls))] = std::move(failure);
}

// The accepted image's outcome of a class's verification: null when it
// verified, else a kind letter and the message (savedVerifyFailure).
StringObject* vylo_native_CodeImage_savedFailure(ClassDescriptor* cls) {
  if (cls == nullptr) Throw::raise(KnownClass::NullPointerException);
  std::string answer = savedVerifyFailure(cls);
  if (answer.empty()) return nullptr;
  StringObject* s = Utf8::toJavaStringOrNull(answer.data(), static_cast<int32_t>(answer.size()));
  std::string().swap(answer);
  if (s == nullptr) Throw::athrow(Heap::outOfMemoryError());
  return s;
}

// Whether the image check() accepted holds its classes' code.
int32_t vylo_native_CodeImage_holdsCode() { return savedCode() != nullptr ? 1 : 0; }

// Why the image writeImage made last holds no code: null when it holds it.
StringObject* vylo_native_CodeImage_codeLeftOut() { return javaTextOrNull(std::string(codeLeftOut())); }

// A run in mode 1 records what its code names, to save it.
void vylo_native_CodeImage_recordCode() { RunTimeCompiler::get().store().setRecording(true); }

// Loads the accepted image's code once its classes are defined: null, or
// why it cannot be used.
StringObject* vylo_native_CodeImage_loadCode() { return javaTextOrNull(loadSavedCode()); }

// Gives a class its saved code in place of a translation: null, or why not.
StringObject* vylo_native_CodeImage_installClass(ClassDescriptor* cls) {
  if (cls == nullptr) Throw::raise(KnownClass::NullPointerException);
  return javaTextOrNull(installSavedCode(cls));
}

// The loaded code becomes the running suite's: its pages stay until the
// run ends or another suite's code replaces them.
void vylo_native_CodeImage_finishInstall() {
  SavedCode* saved = savedCode().get();
  if (saved != nullptr && saved->cache != nullptr) NativeHandleHolder::create(nullptr, saved->cache);
  savedCode().reset();
}

// Whether images can be sealed: the key is made here at first need.
int32_t vylo_native_CodeImage_keyReady() {
  code_image_file::Binding binding;
  bool ready = platform::homeSecret(kImageKeyFile, binding.key.data(), binding.key.size());
  binding.key.fill(0);
  return ready ? 1 : 0;
}

// The image of the classes added since the last drop, which it drops, bound
// to the class hash of the suite they came from and sealed; an Error saying
// why when it cannot be written.
ArrayObject* vylo_native_CodeImage_writeImage(int32_t expected, ArrayObject* classHash) {
  std::string error;
  code_image_file::Binding binding;
  std::vector<uint8_t> file;
  if (bindingOf(classHash, &binding, &error)) {
    file = imageOfPending(static_cast<uint32_t>(expected), binding, &error);
  } else {
    std::vector<ImageClass>().swap(pendingClasses());
  }
  binding.key.fill(0);
  if (file.empty()) {
    char text[160];
    std::snprintf(text, sizeof text, "code image not written: %s", error.c_str());
    std::string().swap(error);
    Throw::raiseWithMessage(KnownClass::Error, text);
  }
  ArrayObject* a = Heap::newArrayOrNull(static_cast<int32_t>(file.size()), KnownClass::ByteArray);
  if (a == nullptr) Throw::athrow(Heap::outOfMemoryError());
  std::memcpy(arrayData<uint8_t>(a), file.data(), file.size());
  return a;
}

}  // extern "C"
