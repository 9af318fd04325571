/*
 * Supplies the class loader with storage for what it makes and with ids for names. Plain memory
 * gives each allocation its own zeroed block, while the ROM variant carves statics from two fixed
 * regions that are addressed as one area. The two name tables turn their backends' failure values
 * into -1. A Current object installs a space for its lifetime, and static lookups reach that space
 * through one shared pointer.
 */
#include "classes/class_space.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vylo {

// Rounds up to whole words, so 5 bytes take 8, and the trailing () zeroes them. A request for zero
// bytes still gets one word, so its pointer is usable, though bytes_ does not count it. Growing
// blocks_ moves the owning pointers, not the blocks.
void* PlainClassMemory::allocatePermanent(size_t bytes) {
  size_t words = (bytes + 3) / 4;
  blocks_.emplace_back(new uint32_t[words == 0 ? 1 : words]());
  bytes_ += words * 4;
  return blocks_.back().get();
}

std::u16string decodeModifiedUtf8(std::string_view bytes) {
  std::u16string chars;
  for (size_t i = 0; i < bytes.size();) {
    uint8_t b = static_cast<uint8_t>(bytes[i]);
    // The lead byte alone sets the length: 0xc3 0xa9 gives 3 << 6 | 0x29 = 0xe9. Three bytes are
    // the longest form, as modified UTF-8 writes a supplementary character as two encoded
    // surrogates.
    size_t n = b >= 0xe0 ? 3 : b >= 0x80 ? 2 : 1;
    if (i + n > bytes.size()) break;
    auto next = [&](size_t k) { return static_cast<uint8_t>(bytes[i + k]) & 0x3f; };
    if (n == 1) chars.push_back(b);
    else if (n == 2) chars.push_back(static_cast<char16_t>((b & 0x1f) << 6 | next(1)));
    else chars.push_back(static_cast<char16_t>((b & 0x0f) << 12 | next(1) << 6 | next(2)));
    i += n;
  }
  return chars;
}

ObjectHeader* PlainClassMemory::internString(std::string_view text) {
  std::string key(text);
  // Equal bytes must yield the same object, because Java code may compare interned strings by
  // identity.
  if (auto it = strings_.find(key); it != strings_.end()) return it->second;
  std::u16string chars = decodeModifiedUtf8(text);
  auto* array = static_cast<ArrayObject*>(allocatePermanent(array::kHeaderSize + 2 * chars.size()));
  array->header.hashAndFlags = obj::kPinned;
  array->length = static_cast<int32_t>(chars.size());
  std::memcpy(arrayData<uint16_t>(array), chars.data(), 2 * chars.size());
  auto* s = static_cast<StringObject*>(allocatePermanent(sizeof(StringObject)));
  s->header.hashAndFlags = obj::kPinned;
  s->value = array;
  s->offset = array::kData;  // byte offset of the first char from the array object
  s->count = array->length;
  s->interned = 1;
  strings_[key] = &s->header;
  return &s->header;
}

uint8_t* PlainClassMemory::allocateStaticData(ClassDescriptor*, size_t bytes) {
  return static_cast<uint8_t*>(allocatePermanent(bytes));
}

ObjectHeader** PlainClassMemory::allocateStaticRefs(ClassDescriptor*, int count) {
  return static_cast<ObjectHeader**>(allocatePermanent(4 * static_cast<size_t>(count)));
}

uint8_t* PlainClassMemory::allocateTables(ClassDescriptor*, size_t bytes) {
  return static_cast<uint8_t*>(allocatePermanent(bytes));
}

uint8_t* RomClassMemory::allocateStaticData(ClassDescriptor*, size_t bytes) {
  size_t words = (bytes + 3) / 4;
  // The subtraction cannot wrap, as dataUsed_ never exceeds the size. A request that does not fit
  // leaves the region unchanged.
  if (data_.size() - dataUsed_ < words) return nullptr;
  uint8_t* at = reinterpret_cast<uint8_t*>(data_.data() + dataUsed_);
  dataUsed_ += words;
  return at;
}

ObjectHeader** RomClassMemory::allocateStaticRefs(ClassDescriptor*, int count) {
  size_t words = static_cast<size_t>(count);
  if (refs_.size() - refsUsed_ < words) return nullptr;
  auto** at = reinterpret_cast<ObjectHeader**>(refs_.data() + refsUsed_);
  refsUsed_ += words;
  return at;
}

// Data offsets start after the references: with 3 reference words in use, an address 8 bytes into
// the data is at 12 + 8 = 20. A later reference allocation shifts them, so take offsets once the
// reference statics are all handed out.
int64_t RomClassMemory::staticAreaOffset(const void* address) const {
  auto* p = static_cast<const uint8_t*>(address);
  auto* refs = reinterpret_cast<const uint8_t*>(refs_.data());
  auto* data = reinterpret_cast<const uint8_t*>(data_.data());
  if (p >= refs && p < refs + referenceBytes()) return p - refs;
  if (p >= data && p < data + 4 * dataUsed_) return static_cast<int64_t>(referenceBytes()) + (p - data);
  return -1;
}

int32_t RuntimeNameTable::intern(std::string_view bytes) {
  int32_t id = table_.lookup(bytes, true);
  return id == SymbolTable::kFull ? -1 : id;
}

int32_t RomNameTable::intern(std::string_view bytes) {
  SymbolId id = builder_.add(bytes);
  return id == 0 ? -1 : id;
}

// The id packs a bucket number and a position within that bucket. The output string is written
// just on success.
bool RomNameTable::text(SymbolId id, std::string* out) const {
  if (id == 0 || (id & symbol::kRuntimeFlag)) return false;
  const std::vector<uint8_t>& bucket = builder_.bucket((id >> symbol::kRomShift) & symbol::kRomBucketMask);
  const uint8_t* bytes;
  size_t length;
  if (!symbol::entryAt(bucket.data(), bucket.data() + bucket.size(), id & symbol::kRomPositionMask,
                       &bytes, &length)) {
    return false;
  }
  out->assign(reinterpret_cast<const char*>(bytes), length);
  return true;
}

ClassSpace* ClassSpace::current_ = nullptr;

ClassSpace& ClassSpace::current() {
  if (current_ == nullptr) {
    std::fprintf(stderr, "vylo: class loader used without a class space\n");
    std::abort();
  }
  return *current_;
}

ClassSpace::Current::Current(ClassSpace& space) : saved_(current_) {
  // Compiled code and the ROM image name these two methods by fixed ids.
  if (space.methodNames.intern("<init>") != names::kInit ||
      space.methodNames.intern("<clinit>") != names::kClinit) {
    std::fprintf(stderr, "vylo: <init> and <clinit> must be the first method names\n");
    std::abort();
  }
  // Installed after the checks, which also add both names, in this order, to a table that lacks
  // them.
  current_ = &space;
}

// Restoring the saved pointer lets scopes nest, provided they end in reverse order.
ClassSpace::Current::~Current() { current_ = saved_; }

std::string ClassSpace::methodName(SymbolId id) const {
  std::string text;
  methodNames.text(id, &text);
  return text;
}

// Unlike current(), this works with no space installed, so messages can be built outside the
// loader.
std::string ClassSpace::methodNameOf(SymbolId id) {
  if (current_ != nullptr) return current_->methodName(id);
  std::string text;
  SymbolTables::current().methodNames.nameOf(id, &text);
  return text;
}

std::string ClassSpace::fieldName(SymbolId id) const {
  std::string text;
  fieldNames.text(id, &text);
  return text;
}

}  // namespace vylo
