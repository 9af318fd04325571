/*
 * Turns a parsed class into one with laid-out objects, numbered methods and, where it gets them,
 * method tables. Preparing comes first: it starts from the superclass's size and slot count,
 * places the fields, then numbers the methods. Building the tables later reads those offsets and
 * slot numbers, finds the method that runs in each vtable and interface slot, and writes the
 * result as one block. The slot answers and reference map of a loaded class are kept in its
 * ClassInfo, so subclasses extend them instead of walking the chain again. Errors raised in the
 * helpers leave the two entry points as a LinkStatus.
 */
#include "compiler/classfile/class_linker.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "classes/class_members.h"
#include "classes/class_space.h"
#include "classes/descriptors.h"
#include "classes/linker.h"
#include "classes/method_lookup.h"

namespace vylo {
namespace ClassLinker {

namespace {

std::string_view nameOf(const ClassDescriptor* c) { return Linker::nameOf(c); }

// The alignment must be a power of two, since its negation serves as the mask: alignUp(9, 4) is 12
// & -4 = 12, and alignUp(8, 4) is 11 & -4 = 8.
int32_t alignUp(int32_t value, int32_t alignment) { return (value + alignment - 1) & -alignment; }

ClassDescriptor* const* interfacesOf(const ClassDescriptor* c, int* count) {
  *count = c->interfaces == nullptr ? 0 : c->interfaces->length;
  return c->interfaces == nullptr ? nullptr : arrayData<ClassDescriptor*>(c->interfaces);
}

// Besides checking, this sets the depth, instance size and slot count that the later steps start
// from. They are derived from the superclass, which therefore has to be prepared already.
void checkSupertypes(ClassDescriptor* cls, ClassInfo& info) {
  ClassDescriptor* super = cls->superclass;
  if (cls->flags & cls::kInterface) {
    // The superclass of an interface must be java.lang.Object. Interfaces have depth 0 as well, so
    // the depth alone would not tell the two apart.
    if (super == nullptr || super->depth != 0 || (super->flags & cls::kInterface)) formatError();
    cls->depth = 0;
    cls->instanceSize = 0;
    cls->vtableLength = 0;
  } else if (super == nullptr) {
    if (!ClassSpace::current().romMode || info.name != "java.lang.Object") formatError();
    cls->depth = 0;  // java.lang.Object, while the ROM is built
    cls->instanceSize = obj::kFirstField;
    cls->vtableLength = 0;
  } else {
    if (!((super->flags & cls::kPublic) || Descriptors::samePackage(cls, super)) ||
        (super->flags & (cls::kFinal | cls::kInterface))) {
      raise(linkerr::incompatibleClassChange(nameOf(super)));
    }
    cls->instanceSize = super->instanceSize;
    cls->vtableLength = super->vtableLength;
    cls->depth = static_cast<int16_t>(super->depth + 1);
  }
  // Both flags pass down the superclass chain, so testing a class's own flags answers for its
  // ancestors too. The two name tests below set them where they begin, and kCleanup also arrives
  // through interfaces.
  if (super != nullptr) cls->flags |= super->flags & (cls::kThrowable | cls::kCleanup);
  if (info.name == "java.lang.Throwable") cls->flags |= cls::kThrowable;
  if (info.name == "com.vylo.vm.Cleanup") cls->flags |= cls::kCleanup;
  int count;
  ClassDescriptor* const* list = interfacesOf(cls, &count);
  for (int i = count - 1; i >= 0; i--) {
    ClassDescriptor* iface = list[i];
    if (!((iface->flags & cls::kPublic) || Descriptors::samePackage(cls, iface)) ||
        !(iface->flags & cls::kInterface)) {
      raise(linkerr::incompatibleClassChange(nameOf(iface)));
    }
    cls->flags |= iface->flags & cls::kCleanup;
  }
}

// A reference field the map cannot reach fails its class, and that class alone.
[[noreturn]] void referenceTooFar(int32_t offset) {
  raise(linkerr::classTooLarge("a reference field at byte " + std::to_string(offset) + ", beyond the " +
                               std::to_string(vt::kMaxMappedOffset) + " an object's map reaches,"));
  __builtin_unreachable();
}

// The first pass gives instance fields their place in the object and statics an offset within
// their area; the second turns static offsets into addresses. After a superclass of size 9, a byte
// field goes to 9 and an int after it to alignUp(10, 4) = 12, for a size of 16. The size stays
// unrounded so that a subclass's small fields can use the tail.
void layOutFields(ClassDescriptor* cls, ClassInfo& info) {
  int32_t size = cls->instanceSize;
  int32_t staticData = 0;
  int staticRefs = 0;
  for (KniFieldID& f : info.fields) {
    if (f.access & fieldflag::kInlinedConstant) continue;
    int32_t bytes = Descriptors::typeSize(f.type);
    bool reference = !type::isPrimitive(f.type);
    if (!f.isStatic()) {
      f.offset = alignUp(size, bytes);
      size = f.offset + bytes;
      if (reference && f.offset > vt::kMaxMappedOffset) referenceTooFar(f.offset);
    } else if (reference) {
      f.offset = 4 * staticRefs++;
    } else {
      f.offset = alignUp(staticData, bytes);
      staticData = f.offset + bytes;
    }
  }
  // Only the topmost class with the flag adds the link; in its subclasses the link is already part
  // of the inherited size. A size of 9 puts the link at 12 and makes the size 16.
  bool firstCleanupClass = (cls->flags & (cls::kCleanup | cls::kInterface)) == cls::kCleanup &&
                           !(cls->superclass->flags & cls::kCleanup);
  if (firstCleanupClass) size = alignUp(size, 4) + 4;  // the hidden link of the heap's cleanup list
  cls->instanceSize = size;  // kept unrounded
  ClassMemory& memory = ClassSpace::current().memory;
  uint8_t* data = nullptr;
  ObjectHeader** refs = nullptr;
  if (staticData > 0 && (data = memory.allocateStaticData(cls, alignUp(staticData, 4))) == nullptr) {
    raise(linkerr::outOfMemory());
  }
  if (staticRefs > 0 && (refs = memory.allocateStaticRefs(cls, staticRefs)) == nullptr) {
    raise(linkerr::outOfMemory());
  }
  // From here on a static's offset is the absolute address of its storage in 32 bits, so it must
  // not be used as a distance from an object. This has to wait until both areas are allocated.
  for (KniFieldID& f : info.fields) {
    if (!f.isStatic() || (f.access & fieldflag::kInlinedConstant)) continue;
    uint8_t* base = type::isPrimitive(f.type) ? data : reinterpret_cast<uint8_t*>(refs);
    f.offset = static_cast<int32_t>(reinterpret_cast<uintptr_t>(base + f.offset));
  }
  info.staticDataSize = alignUp(staticData, 4);
  info.staticRefCount = staticRefs;
}

// The slot a method takes over from a superclass's declaration, or -1.
int overriddenSlot(ClassDescriptor* cls, MethodInfo& m) {
  // A declaration that is static, not overridable or out of cls's reach is passed over and the
  // search goes on upward. The final check comes after these tests, so a final method that cls
  // cannot access is no conflict.
  for (ClassDescriptor* c = cls->superclass; c != nullptr; c = c->superclass) {
    auto* declared = const_cast<MethodInfo*>(MethodLookup::findDeclared(c, m.nameId, m.descriptor));
    if (declared == nullptr || declared->isStatic() || !MethodLookup::isOverridable(*declared) ||
        !Descriptors::canAccess(cls, declared->klass, declared->access)) {
      continue;
    }
    if (declared->is(method::kFinal)) raise(linkerr::incompatibleClassChange(nameOf(cls)));
    if ((declared->klass->flags & cls::kDefinedFromClassFile) && !declared->fromRecord) {
      declared->access |= methodflag::kOverridden;
    }
    return declared->slot;
  }
  return -1;
}

// Calls compiled against a method that a native may fill (one it overrides
// or implements) save the caller's registers first, as calls of the native
// itself do: its exceptions and collections read them.
void addInterface(std::vector<ClassDescriptor*>& out, ClassDescriptor* iface);

void markNativeFilled(ClassDescriptor* cls, const MethodInfo& native) {
  auto mark = [&](ClassDescriptor* c) {
    auto* m = const_cast<MethodInfo*>(MethodLookup::findDeclared(c, native.nameId, native.descriptor));
    if (m != nullptr && !m->isStatic() && (c->flags & cls::kDefinedFromClassFile) && !m->fromRecord) {
      m->access |= method::kNativeCall;
    }
  };
  // Interfaces are gathered from the whole superclass chain, because a native in cls may implement
  // a method of an interface that only a superclass names.
  std::vector<ClassDescriptor*> interfaces;
  for (ClassDescriptor* c = cls; c != nullptr; c = c->superclass) {
    if (c != cls) mark(c);
    int count;
    ClassDescriptor* const* list = interfacesOf(c, &count);
    for (int i = 0; i < count; i++) addInterface(interfaces, list[i]);
  }
  for (ClassDescriptor* iface : interfaces) mark(iface);
}

// New slots follow the inherited ones: with a superclass of 12 slots the first new method gets
// slot 12, and the final value of next becomes this class's slot count. Constructors get -1, as do
// private methods, which never enter the vtable.
void numberMethods(ClassDescriptor* cls, ClassInfo& info) {
  int next = cls->vtableLength;
  bool isInterface = cls->flags & cls::kInterface;
  for (MethodInfo& m : info.methods) {
    if (m.is(methodflag::kConstructor)) {
      m.slot = -1;
      if (!m.isPrivate()) cls->flags |= cls::kNonPrivateCtor;
    } else if (m.isStatic()) {
      m.slot = static_cast<int16_t>(m.slot - 1);
    } else if (isInterface) {
      // An interface starts from a slot count of 0, so its methods are numbered 0, 1, 2 in
      // declaration order. Methods of its superinterfaces are not counted here, since each
      // superinterface gets a table of its own.
      m.slot = static_cast<int16_t>(next++);
      m.access |= methodflag::kOverridden;
    } else {
      // Methods of an abstract class, like those of an interface, carry the overridden mark from
      // the start instead of waiting for a subclass to set it in overriddenSlot.
      if ((cls->flags & cls::kAbstract) || m.isAbstract()) m.access |= methodflag::kOverridden;
      int taken = m.isPrivate() ? -1 : overriddenSlot(cls, m);
      if (taken > 0) m.slot = static_cast<int16_t>(taken);
      else if (m.isPrivate() || m.is(method::kFinal) || (cls->flags & cls::kFinal)) m.slot = -1;
      else m.slot = static_cast<int16_t>(next++);
    }
  }
  for (const MethodInfo& m : info.methods) {
    // A leaf native needs no register save, so calls of what it fills need none either.
    if (m.is(method::kNative) && !m.isStatic() && !m.isPrivate() && !m.is(methodflag::kConstructor) &&
        !m.is(methodflag::kLeafNative)) {
      markNativeFilled(cls, m);
    }
  }
  // Raised before the slot count is stored, because the 16-bit casts in the loop above would
  // already have wrapped for such a class.
  if (next > INT16_MAX) formatError();  // slots are signed 16-bit everywhere
  cls->vtableLength = static_cast<uint16_t>(next);
}

}  // namespace

// The order of the steps matters. checkSupertypes supplies the inherited size, slot count and
// cleanup flag; layOutFields uses the size and the flag, numberMethods the slot count. A class
// without a ClassInfo fails with a format error.
LinkStatus prepare(ClassDescriptor* cls) {
  ClassInfo* info = ClassInfo::of(cls);
  return guard([&] {
    if (info == nullptr) formatError();
    cls->flags |= cls::kPrepared;
    LinkContextScope context(info->name);
    checkSupertypes(cls, *info);
    layOutFields(cls, *info);
    numberMethods(cls, *info);
  });
}

// ---------------------------------------------------------------- slot filling

namespace {

bool samePackageAs(const MethodInfo& m, const ClassDescriptor* c) { return Descriptors::samePackage(m.klass, c); }

// Gives cls itself when it is a ROM class, and null when the chain has none.
ClassDescriptor* nearestRomAncestor(ClassDescriptor* cls) {
  while (cls != nullptr && !(cls->flags & cls::kRom)) cls = cls->superclass;
  return cls;
}

// The method that a vtable slot of `start`'s class runs, given the slot's
// first declaration.
const MethodInfo* implementationOf(ClassDescriptor* start, const MethodInfo* candidate) {
  bool restart = true;
  while (restart) {
    restart = false;
    for (ClassDescriptor* c = start; c != nullptr && c != candidate->klass; c = c->superclass) {
      const MethodInfo* m = MethodLookup::findDeclared(c, candidate->nameId, candidate->descriptor);
      // A static of the same name never fills a slot: it would run with `this` as an argument.
      if (m == nullptr || m == candidate || m->isPrivate() || m->isStatic()) continue;
      if (!(candidate->access & (method::kPublic | method::kProtected)) && !samePackageAs(*candidate, c)) continue;
      candidate = m;
      restart = true;
      break;
    }
  }
  return candidate;
}

// Searches the superclass chain only, nearest class first. A static or non-public match does not
// end the search, but an abstract public one does, and orTrap then turns it into the trap even if
// a class further up has a body.
const MethodInfo* interfaceImplementation(ClassDescriptor* start, const MethodInfo& declared) {
  for (ClassDescriptor* c = start; c != nullptr; c = c->superclass) {
    const MethodInfo* m = MethodLookup::findDeclared(c, declared.nameId, declared.descriptor);
    if (m != nullptr && (m->access & method::kPublic) && !m->isStatic()) return m;
  }
  return nullptr;
}

const MethodInfo* orTrap(const MethodInfo* m) { return m == nullptr || m->isAbstract() ? nullptr : m; }

// Adds an interface ahead of its superinterfaces, at its first appearance only. The early return
// also keeps shared superinterfaces from being walked twice.
void addInterface(std::vector<ClassDescriptor*>& out, ClassDescriptor* iface) {
  if (std::find(out.begin(), out.end(), iface) != out.end()) return;
  out.push_back(iface);
  int count;
  ClassDescriptor* const* supers = interfacesOf(iface, &count);
  for (int i = 0; i < count; i++) addInterface(out, supers[i]);
}

}  // namespace

namespace {
// An array class runs the methods of java.lang.Object. Its own superclass field can't be followed
// for this, as it holds the element class.
ClassDescriptor* slotOwner(ClassDescriptor* cls) {
  return (cls->flags & cls::kArray) ? Linker::objectClass() : cls;
}

// The method that fills a slot whose first declaration is `first` (null:
// the trap).
const MethodInfo* fillerOf(ClassDescriptor* owner, const MethodInfo* first) {
  if (first == nullptr) return nullptr;
  ClassDescriptor* start = MethodLookup::isOverridable(*first) ? owner : nearestRomAncestor(owner);
  return orTrap(start == nullptr ? first : implementationOf(start, first));
}

// Whether a class keeps its slot answers: a loaded class outside the ROM
// builder (whose answers depend on the mode).
bool keepsSlots(const ClassDescriptor* c) {
  return !ClassSpace::inRomMode() && !(c->flags & (cls::kRom | cls::kInterface)) && ClassInfo::of(c) != nullptr;
}

struct SlotAnswers {
  std::vector<const MethodInfo*> first, filler;
};

// Slot by slot, for a class whose superclass's answers are `above`: a slot
// that none of the class's own methods declares or redeclares keeps the
// superclass's answer (the walks would pass over the class), so a deep chain
// costs the slots its classes touch, not its depth for every slot.
void answerSlots(ClassDescriptor* owner, const SlotAnswers* above, SlotAnswers* out) {
  int n = owner->vtableLength;
  out->first.assign(n, nullptr);
  out->filler.assign(n, nullptr);
  ClassInfo* info = keepsSlots(owner) ? ClassInfo::of(owner) : nullptr;
  if (info == nullptr || above == nullptr) {
    for (int i = 0; i < n; i++) {
      out->first[i] = MethodLookup::findBySlot(owner, i);
      out->filler[i] = fillerOf(owner, out->first[i]);
    }
    return;
  }
  std::vector<const MethodInfo*> own(n, nullptr);
  for (const MethodInfo& m : info->methods) {
    if (m.slot >= 0 && m.slot < n && own[m.slot] == nullptr) own[m.slot] = &m;
  }
  int inherited = static_cast<int>(above->first.size());
  for (int i = 0; i < n; i++) {
    const MethodInfo* first = own[i] != nullptr ? own[i] : i < inherited ? above->first[i] : nullptr;
    out->first[i] = first;
    if (first == nullptr) continue;
    // A method of the same name and descriptor may have been given a different slot, or none, so
    // it does not show up in own. The slot still counts as touched and goes through the full
    // search.
    bool touched = own[i] != nullptr || info->findMethod(first->nameId, first->descriptor) != nullptr;
    out->filler[i] = !touched && i < inherited ? above->filler[i] : fillerOf(owner, first);
  }
}

// The answers for every slot of owner (a class, not an array), kept with
// each loaded class on the way.
SlotAnswers slotAnswers(ClassDescriptor* owner) {
  std::vector<ClassDescriptor*> pending;  // classes without kept answers, nearest first
  ClassDescriptor* c = owner;
  for (; c != nullptr && keepsSlots(c); c = c->superclass) {
    ClassInfo* info = ClassInfo::of(c);
    // With no slots, an empty list can't be told from one that was never filled, so such a class
    // is always worked out again.
    if (info->slotFirst.size() == static_cast<size_t>(c->vtableLength) && c->vtableLength > 0) break;
    pending.push_back(c);
  }
  SlotAnswers answers;
  if (c != nullptr) {
    ClassInfo* info = keepsSlots(c) ? ClassInfo::of(c) : nullptr;
    if (info != nullptr && !info->slotFirst.empty()) {
      answers.first = info->slotFirst;
      answers.filler = info->slotMethods;
    } else {
      answerSlots(c, nullptr, &answers);
    }
  }
  bool haveAbove = c != nullptr;
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
    SlotAnswers next;
    answerSlots(*it, haveAbove ? &answers : nullptr, &next);
    answers = std::move(next);
    haveAbove = true;
    ClassInfo* info = ClassInfo::of(*it);
    info->slotFirst = answers.first;
    info->slotMethods = answers.filler;
  }
  return answers;
}
}  // namespace

std::vector<const MethodInfo*> vtableMethods(ClassDescriptor* cls) {
  return slotAnswers(slotOwner(cls)).filler;
}

// Entry j of the result belongs to the interface's slot j. It stays null when no declaration is
// found or when cls has no concrete public method for it.
std::vector<const MethodInfo*> interfaceMethods(ClassDescriptor* cls, ClassDescriptor* iface) {
  int n = iface->vtableLength;
  std::vector<const MethodInfo*> declared(n, nullptr);
  if (const ClassInfo* info = ClassInfo::of(iface)) {  // an interface declares all its slots
    for (const MethodInfo& m : info->methods) {
      if (m.slot >= 0 && m.slot < n && declared[m.slot] == nullptr) declared[m.slot] = &m;
    }
  } else {
    for (int j = 0; j < n; j++) declared[j] = MethodLookup::findBySlot(iface, j);
  }
  std::vector<const MethodInfo*> slots(n, nullptr);
  for (int j = 0; j < n; j++) {
    if (declared[j] != nullptr) slots[j] = orTrap(interfaceImplementation(cls, *declared[j]));
  }
  return slots;
}

// If a class implements I, which extends J, and its superclass implements J and K, the order is I,
// J, K. buildMethodTables chains the tables in this same order.
std::vector<ClassDescriptor*> tableInterfaces(ClassDescriptor* cls) {
  std::vector<ClassDescriptor*> out;
  if (cls->flags & cls::kArray) return out;
  for (ClassDescriptor* c = cls; c != nullptr; c = c->superclass) {  // nearest holder first
    int count;
    ClassDescriptor* const* list = interfacesOf(c, &count);
    for (int i = 0; i < count; i++) addInterface(out, list[i]);
  }
  return out;
}

// ---------------------------------------------------------------- tables

bool getsMethodTables(const ClassDescriptor* cls) {
  if (cls->flags & cls::kArray) return true;
  if (cls->flags & cls::kInterface) return false;
  // The image keeps records of its visible methods only, so a loaded class
  // takes the code of the others from its nearest image ancestor's table:
  // the image's abstract classes keep one too (a suite's Canvas needs it).
  if (ClassSpace::current().romMode) return true;
  return !(cls->flags & cls::kAbstract) && (cls->flags & cls::kNonPrivateCtor);
}

namespace {

// Offsets of a class's own instance reference fields, in declaration order.
void addOwnReferences(const ClassInfo& info, std::vector<int16_t>* map) {
  // Statics must be left out: their offset is an address by now. Inlined constants were given no
  // place in the object.
  for (const KniFieldID& f : info.fields) {
    bool reference = !f.isStatic() && !(f.access & fieldflag::kInlinedConstant) && !type::isPrimitive(f.type);
    if (!reference) continue;
    if (f.offset > vt::kMaxMappedOffset) referenceTooFar(f.offset);
    map->push_back(vt::mapEntry(f.offset));
  }
}

// Offsets of the instance reference fields: the class's own, then upward.
// A loaded class keeps its map, so a subclass adds only its own fields.
std::vector<int16_t> referenceMap(ClassDescriptor* cls) {
  std::vector<int16_t> map;
  if (cls->flags & cls::kArray) return map;
  std::vector<ClassInfo*> pending;  // nearest first
  ClassDescriptor* c = cls;
  for (; c != nullptr && c->superclass != nullptr; c = c->superclass) {  // stops at java.lang.Object
    ClassInfo* info = ClassInfo::of(c);
    if (info == nullptr || info->referenceMapKnown) break;
    pending.push_back(info);
  }
  if (c != nullptr && c->superclass != nullptr) {
    if (ClassInfo* info = ClassInfo::of(c)) {
      map = info->referenceMap;
    } else {
      // The walk goes no higher than this class, so the entries collected here have to cover its
      // superclasses as well.
      struct Collect : ClassMembers::Writer {
        std::vector<int16_t>* out;
        void write16(int, int16_t value) override { out->push_back(value); }
      } collect;
      collect.out = &map;
      bool tooFar = false;
      ClassMembers::referenceFields(c, 0, &collect, &tooFar);
      if (tooFar) raise(linkerr::classTooLarge("an ancestor's reference fields beyond its map"));
    }
  }
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
    std::vector<int16_t> below;
    addOwnReferences(**it, &below);
    below.insert(below.end(), map.begin(), map.end());
    map = std::move(below);
    // The limit applies to the whole chain, inherited entries included, and is tested before the
    // map is kept, so a map marked as known is within it.
    if (map.size() > static_cast<size_t>(vt::kMaxMapEntries)) {
      raise(linkerr::classTooLarge("more than " + std::to_string(vt::kMaxMapEntries) + " reference fields"));
    }
    (*it)->referenceMap = map;
    (*it)->referenceMapKnown = true;
  }
  return map;
}

// An array's superclass field holds its element class. Reference elements take 4 bytes, a shift of
// 2; for primitives the loop finds the shift from the element size, so 8-byte elements give 3 and
// single bytes 0.
uint32_t sizeWord(const ClassDescriptor* cls) {
  if (!(cls->flags & cls::kArray)) return static_cast<uint32_t>(cls->instanceSize);
  const ClassDescriptor* element = cls->superclass;
  if (!(element->flags & cls::kPrimitive)) return vt::arraySizeWord(true, 2);
  int shift = 0;
  while ((1 << shift) < element->instanceSize) shift++;
  return vt::arraySizeWord(false, shift);
}

CodeAddress codeWord(const MethodInfo* m) {
  return m == nullptr ? ClassSpace::current().errorTrap : m->code;
}

template <typename T>
void store(uint8_t* at, T value) {
  std::memcpy(at, &value, sizeof(T));
}

}  // namespace

// The lookups and the block size come first, then one allocation, then a single pass that writes
// front to back. The byte count and the writes must agree piece by piece, as nothing checks the
// cursor against the end of the block.
LinkStatus buildMethodTables(ClassDescriptor* cls) {
  return guard([&] {
    if (cls->vtable != nullptr || !getsMethodTables(cls)) return;
    LinkContextScope context(nameOf(cls));
    if (cls->flags & cls::kArray) cls->vtableLength = Linker::objectClass()->vtableLength;
    std::vector<int16_t> map = referenceMap(cls);
    ClassDescriptor* owner = slotOwner(cls);
    ClassDescriptor* romAncestor = nearestRomAncestor(owner);
    SlotAnswers answers = slotAnswers(owner);
    std::vector<CodeAddress> slots(owner->vtableLength);
    for (int i = 0; i < owner->vtableLength; i++) {
      // A ROM class keeps records of its visible methods only: a slot of one
      // of its other methods keeps the code the ROM vtable holds.
      bool declared = answers.first[i] != nullptr;
      // A slot with no known declaration, and no ROM table long enough to supply its code, falls
      // through to the error trap.
      if (!declared && romAncestor != nullptr && romAncestor->vtable != nullptr && i < romAncestor->vtableLength) {
        slots[i] = romAncestor->vtable->slots[i];
      } else {
        slots[i] = codeWord(answers.filler[i]);
      }
    }
    std::vector<ClassDescriptor*> interfaces = tableInterfaces(cls);
    size_t bytes = 2 + 2 * map.size() + 4 * vt::kPrefixWords + vt::kFirstSlot + 4 * slots.size();
    for (ClassDescriptor* iface : interfaces) bytes += vt::itFirstMethod + 4 * iface->vtableLength;
    // The byte count is even, so the remainder is 0 or 2, and adding it once gives a multiple of
    // 4. One map entry makes 4 bytes with the count word and needs no padding; two make 6 and need
    // 2. Put in front, the padding aligns the words after the map.
    size_t padding = bytes % 4;
    uint8_t* block = ClassSpace::current().memory.allocateTables(cls, bytes + padding);
    if (block == nullptr) raise(linkerr::outOfMemory());

    uint8_t* at = block + padding;
    store<int16_t>(at, static_cast<int16_t>(-2 * static_cast<int>(map.size())));
    at += 2;
    for (int16_t offset : map) {
      store<int16_t>(at, offset);
      at += 2;
    }
    ClassDescriptor* ancestors[vt::kMaxAncestorDepth + 1] = {};  // by depth; one walk up the chain
    for (ClassDescriptor* c = cls; c != nullptr && c->depth >= 1; c = c->superclass) {
      if (c->depth <= vt::kMaxAncestorDepth) ancestors[c->depth] = c;
      if (c->depth <= 1) break;
    }
    // Written from the deepest word down, with null for depths the class does not reach. A class
    // of depth 2 has itself in the word for depth 2 and its superclass in the word for depth 1.
    for (int depth = vt::kMaxAncestorDepth; depth >= 1; depth--) {
      store(at, depth <= cls->depth ? ancestors[depth] : nullptr);
      at += 4;
    }
    store<uint32_t>(at, sizeWord(cls));
    at += 4;
    auto* vtable = reinterpret_cast<VTable*>(at);
    vtable->klass = cls;
    vtable->interfaces = nullptr;
    for (size_t i = 0; i < slots.size(); i++) vtable->slots[i] = slots[i];
    at += vt::kFirstSlot + 4 * slots.size();

    // link points at the field that the next table's address goes into: first the vtable's, then
    // the next field of the table just written. This keeps the order of interfaces and leaves the
    // last next null.
    InterfaceTable** link = &vtable->interfaces;
    for (ClassDescriptor* iface : interfaces) {
      auto* table = reinterpret_cast<InterfaceTable*>(at);
      *link = table;
      table->iface = iface;
      table->next = nullptr;
      std::vector<const MethodInfo*> methods = interfaceMethods(cls, iface);
      for (size_t j = 0; j < methods.size(); j++) table->methods[j] = codeWord(methods[j]);
      link = &table->next;
      at += vt::itFirstMethod + 4 * methods.size();
    }
    // Set last: if anything above raises, vtable is still null and a later call builds the tables
    // from the start.
    cls->vtable = vtable;
    cls->flags |= cls::kMethodTablesBuilt;
  });
}

}  // namespace ClassLinker
}  // namespace vylo
