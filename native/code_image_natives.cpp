// Natives of com.vylo.vm.CodeImage: the running machine's build words, the
// writing of a saved code image from a suite's classes, and the check of a
// whole image held in a byte array, which keeps the classes of an image it
// accepts here until the caller took them.
#include <cstdio>
#include <cstring>
#include <string>

#include "classes/utf8.h"
#include "compiler/codestore/image_writer.h"
#include "compiler/codestore/page_group_reader.h"
#include "native/code_image_file.h"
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

constexpr uint32_t kRuntimeInternBuckets = 64;

image_header::BuildWords runningBuild() {
  return {VmRoots::slot(root::kImageDisplacement), reinterpret_cast<uint32_t>(VmRoots::romRootTable())};
}

// Why the image cannot be installed, or empty. Everything C++ of the check
// is gone when it returns.
__attribute__((noinline)) std::string refusalOf(const uint8_t* bytes, size_t length, uint32_t expected) {
  code_image_file::Contents contents;
  std::string error;
  image_header::Check check = code_image_file::read(bytes, length, runningBuild(), expected, &contents, &error);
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
  if (!image_classes::read(reader, contents.pageCount, tables.classArray, &classes, &error)) return error;
  // The classes are remade by the definer; the pages go back with the cache.
  acceptedClasses().swap(classes);
  return "";
}

// The image of the pending classes, or empty with *error set.
__attribute__((noinline)) std::vector<uint8_t> imageOfPending(uint32_t expected, std::string* error) {
  PageGroupWriter store;
  ImageWriter writer(store, {0, LockTable::size(), kRuntimeInternBuckets});
  for (ImageClass& c : pendingClasses()) writer.addClass(std::move(c));
  pendingClasses().clear();
  std::vector<uint8_t> file;
  if (!writer.writeObjects(error)) return file;
  store.close();
  if (!code_image_file::write(store, runningBuild(), expected, writer.tables(), &file, error)) file.clear();
  return file;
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

StringObject* vylo_native_CodeImage_check(ArrayObject* image, int32_t expected) {
  if (image == nullptr) Throw::raise(KnownClass::NullPointerException);
  acceptedClasses().clear();
  // The bytes are copied first: making the answer allocates, and image may move.
  std::vector<uint8_t> bytes(arrayData<uint8_t>(image), arrayData<uint8_t>(image) + image->length);
  std::string why = refusalOf(bytes.data(), bytes.size(), static_cast<uint32_t>(expected));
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
  std::vector<ImageClass>().swap(pendingClasses());
  std::vector<ImageClass>().swap(acceptedClasses());
}

// The image of the classes added since the last drop, which it drops; an
// Error saying why when it cannot be written.
ArrayObject* vylo_native_CodeImage_writeImage(int32_t expected) {
  std::string error;
  std::vector<uint8_t> file = imageOfPending(static_cast<uint32_t>(expected), &error);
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
