/*
 * Copies the loader's host structures into the image, field by field at fixed offsets. Each writer
 * reserves one block, registers the host address with place where other structures refer to it,
 * then fills in the words. References are passed as host pointers through ref and code addresses
 * through code, and a reference may be written before its target is placed, as writeVTable does
 * with its interface tables. writeClass writes the name and interface array first, then a
 * descriptor with its member records in the same block.
 */
#include "compiler/romgen/rom_object_writer.h"

#include "classes/class_info.h"
#include "classes/class_space.h"
#include "classes/linker.h"
#include "classes/member_records.h"

namespace vylo {

namespace {

// Rounds up to a multiple of 4: 13 becomes 16, and 16 stays 16.
uint32_t alignUp4(uint32_t n) { return (n + 3) & ~3u; }

// Returns the first match in list order, or null when the class has no ClassInfo or no method
// matches. The pointer leads into the class's own list, so it holds only while that list is not
// resized.
const MethodInfo* findMethod(const ClassDescriptor* cls, bool (*match)(const MethodInfo&)) {
  const ClassInfo* info = ClassInfo::of(cls);
  if (info == nullptr) return nullptr;
  for (const MethodInfo& m : info->methods) {
    if (match(m)) return &m;
  }
  return nullptr;
}

bool isNoArgConstructor(const MethodInfo& m) {
  return m.nameId == names::kInit && m.descriptor == method::kVoidNoArgs;
}
bool isClassInitializer(const MethodInfo& m) { return m.is(methodflag::kClassInitializer); }

// Interfaces and array classes get fixed sizes whatever their descriptor says; the interface test
// comes first and wins if both flags are set.
int32_t romInstanceSize(const ClassDescriptor* cls) {
  if (cls->flags & cls::kInterface) return cls::kInterfaceSize;
  if (cls->flags & cls::kArray) return cls::kArrayClassSize;
  return cls->instanceSize;  // a primitive type's element size included
}

}  // namespace

uint32_t RomObjectWriter::romFlags(const ClassDescriptor* cls) {
  // Loader-time state is stripped first, so that the ROM state and the constructor flags below are
  // put on a clean base.
  uint32_t flags = cls->flags & ~(cls::kDefinedFromClassFile | cls::kBeingPrepared | cls::kNonPrivateCtor);
  // A class only named by code (its uses trap) stays unlinked: lookups by name miss it.
  flags |= Linker::isPlaceholder(cls) ? cls::kRom : cls::kRomClassState;
  // Only the no-argument constructor counts here. One that is neither public nor private sets
  // neither flag, and so does a class without one.
  if (const MethodInfo* ctor = findMethod(cls, isNoArgConstructor)) {
    if (ctor->access & method::kPublic) flags |= cls::kCtorAnyPackage;
    if (ctor->access & method::kPrivate) flags |= cls::kCtorNotFromOtherClass;
  }
  return flags;
}

// ---------------------------------------------------------------- vtables

void RomObjectWriter::writeVTable(const ClassDescriptor* cls) {
  const VTable* v = cls->vtable;
  if (v == nullptr) return;
  const int16_t* map = referenceMapStart(v);
  // The map runs downward in halfwords and ends at the entry that holds its own negative byte
  // offset, so k = 3 is the end when map[-3] is -6. The loop has no other bound, so the map must
  // have that end entry.
  int k = 0;
  while (map[-k] != -2 * k) k++;
  // The prefix holds the fixed words and k + 1 map halfwords, the end entry included. With k = 2
  // the map takes 6 bytes, rounded up to 8 so that the vtable itself stays word aligned.
  uint32_t prefix = alignUp4(4 * vt::kPrefixWords + 2 * (k + 1));
  uint32_t bytes = prefix + vt::kFirstSlot + 4u * cls->vtableLength;
  // The interface tables share the vtable's block. This sum must match the walk at the end of the
  // method, or the tables would run past the reservation.
  for (const InterfaceTable* t = v->interfaces; t != nullptr; t = t->next) {
    bytes += vt::itFirstMethod + 4u * t->iface->vtableLength;
  }
  uint32_t at = image_.reserve(bytes) + prefix;  // the vtable's own address
  image_.place(v, at);

  // Copies the map with its end entry, each halfword two bytes below the one before, as on the
  // host.
  for (int i = 0; i <= k; i++) image_.half(at + vt::kReferenceMap - 2 * i, static_cast<uint16_t>(map[-i]));
  bool isArray = (cls->flags & cls::kArray) != 0;
  for (int depth = 1; depth <= vt::kMaxAncestorDepth; depth++) {
    // ROM array classes keep no ancestors: type checks of arrays take their own path.
    image_.ref(at + vt::ancestorWord(depth), isArray ? nullptr : vtableAncestor(v, depth));
  }
  image_.word(at + vt::kSizeWord, vtableSizeWord(v));
  image_.ref(at + vt::kClass, cls);
  image_.ref(at + vt::kInterfaces, v->interfaces);
  for (int i = 0; i < cls->vtableLength; i++) image_.code(at + vt::kFirstSlot + 4 * i, v->slots[i]);

  // The first interface table starts right after the last slot: with 5 slots, 20 bytes past
  // kFirstSlot.
  uint32_t table = at + vt::kFirstSlot + 4u * cls->vtableLength;
  for (const InterfaceTable* t = v->interfaces; t != nullptr; t = t->next) {
    // Placing the host table here gives the vtable's kInterfaces word and the previous table's
    // itNext word their target. The chain keeps its host order.
    image_.place(t, table);
    image_.ref(table + vt::itIface, t->iface);
    image_.ref(table + vt::itNext, t->next);
    for (int j = 0; j < t->iface->vtableLength; j++) image_.code(table + vt::itFirstMethod + 4 * j, t->methods[j]);
    table += vt::itFirstMethod + 4u * t->iface->vtableLength;
  }
}

// ---------------------------------------------------------------- objects

void RomObjectWriter::writeString(const StringObject* s) {
  // Strings are shared between classes and constants, so the placed check keeps one copy of each.
  // The String must be known to strings_, whose writeObject looks it up with at().
  if (!image_.isPlaced(s)) strings_.writeObject(image_, s, stringVTable_);
}

// Takes elements that already have image addresses, so they are written with code and not ref. No
// host object is placed for the array; the caller has to keep the returned address.
uint32_t RomObjectWriter::writeArray(const VTable* arrayVTable, const std::vector<uint32_t>& elements) {
  uint32_t at = image_.reserve(array::kHeaderSize + 4 * static_cast<uint32_t>(elements.size()));
  image_.header(at, arrayVTable, RomImage::Lock::Shared);
  image_.word(at + array::kLength, static_cast<uint32_t>(elements.size()));
  for (size_t i = 0; i < elements.size(); i++) image_.code(at + array::kData + 4 * static_cast<uint32_t>(i), elements[i]);
  return at;
}

uint32_t RomObjectWriter::writeArray(const void* host, const VTable* arrayVTable,
                                     const std::vector<const void*>& elements) {
  uint32_t at = image_.reserve(array::kHeaderSize + 4 * static_cast<uint32_t>(elements.size()));
  // A null host means the array exists only in the image, so nothing can refer to it by host
  // pointer.
  if (host != nullptr) image_.place(host, at);
  image_.header(at, arrayVTable, RomImage::Lock::Shared);
  image_.word(at + array::kLength, static_cast<uint32_t>(elements.size()));
  for (size_t i = 0; i < elements.size(); i++) image_.ref(at + array::kData + 4 * static_cast<uint32_t>(i), elements[i]);
  return at;
}

void RomObjectWriter::writeClass(const ClassDescriptor* cls) {
  if (cls->name != nullptr) writeString(reinterpret_cast<const StringObject*>(cls->name));
  if (cls->interfaces != nullptr) {
    const ArrayObject* list = cls->interfaces;
    std::vector<const void*> elements(arrayData<ClassDescriptor*>(list), arrayData<ClassDescriptor*>(list) + list->length);
    writeArray(list, classArrayVTable_, elements);
  }
  MemberRecords records = memberRecordsOf(cls);
  // Every record is reserved at method::kSize, fields included, so field::kSize must not be larger
  // than that.
  uint32_t count = static_cast<uint32_t>(records.methods.size() + records.fields.size());
  uint32_t at = image_.reserve(cls::kRecords + method::kSize * count);
  image_.place(cls, at);
  image_.header(at, classVTable_, RomImage::Lock::Own);
  image_.word(at + cls::kFlags, romFlags(cls));
  image_.ref(at + cls::kName, cls->name);
  image_.ref(at + cls::kSuperclass, cls->superclass);
  image_.ref(at + cls::kInterfaces, cls->interfaces);
  image_.word(at + cls::kInstanceSize, static_cast<uint32_t>(romInstanceSize(cls)));
  image_.half(at + cls::kDepth, static_cast<uint16_t>(cls->depth));
  image_.half(at + cls::kVTableLength, cls->vtableLength);
  image_.ref(at + cls::kVTable, cls->vtable);
  const MethodInfo* ctor = findMethod(cls, isNoArgConstructor);
  const MethodInfo* init = findMethod(cls, isClassInitializer);
  // A class without the method gets 0 in its word.
  image_.code(at + cls::kConstructor, ctor == nullptr ? 0 : ctor->code);
  image_.code(at + cls::kStaticInit, init == nullptr ? 0 : init->code);
  // The cast keeps the id in the low halfword: an id of -1 gives 0x0000ffff, not 0xffffffff.
  image_.word(at + cls::kClassId, static_cast<uint16_t>(cls->classId));  // feature halfword 0
  image_.word(at + cls::kInitState, 0);
  image_.half(at + cls::kMethodCount, static_cast<uint16_t>(records.methods.size()));
  image_.half(at + cls::kFieldCount, static_cast<uint16_t>(records.fields.size()));

  // Field records follow the method records without a gap, and r runs on from one loop to the
  // next. With 2 methods the first field record lies at kRecords + 2 * method::kSize.
  uint32_t r = at + cls::kRecords;
  for (const MethodRecord& m : records.methods) {
    image_.word(r + method::kFlags, m.flags);
    image_.half(r + method::kName, m.nameId);
    image_.half(r + method::kDescriptor, m.descriptor);
    image_.code(r + method::kCode, m.code);
    image_.word(r + method::kInfo, m.info);
    r += method::kSize;
  }
  // info is used only inside the loop, so it may be null when there are no field records.
  const ClassInfo* info = ClassInfo::of(cls);
  for (size_t i = 0; i < records.fields.size(); i++) {
    const FieldRecord& f = records.fields[i];
    const KniFieldID& source = info->fields[i];  // one record per field, in order
    image_.word(r + field::kFlags, f.flags);
    image_.half(r + field::kName, f.nameId);
    image_.half(r + field::kType, static_cast<uint16_t>(f.type));
    // The value word has three forms. An inline constant of reference type refers to its object, a
    // static that is not inlined refers to its place in the static area, and the rest, such as
    // primitive constants and instance fields, take the record's plain value.
    bool constant = (f.flags & field::kInlineConstant) != 0;
    if (constant && !type::isPrimitive(f.type)) {
      image_.ref(r + field::kValue, reinterpret_cast<const void*>(static_cast<uintptr_t>(source.value)));
    } else if (!constant && source.isStatic()) {
      image_.staticRef(r + field::kValue, reinterpret_cast<const void*>(static_cast<uintptr_t>(source.offset)));
    } else {
      image_.word(r + field::kValue, f.value);
    }
    image_.word(r + field::kHigh, f.high);
    r += field::kSize;
  }
}

}  // namespace vylo

