// Object model: the one layout of objects, arrays, classes, vtables, interface
// tables, method and field records, the lock table and the ROM root table.
//
// Invariants every part of the VM relies on:
//  - All words are 32-bit little-endian and every address is 32 bits: compiled
//    code, the collectors, the ROM builder and the kernel read these offsets
//    directly. Nothing here may depend on the host's pointer size, so each
//    struct below is checked field by field against the named offsets, and the
//    named offsets are what code generators use.
//  - Every object starts with an ObjectHeader; instance fields start at byte 12.
//  - Objects of the ROM image carry flags 3, a non-zero identity hash and a
//    lock word that never has to be written (an odd lock-table index), so the
//    image stays read-only.
//  - In front of a vtable V lie, downward: the size word (V-4), the ancestors
//    at depths 1-4 (V-8..V-20) and the reference map (halfwords from V-22,
//    ended by -2*k). java.lang.Object is never an ancestor word.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vylo {

static_assert(sizeof(void*) == 4, "Vylo targets 32-bit ARM only");

struct VTable;
struct ClassDescriptor;
struct InterfaceTable;

using CodeAddress = uint32_t;  // address of compiled code or a native function

// ---------------------------------------------------------------- objects

struct ObjectHeader {
  VTable* vtable;
  uint32_t hashAndFlags;  // bits 8-31 identity hash (signed 24 bits), bits 0-7 flags
  uint32_t lock;          // 0, owning VMThread, Monitor, or 2*i+1 for lock-table entry i
};

namespace obj {
constexpr int kVTable = 0;
constexpr int kHashAndFlags = 4;
constexpr int kLock = 8;
constexpr int kFirstField = 12;

constexpr uint32_t kMark = 0x01;       // mark-sweep mark; in a compaction: word holds the header
constexpr uint32_t kStays = 0x02;      // in a compaction: object stays where it is
constexpr uint32_t kPermanent = 0x03;  // both: ROM objects and heap-chunk records
constexpr uint32_t kInImage = 0x04;    // laid into a saved code image (with kPermanent)
constexpr uint32_t kPinned = 0x10;     // never moves
constexpr uint32_t kAddressMayBeKept = 0xf2;  // any of these: ROM object or pinned
constexpr uint32_t kFlagBits = 0xff;
constexpr int kHashShift = 8;
}  // namespace obj

static_assert(offsetof(ObjectHeader, vtable) == obj::kVTable);
static_assert(offsetof(ObjectHeader, hashAndFlags) == obj::kHashAndFlags);
static_assert(offsetof(ObjectHeader, lock) == obj::kLock);
static_assert(sizeof(ObjectHeader) == obj::kFirstField);

inline bool isRomObject(const ObjectHeader* o) {
  return (o->hashAndFlags & obj::kPermanent) == obj::kPermanent;
}
inline bool isPermanent(const ObjectHeader* o) {
  return (o->hashAndFlags & obj::kAddressMayBeKept) != 0;
}
// The identity hash, sign-extended from its 24 bits; 0 until assigned.
inline int32_t identityHashOf(const ObjectHeader* o) {
  return static_cast<int32_t>(o->hashAndFlags) >> obj::kHashShift;
}
inline uint32_t withIdentityHash(uint32_t hashAndFlags, int32_t hash) {
  return (static_cast<uint32_t>(hash) << obj::kHashShift) | (hashAndFlags & obj::kFlagBits);
}

// Lock words naming a lock-table entry are odd; real owners are word aligned.
inline bool isLockTableIndex(uint32_t lockWord) { return (lockWord & 1) != 0; }
inline uint32_t lockTableWord(uint32_t entry) { return 2 * entry + 1; }
inline uint32_t lockTableEntry(uint32_t lockWord) { return lockWord >> 1; }

// ---------------------------------------------------------------- arrays

struct ArrayObject {
  ObjectHeader header;
  int32_t length;
  // elements follow at byte 16, each 1 << shift bytes wide
};

namespace array {
constexpr int kLength = 12;
constexpr int kData = 16;
constexpr int kHeaderSize = 16;
// Lengths stay below this so that 16 + (length << shift) never overflows.
constexpr int32_t maxLength(int shift) { return 0x7fff0000 >> shift; }
}  // namespace array

static_assert(offsetof(ArrayObject, length) == array::kLength);
static_assert(sizeof(ArrayObject) == array::kData);

template <typename T>
inline T* arrayData(ArrayObject* a) {
  return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(a) + array::kData);
}
template <typename T>
inline const T* arrayData(const ArrayObject* a) {
  return reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(a) + array::kData);
}

// ---------------------------------------------------------------- vtables

struct VTable {
  ClassDescriptor* klass;
  InterfaceTable* interfaces;  // first interface table, null when none
  CodeAddress slots[1];        // virtual methods in slot order (really as many as the class has)
};

struct InterfaceTable {
  ClassDescriptor* iface;
  InterfaceTable* next;
  CodeAddress methods[1];  // in the interface's method order
};

namespace vt {
constexpr int kClass = 0;
constexpr int kInterfaces = 4;
constexpr int kFirstSlot = 8;
constexpr int kSlotHashCode = 0;
constexpr int kSlotEquals = 1;
constexpr int kSlotToString = 2;

// Words in front of the vtable, as byte offsets from its address.
constexpr int kSizeWord = -4;
constexpr int ancestorWord(int depth) { return -4 - 4 * depth; }  // depths 1..4
constexpr int kMaxAncestorDepth = 4;
constexpr int kReferenceMap = -22;  // first halfword; entries continue downward
constexpr int kPrefixWords = 5;     // size word + four ancestor words
// A map entry is a reference field's offset in words (fields of references
// are word-aligned), so a halfword reaches 128 KB into an object; the
// terminator, -2 times the entry count, is the only entry not above 0.
constexpr int kMapEntryShift = 2;
constexpr int32_t kMaxMappedOffset = 0x7fff << kMapEntryShift;
constexpr int kMaxMapEntries = 0x7fff / 2;
constexpr int16_t mapEntry(int32_t offset) { return static_cast<int16_t>(offset >> kMapEntryShift); }
constexpr int32_t mappedOffset(int16_t entry) { return static_cast<int32_t>(entry) << kMapEntryShift; }

// The size word of an array class: 0x80000000 | 0x100 for reference elements | shift.
constexpr uint32_t kArrayClass = 0x80000000u;
constexpr uint32_t kReferenceElements = 0x100;
constexpr uint32_t kShiftMask = 3;
constexpr uint32_t arraySizeWord(bool references, int shift) {
  return kArrayClass | (references ? kReferenceElements : 0) | static_cast<uint32_t>(shift);
}

constexpr int itIface = 0;
constexpr int itNext = 4;
constexpr int itFirstMethod = 8;
}  // namespace vt

static_assert(offsetof(VTable, klass) == vt::kClass);
static_assert(offsetof(VTable, interfaces) == vt::kInterfaces);
static_assert(offsetof(VTable, slots) == vt::kFirstSlot);
static_assert(offsetof(InterfaceTable, iface) == vt::itIface);
static_assert(offsetof(InterfaceTable, next) == vt::itNext);
static_assert(offsetof(InterfaceTable, methods) == vt::itFirstMethod);
static_assert(vt::ancestorWord(4) == -20 && vt::kReferenceMap == -22);

inline const uint8_t* bytesOf(const VTable* v) { return reinterpret_cast<const uint8_t*>(v); }

inline uint32_t vtableSizeWord(const VTable* v) {
  return *reinterpret_cast<const uint32_t*>(bytesOf(v) + vt::kSizeWord);
}
inline ClassDescriptor* vtableAncestor(const VTable* v, int depth) {
  return *reinterpret_cast<ClassDescriptor* const*>(bytesOf(v) + vt::ancestorWord(depth));
}
inline const int16_t* referenceMapStart(const VTable* v) {
  return reinterpret_cast<const int16_t*>(bytesOf(v) + vt::kReferenceMap);
}
inline bool isArrayVTable(const VTable* v) { return (vtableSizeWord(v) & vt::kArrayClass) != 0; }

// Byte size of an object before heap rounding: the instance size, or for an
// array 16 + (length << shift).
inline uint32_t objectSize(const ObjectHeader* o) {
  uint32_t word = vtableSizeWord(o->vtable);
  if ((word & vt::kArrayClass) == 0) return word;
  const auto* a = reinterpret_cast<const ArrayObject*>(o);
  return array::kHeaderSize + (static_cast<uint32_t>(a->length) << (word & vt::kShiftMask));
}

// Calls visit(slot) for every reference slot of an object: every element of a
// reference array, else each offset of the reference map (read downward until
// the terminator, which is -2 times the number of entries).
template <typename Visit>
inline void forEachReferenceSlot(ObjectHeader* o, Visit visit) {
  uint8_t* base = reinterpret_cast<uint8_t*>(o);
  uint32_t word = vtableSizeWord(o->vtable);
  if (word & vt::kArrayClass) {
    if ((word & vt::kReferenceElements) == 0) return;
    auto* a = reinterpret_cast<ArrayObject*>(o);
    ObjectHeader** elements = arrayData<ObjectHeader*>(a);
    for (int32_t i = 0; i < a->length; i++) visit(&elements[i]);
    return;
  }
  const int16_t* entry = referenceMapStart(o->vtable);
  for (int k = 0;; k++, entry--) {
    if (*entry == -2 * k) return;
    visit(reinterpret_cast<ObjectHeader**>(base + vt::mappedOffset(*entry)));
  }
}

// ---------------------------------------------------------------- allocation region

// The words compiled code reads to take a small object from the heap's
// current allocation region: [top, limit) is cleared memory (both zero when
// none is open), then the heap's low address and its allocation bitmap,
// where each new object sets the bit of its first 32-byte granule.
namespace region {
constexpr int kTop = 0;
constexpr int kLimit = 4;
constexpr int kHeapLow = 8;
constexpr int kBitmap = 12;
constexpr uint32_t kObjectMax = 256;  // larger objects never come from a region
}  // namespace region

// ---------------------------------------------------------------- classes

namespace cls {
// Class flags (the word at byte 12).
constexpr uint32_t kAccessMask = 0x0000ffff;
constexpr uint32_t kPublic = 0x0001;
constexpr uint32_t kFinal = 0x0010;
constexpr uint32_t kSuper = 0x0020;
constexpr uint32_t kInterface = 0x0200;
constexpr uint32_t kAbstract = 0x0400;
constexpr uint32_t kCtorAnyPackage = 0x00004000;
constexpr uint32_t kCtorNotFromOtherClass = 0x00008000;
constexpr uint32_t kVerified = 0x00010000;
constexpr uint32_t kBeingPrepared = 0x00020000;
constexpr uint32_t kPrepared = 0x00040000;
constexpr uint32_t kLinked = 0x00080000;  // has compiled code
constexpr uint32_t kInitBegun = 0x00100000;
constexpr uint32_t kInitialized = 0x00200000;
constexpr uint32_t kNonPrivateCtor = 0x00400000;
constexpr uint32_t kDefinedFromClassFile = 0x00800000;
constexpr uint32_t kPrimitive = 0x01000000;  // hidden from name lookup
constexpr uint32_t kArray = 0x02000000;
constexpr uint32_t kThrowable = 0x08000000;
constexpr uint32_t kCleanup = 0x10000000;
constexpr uint32_t kRom = 0x20000000;
constexpr uint32_t kMethodTablesBuilt = 0x40000000;
constexpr uint32_t kServedApi = 0x80000000;  // keeps its name and public members
constexpr uint32_t kArrayAccess = 0x19;      // access flags of every array class
// Every ROM class carries these.
constexpr uint32_t kRomClassState =
    kVerified | kPrepared | kLinked | kInitialized | kRom | kMethodTablesBuilt;

// Descriptor offsets.
constexpr int kFlags = 12;
constexpr int kName = 16;
constexpr int kSuperclass = 20;
constexpr int kInterfaces = 24;
constexpr int kInstanceSize = 28;
constexpr int kDepth = 32;
constexpr int kVTableLength = 34;
constexpr int kVTable = 36;
constexpr int kConstructor = 40;
constexpr int kStaticInit = 44;
constexpr int kClassId = 48;
constexpr int kFeature = 50;
constexpr int kInitState = 52;
constexpr int kMethodCount = 56;
constexpr int kFieldCount = 58;
constexpr int kRecords = 60;

// Instance sizes of the non-ordinary kinds of class.
constexpr int32_t kInterfaceSize = 12;
constexpr int32_t kArrayClassSize = 16;

// Loaded classes keep a state word in the instance-size field until prepared.
constexpr int32_t kStateRegistered = -3;
constexpr int32_t kStateFailed = -1;
constexpr int32_t kStateFailedNoMemory = -2;
}  // namespace cls

struct MethodRecord;
struct FieldRecord;

struct ClassDescriptor {
  ObjectHeader header;  // an object of java.lang.Class
  uint32_t flags;
  ObjectHeader* name;               // java.lang.String, dotted; null when not kept
  ClassDescriptor* superclass;      // element class for an array class
  ArrayObject* interfaces;          // directly implemented interfaces, null when none
  int32_t instanceSize;             // or a negative state word while loading
  int16_t depth;
  uint16_t vtableLength;            // for an interface: number of its methods
  VTable* vtable;                   // null for abstract classes and interfaces of the ROM
  CodeAddress constructor;          // no-argument constructor, 0 when none
  CodeAddress staticInit;           // 0 when none
  int16_t classId;
  int16_t feature;                  // 0 in every class; non-zero ROM classes are not found by name
  uint8_t* initState;               // null for ROM classes
  uint16_t methodCount;
  uint16_t fieldCount;
  // method records, then field records, follow at byte 60

  const MethodRecord* methods() const;
  const FieldRecord* fields() const;
};

static_assert(offsetof(ClassDescriptor, flags) == cls::kFlags);
static_assert(offsetof(ClassDescriptor, name) == cls::kName);
static_assert(offsetof(ClassDescriptor, superclass) == cls::kSuperclass);
static_assert(offsetof(ClassDescriptor, interfaces) == cls::kInterfaces);
static_assert(offsetof(ClassDescriptor, instanceSize) == cls::kInstanceSize);
static_assert(offsetof(ClassDescriptor, depth) == cls::kDepth);
static_assert(offsetof(ClassDescriptor, vtableLength) == cls::kVTableLength);
static_assert(offsetof(ClassDescriptor, vtable) == cls::kVTable);
static_assert(offsetof(ClassDescriptor, constructor) == cls::kConstructor);
static_assert(offsetof(ClassDescriptor, staticInit) == cls::kStaticInit);
static_assert(offsetof(ClassDescriptor, classId) == cls::kClassId);
static_assert(offsetof(ClassDescriptor, feature) == cls::kFeature);
static_assert(offsetof(ClassDescriptor, initState) == cls::kInitState);
static_assert(offsetof(ClassDescriptor, methodCount) == cls::kMethodCount);
static_assert(offsetof(ClassDescriptor, fieldCount) == cls::kFieldCount);
static_assert(sizeof(ClassDescriptor) == cls::kRecords);

// ---------------------------------------------------------------- member records

struct MethodRecord {
  uint32_t flags;
  uint16_t nameId;      // method-name symbol id
  uint16_t descriptor;  // descriptor code (0xf00d for ()V)
  CodeAddress code;     // native function for a native method; 0 when abstract
  uint32_t info;        // low: vtable slot or interface position; high: code length
};

namespace method {
constexpr uint32_t kAccessMask = 0x0000ffff;
constexpr uint32_t kPublic = 0x0001;
constexpr uint32_t kPrivate = 0x0002;
constexpr uint32_t kProtected = 0x0004;
constexpr uint32_t kStatic = 0x0008;
constexpr uint32_t kFinal = 0x0010;
constexpr uint32_t kSynchronized = 0x0020;
constexpr uint32_t kNative = 0x0100;
constexpr uint32_t kAbstract = 0x0400;
constexpr uint32_t kConstructor = 0x04000000;
constexpr uint32_t kNativeCall = 0x20000000;  // every native method (and a few abstract ones)
constexpr uint32_t kVisibleOutsidePackage = 0x80000000;
constexpr uint16_t kNoSlot = 0xffff;  // static, private and constructor methods
constexpr uint16_t kVoidNoArgs = 0xf00d;  // descriptor code of ()V

constexpr int kFlags = 0;
constexpr int kName = 4;
constexpr int kDescriptor = 6;
constexpr int kCode = 8;
constexpr int kInfo = 12;
constexpr int kSize = 16;

constexpr uint32_t info(uint16_t slot, uint16_t codeLength) {
  return static_cast<uint32_t>(codeLength) << 16 | slot;
}
constexpr uint16_t slotOf(uint32_t info) { return info & 0xffff; }
constexpr uint16_t codeLengthOf(uint32_t info) { return info >> 16; }
}  // namespace method

static_assert(offsetof(MethodRecord, flags) == method::kFlags);
static_assert(offsetof(MethodRecord, nameId) == method::kName);
static_assert(offsetof(MethodRecord, descriptor) == method::kDescriptor);
static_assert(offsetof(MethodRecord, code) == method::kCode);
static_assert(offsetof(MethodRecord, info) == method::kInfo);
static_assert(sizeof(MethodRecord) == method::kSize);

struct FieldRecord {
  uint32_t flags;
  uint16_t nameId;  // field-name symbol id; 0 when the name is not kept
  int16_t type;     // class id of the declared type (4-11 primitives)
  uint32_t value;   // instance offset, static-area address, or the constant itself
  uint32_t high;    // second word of a long or double constant, else 0
};

namespace field {
constexpr uint32_t kAccessMask = 0x0000ffff;
constexpr uint32_t kStatic = 0x0008;
constexpr uint32_t kInlineConstant = 0x01000000;
constexpr uint32_t kVisibleOutsidePackage = 0x80000000;

constexpr int kFlags = 0;
constexpr int kName = 4;
constexpr int kType = 6;
constexpr int kValue = 8;
constexpr int kHigh = 12;
constexpr int kSize = 16;
}  // namespace field

static_assert(offsetof(FieldRecord, flags) == field::kFlags);
static_assert(offsetof(FieldRecord, nameId) == field::kName);
static_assert(offsetof(FieldRecord, type) == field::kType);
static_assert(offsetof(FieldRecord, value) == field::kValue);
static_assert(offsetof(FieldRecord, high) == field::kHigh);
static_assert(sizeof(FieldRecord) == field::kSize);

inline const MethodRecord* ClassDescriptor::methods() const {
  return reinterpret_cast<const MethodRecord*>(reinterpret_cast<const uint8_t*>(this) + cls::kRecords);
}
inline const FieldRecord* ClassDescriptor::fields() const {
  return reinterpret_cast<const FieldRecord*>(methods() + methodCount);
}

// ---------------------------------------------------------------- type codes

// Class ids of the primitive types are their newarray codes.
namespace type {
constexpr int16_t kBoolean = 4;
constexpr int16_t kChar = 5;
constexpr int16_t kFloat = 6;
constexpr int16_t kDouble = 7;
constexpr int16_t kByte = 8;
constexpr int16_t kShort = 9;
constexpr int16_t kInt = 10;
constexpr int16_t kLong = 11;
constexpr int16_t kFirstRomClass = 16;
constexpr bool isPrimitive(int id) { return id >= kBoolean && id <= kLong; }
constexpr bool isWide(int id) { return id == kDouble || id == kLong; }
}  // namespace type

// ---------------------------------------------------------------- strings

// java.lang.String. A ROM constant has value 0 and keeps the absolute address
// of its UTF-16 characters (in the ROM character pool) in offset.
struct StringObject {
  ObjectHeader header;
  ArrayObject* value;  // char[]
  int32_t offset;
  int32_t count;
  StringObject* next;  // intern chain
  uint8_t interned;
  uint8_t inRom;
};

namespace str {
constexpr int kValue = 12;
constexpr int kOffset = 16;
constexpr int kCount = 20;
constexpr int kNext = 24;
constexpr int kInterned = 28;
constexpr int kInRom = 29;
constexpr int kInstanceSize = 30;  // exact, not rounded
}  // namespace str

static_assert(offsetof(StringObject, value) == str::kValue);
static_assert(offsetof(StringObject, offset) == str::kOffset);
static_assert(offsetof(StringObject, count) == str::kCount);
static_assert(offsetof(StringObject, next) == str::kNext);
static_assert(offsetof(StringObject, interned) == str::kInterned);
static_assert(offsetof(StringObject, inRom) == str::kInRom);

// The UTF-16 characters of a string, wherever they live: always at value +
// offset, offset counting bytes from the array object (16 + 2 * first index),
// or the absolute address of a ROM string's characters when value is null.
inline const uint16_t* stringChars(const StringObject* s) {
  const uint8_t* base = reinterpret_cast<const uint8_t*>(s->value);
  return reinterpret_cast<const uint16_t*>(base + static_cast<uintptr_t>(static_cast<uint32_t>(s->offset)));
}

// ---------------------------------------------------------------- lock table

// One entry per ROM object whose lock word cannot be written; it holds what
// the lock word would hold (0, a VMThread or a Monitor). Entry 0 is shared by
// every ROM object that is neither a class descriptor nor a string constant.
using LockTableEntry = uint32_t;
static_assert(sizeof(LockTableEntry) == 4);
constexpr uint32_t kSharedRomLockWord = 1;  // lock-table entry 0

// ---------------------------------------------------------------- ROM image

// 31 words at byte 16 of the ROM image, then one more; copied into the static
// area at start. Slots the kernel does not read are carried as they are.
namespace root {
enum Slot : int {
  kStaticAreaStart = 0,
  kStaticAreaEnd = 1,
  kRomBase = 2,
  kHeapLow = 3,             // set at run time
  kHeapEnd = 4,             // set at run time
  kRomStringTable = 8,
  kRomClassTable = 9,
  kImageDisplacement = 11,  // identifies the build in saved code images
  kThreadStackSize = 15,
  kCompilerOptions = 17,
  kReferenceStaticsStart = 18,
  kReferenceStaticsEnd = 19,
  kLockTableSize = 23,
  kNativeHeadroom = 24,
  kRomPropertyTable = 26,
  kThreadTableSize = 27,
  kTimeSliceMicros = 28,
  kSlotCount = 31,
};
constexpr int kOffsetInImage = 16;
constexpr uint32_t kEndWord = 0x7fffffff;  // the word after the table

// Values the build lays down for the slots that carry constants.
constexpr uint32_t kRomThreadStackSize = 22000;
constexpr uint32_t kRomCompilerOptions = 0x02040f00;
constexpr uint32_t kRomNativeHeadroom = 12500;
constexpr uint32_t kRomThreadTableSize = 64;
constexpr uint32_t kRomTimeSliceMicros = 10000;
constexpr uint32_t kRomSlot6 = 41;
constexpr uint32_t kRomSlot7 = 0x0e44ce58;
constexpr uint32_t kRomSlot10 = 0x00060400;
constexpr uint32_t kRomSlot16 = 22000;
constexpr uint32_t kRomSlot25 = 1025;
constexpr uint32_t kRomImageDisplacement = 0xffc64d70;  // slot 11, as saved images expect it

// Slots 28-31 read as a free block form the heap free list's end marker:
// next link in slot 30 (0), size in the word after the table (0x7fffffff).
constexpr int kFreeListEndFirstSlot = 28;
}  // namespace root

struct RootTable {
  uint32_t slots[root::kSlotCount];
  uint32_t after;  // 0x7fffffff
};
static_assert(sizeof(RootTable) == 32 * 4);

// Start-of-image constants.
namespace rom {
constexpr int kStringBuckets = 1024;
constexpr int kPropertyBuckets = 16;
constexpr int kSymbolBuckets = 4096;
}  // namespace rom

}  // namespace vylo
