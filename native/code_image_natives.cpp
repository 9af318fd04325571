// Natives of com.vylo.vm.CodeImage: the running machine's build words and
// the check of a whole saved code image held in a byte array.
#include <cstring>
#include <string>

#include "classes/utf8.h"
#include "compiler/codestore/image_writer.h"
#include "compiler/codestore/page_group_reader.h"
#include "native/code_image_file.h"
#include "vm/heap.h"
#include "vm/throw.h"
#include "vm/vm_roots.h"

using namespace vylo;

namespace {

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
  // The pages are whole; the classes they would carry are not written into
  // images yet, so nothing can be installed.
  return "no classes to install";
}

}  // namespace

extern "C" {

int32_t vylo_native_CodeImage_buildWord() { return static_cast<int32_t>(runningBuild().first); }

int32_t vylo_native_CodeImage_romRootTable() { return static_cast<int32_t>(runningBuild().second); }

StringObject* vylo_native_CodeImage_check(ArrayObject* image, int32_t expected) {
  if (image == nullptr) Throw::raise(KnownClass::NullPointerException);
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

}  // extern "C"
