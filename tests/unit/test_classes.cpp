/*
 * Builds descriptors, vtables, interface tables and name strings in zeroed word blocks that the
 * TestClasses object owns, so its pointers last only as long as it does. An ordinary class gets
 * its descriptor first, then gathers the references and interfaces of its superclass, and its
 * vtable is laid from them last; a superclass must therefore be finished before its subclasses.
 * One list in order of creation serves both lookup by name and the numbering for the registry. The
 * known classes go in first, since interfaces look up java.lang.Object and headers need the
 * vtables of Class and String.
 */
#include "tests/unit/test_classes.h"

#include <algorithm>
#include <cstring>

#include "classes/class_registry.h"
#include "vm/known_classes.h"
#include "layout/thread_layout.h"

namespace vylo::testing {

namespace {
// Reads a reference map back as field offsets, walking down until the entry at index k holds -2k.
// With two references the third entry holds -4 and ends the walk; an empty map starts with 0. A
// null class, one without a vtable and an array class give an empty list.
std::vector<int16_t> referencesOf(const ClassDescriptor* cls) {
  std::vector<int16_t> refs;
  if (cls == nullptr || cls->vtable == nullptr || isArrayVTable(cls->vtable)) return refs;
  const int16_t* entry = referenceMapStart(cls->vtable);
  for (int k = 0; entry[-k] != -2 * k; k++) refs.push_back(static_cast<int16_t>(vt::mappedOffset(entry[-k])));
  return refs;
}

// Adds iface and then its superinterfaces, depth first. An interface reached by two paths is
// listed once: for A extending B and C, with C extending B, the list is A, B, C.
void collectInterfaces(ClassDescriptor* iface, std::vector<ClassDescriptor*>& out) {
  if (std::find(out.begin(), out.end(), iface) != out.end()) return;
  out.push_back(iface);
  if (iface->interfaces == nullptr) return;
  for (int i = 0; i < iface->interfaces->length; i++) {
    collectInterfaces(arrayData<ClassDescriptor*>(iface->interfaces)[i], out);
  }
}
}  // namespace

uint32_t* TestClasses::block(size_t words) {
  // The trailing () zeroes the words, which the code below relies on for null links and unset
  // fields. Growing blocks_ moves only the owning pointers, so addresses already given out stay
  // valid.
  blocks_.emplace_back(new uint32_t[words]());
  return blocks_.back().get();
}

ObjectHeader* TestClasses::nameString(const std::string& name) {
  // Two UTF-16 units fit a word, and the rounding leaves at least one zero unit at the end: five
  // characters take three words, six units.
  uint32_t* chars = block(name.size() / 2 + 1);
  auto* utf16 = reinterpret_cast<uint16_t*>(chars);
  for (size_t i = 0; i < name.size(); i++) utf16[i] = static_cast<uint8_t>(name[i]);
  auto* s = reinterpret_cast<StringObject*>(block(8));
  // Null until java.lang.String is defined; names_ keeps the early strings so that
  // installKnownClasses can fill it in.
  s->header.vtable = stringVTable_;
  s->header.hashAndFlags = obj::kPermanent;
  s->offset = static_cast<int32_t>(reinterpret_cast<uintptr_t>(utf16));
  s->count = static_cast<int32_t>(name.size());
  s->inRom = 1;
  names_.push_back(s);
  return &s->header;
}

ClassDescriptor* TestClasses::newDescriptor(const std::string& name, uint32_t flags, ClassDescriptor* superclass,
                                            const std::vector<FieldRecord>& fields) {
  auto* cls = reinterpret_cast<ClassDescriptor*>(block((sizeof(ClassDescriptor) + fields.size() * sizeof(FieldRecord)) / 4));
  cls->fieldCount = static_cast<uint16_t>(fields.size());
  std::copy(fields.begin(), fields.end(), const_cast<FieldRecord*>(cls->fields()));
  cls->header.vtable = classVTable_;
  cls->header.hashAndFlags = obj::kPermanent;
  cls->flags = flags | cls::kRomClassState;
  cls->name = nameString(name);
  cls->superclass = superclass;
  all_.push_back(cls);
  return cls;
}

VTable* TestClasses::layVTable(ClassDescriptor* cls, uint32_t sizeWord, const std::vector<int16_t>& references,
                               const std::vector<ClassDescriptor*>& allInterfaces) {
  constexpr int kSlots = 4;
  // One 16-bit entry per reference and one for the end mark, rounded up to words below: two
  // references take 6 bytes, so 2 words.
  size_t mapBytes = 2 + 2 * references.size();
  size_t prefixWords = (mapBytes + 3) / 4 + vt::kPrefixWords;
  size_t tableWords = 0;
  // Two words, iface and next, and then one word per method; the step at the end of the chain loop
  // must match this.
  for (ClassDescriptor* i : allInterfaces) tableWords += 2 + i->vtableLength;
  uint32_t* words = block(prefixWords + 2 + kSlots + tableWords);
  auto* v = reinterpret_cast<VTable*>(words + prefixWords);
  auto* bytes = reinterpret_cast<uint8_t*>(v);
  *reinterpret_cast<uint32_t*>(bytes + vt::kSizeWord) = sizeWord;
  const ClassDescriptor* ancestor = cls;
  // The word for depth d holds the ancestor at that depth. RuntimeException has depth 3, so it
  // fills words 3 to 1 with itself, Exception and Throwable, while Object at depth 0 gets none.
  // Depths above kMaxAncestorDepth are skipped, but the walk goes on to the shallower ones.
  for (int d = cls->depth; d >= 1; d--, ancestor = ancestor->superclass) {
    if (d <= vt::kMaxAncestorDepth) {
      *reinterpret_cast<const ClassDescriptor**>(bytes + vt::ancestorWord(d)) = ancestor;
    }
  }
  auto* entry = reinterpret_cast<int16_t*>(bytes + vt::kReferenceMap);
  for (int16_t offset : references) *entry-- = vt::mapEntry(offset);
  *entry = static_cast<int16_t>(-2 * static_cast<int>(references.size()));
  v->klass = cls;
  auto* table = reinterpret_cast<uint32_t*>(&v->slots[kSlots]);
  // link is the pointer to fill next, so the chain keeps the order of allInterfaces and ends in
  // the zero already in the block.
  InterfaceTable** link = &v->interfaces;
  for (ClassDescriptor* i : allInterfaces) {
    auto* t = reinterpret_cast<InterfaceTable*>(table);
    t->iface = i;
    for (int m = 0; m < i->vtableLength; m++) t->methods[m] = 0x1000 + m;
    *link = t;
    link = &t->next;
    table += 2 + i->vtableLength;
  }
  cls->vtable = v;
  return v;
}

ClassDescriptor* TestClasses::define(const std::string& name, ClassDescriptor* superclass, int32_t instanceSize,
                                     std::vector<int16_t> ownReferences, uint32_t flags,
                                     std::vector<ClassDescriptor*> interfaces, std::vector<FieldRecord> fields) {
  ClassDescriptor* cls = newDescriptor(name, flags, superclass, fields);
  cls->depth = superclass == nullptr ? 0 : static_cast<int16_t>(superclass->depth + 1);
  cls->instanceSize = instanceSize;
  // Only these two flags pass down, which is how every class under Throwable gets kThrowable.
  if (superclass != nullptr) cls->flags |= superclass->flags & (cls::kThrowable | cls::kCleanup);
  std::vector<int16_t> refs = referencesOf(superclass);
  refs.insert(refs.end(), ownReferences.begin(), ownReferences.end());
  std::vector<ClassDescriptor*> all;
  // Inherited interfaces are read from the vtables of the superclass chain, so each class on it
  // must have one.
  for (ClassDescriptor* c = superclass; c != nullptr; c = c->superclass) {
    for (InterfaceTable* t = c->vtable->interfaces; t != nullptr; t = t->next) collectInterfaces(t->iface, all);
  }
  for (ClassDescriptor* i : interfaces) collectInterfaces(i, all);
  // This list holds only the directly declared interfaces and stays null without any; the vtable
  // chain holds the full set.
  if (!interfaces.empty()) {
    auto* list = reinterpret_cast<ArrayObject*>(block(4 + interfaces.size()));
    list->length = static_cast<int32_t>(interfaces.size());
    std::copy(interfaces.begin(), interfaces.end(), arrayData<ClassDescriptor*>(list));
    cls->interfaces = list;
  }
  layVTable(cls, static_cast<uint32_t>(instanceSize), refs, all);
  return cls;
}

// Needs java.lang.Object to be defined already. No vtable is laid, so an interface cannot be the
// superclass in define.
ClassDescriptor* TestClasses::interface(const std::string& name, std::vector<ClassDescriptor*> superInterfaces) {
  ClassDescriptor* object = known("java.lang.Object");
  ClassDescriptor* cls = newDescriptor(name, cls::kInterface | cls::kAbstract | cls::kPublic, object);
  cls->depth = 1;
  cls->instanceSize = cls::kInterfaceSize;
  cls->vtableLength = 2;
  if (!superInterfaces.empty()) {
    auto* list = reinterpret_cast<ArrayObject*>(block(4 + superInterfaces.size()));
    list->length = static_cast<int32_t>(superInterfaces.size());
    std::copy(superInterfaces.begin(), superInterfaces.end(), arrayData<ClassDescriptor*>(list));
    cls->interfaces = list;
  }
  return cls;
}

// With depth 1 the ancestor walk in layVTable takes a single step and never reaches the element
// class held in superclass. The reference map is empty; the size word tells whether elements are
// references.
ClassDescriptor* TestClasses::arrayOf(ClassDescriptor* element, int shift, bool references, const std::string& name) {
  ClassDescriptor* cls = newDescriptor(name, cls::kArray | cls::kArrayAccess, element);
  cls->depth = 1;
  cls->instanceSize = cls::kArrayClassSize;
  layVTable(cls, vt::arraySizeWord(references, shift), {}, {});
  cls->superclass = element;  // the element class, as array classes keep it
  return cls;
}

ClassDescriptor* TestClasses::primitive(const std::string& name, int16_t id) {
  ClassDescriptor* cls = newDescriptor(name, cls::kPrimitive, nullptr);
  cls->classId = id;
  return cls;
}

// Turns each stored name back into bytes and returns the first match in order of creation, or
// null.
ClassDescriptor* TestClasses::known(const char* javaName) {
  for (ClassDescriptor* cls : all_) {
    const auto* s = reinterpret_cast<const StringObject*>(cls->name);
    std::string name(s->count, ' ');
    for (int i = 0; i < s->count; i++) name[i] = static_cast<char>(stringChars(s)[i]);
    if (name == javaName) return cls;
  }
  return nullptr;
}

void TestClasses::registerAll() {
  std::vector<ClassDescriptor*> table;
  for (ClassDescriptor* cls : all_) {
    if ((cls->flags & cls::kPrimitive) != 0) continue;
    // Ids follow the order of creation and leave no gaps for primitives, which keep their own.
    // Another call after further definitions gives earlier classes the same ids, as all_ only
    // grows.
    cls->classId = static_cast<int16_t>(type::kFirstRomClass + table.size());
    table.push_back(cls);
  }
  ClassRegistry::setRomClasses(table.data(), static_cast<int>(table.size()));
}

void TestClasses::installKnownClasses() {
  // The first three are made while the vtables of Class and String do not exist yet, so their
  // headers start out incomplete.
  ClassDescriptor* object = define("java.lang.Object", nullptr, 12);
  ClassDescriptor* klass = define("java.lang.Class", object, sizeof(ClassDescriptor));
  classVTable_ = klass->vtable;
  ClassDescriptor* string = define("java.lang.String", object, str::kInstanceSize, {str::kValue, str::kNext});
  stringVTable_ = string->vtable;
  // Completes the headers made so far; from here on newDescriptor and nameString set the right
  // vtable themselves.
  for (ClassDescriptor* c : all_) c->header.vtable = classVTable_;
  for (StringObject* s : names_) s->header.vtable = stringVTable_;

  // References at 12 and 16 fill the object up to 20 bytes. The subclasses add no fields, so they
  // keep that size and inherit the map through define.
  ClassDescriptor* throwable = define("java.lang.Throwable", object, 20, {12, 16}, cls::kThrowable);
  ClassDescriptor* error = define("java.lang.Error", throwable, 20);
  ClassDescriptor* exception = define("java.lang.Exception", throwable, 20);
  ClassDescriptor* runtime = define("java.lang.RuntimeException", exception, 20);
  ClassDescriptor* indexError = define("java.lang.IndexOutOfBoundsException", runtime, 20);
  define("java.lang.NullPointerException", runtime, 20);
  define("java.lang.ArithmeticException", runtime, 20);
  define("java.lang.ArrayIndexOutOfBoundsException", indexError, 20);
  define("java.lang.StringIndexOutOfBoundsException", indexError, 20);
  define("java.lang.ArrayStoreException", runtime, 20);
  define("java.lang.ClassCastException", runtime, 20);
  define("java.lang.NegativeArraySizeException", runtime, 20);
  ClassDescriptor* illegalArgument = define("java.lang.IllegalArgumentException", runtime, 20);
  define("java.lang.IllegalThreadStateException", illegalArgument, 20);
  define("java.lang.InterruptedException", exception, 20);
  define("java.lang.IllegalStateException", runtime, 20);
  define("java.lang.IllegalMonitorStateException", runtime, 20);
  ClassDescriptor* linkage = define("java.lang.LinkageError", error, 20);
  define("java.lang.NoClassDefFoundError", linkage, 20);
  ClassDescriptor* vmError = define("java.lang.VirtualMachineError", error, 20);
  ClassDescriptor* oom = define("java.lang.OutOfMemoryError", vmError, 20);
  define("java.lang.StackOverflowError", oom, 20);
  define("java.io.IOException", exception, 20);
  auto references = [](const auto& offsets) { return std::vector<int16_t>(std::begin(offsets), std::end(offsets)); };
  define("java.lang.Thread", object, layout::Thread::kInstanceSize, references(layout::Thread::kReferences));
  define("com.vylo.vm.VMThread", object, layout::VMThread::kInstanceSize, references(layout::VMThread::kReferences));
  define("com.vylo.vm.Monitor", object, layout::Monitor::kInstanceSize, references(layout::Monitor::kReferences));
  define("com.vylo.vm.ThreadSync", object, layout::ThreadSync::kInstanceSize, references(layout::ThreadSync::kReferences));
  define("com.vylo.vm.EventQueue", known("com.vylo.vm.ThreadSync"), layout::EventQueue::kInstanceSize,
         references(layout::EventQueue::kReferences));
  define("com.vylo.vm.SystemEventHandler", object, layout::SystemEventHandler::kInstanceSize,
         references(layout::SystemEventHandler::kReferences));

  // The shift is the base-two logarithm of the element size: 1 for the two bytes of a char, 2 for
  // an int or a reference, 3 for a long.
  arrayOf(primitive("boolean", type::kBoolean), 0, false, "[Z");
  arrayOf(primitive("byte", type::kByte), 0, false, "[B");
  arrayOf(primitive("char", type::kChar), 1, false, "[C");
  arrayOf(primitive("short", type::kShort), 1, false, "[S");
  arrayOf(primitive("int", type::kInt), 2, false, "[I");
  arrayOf(primitive("long", type::kLong), 3, false, "[J");
  arrayOf(object, 2, true, "[Ljava.lang.Object;");
  arrayOf(string, 2, true, "[Ljava.lang.String;");

  // Lookup by name makes the order of the enum independent of the definitions above; a name not
  // defined there is set to null.
  for (int k = 0; k < static_cast<int>(KnownClass::Count); k++) {
    auto id = static_cast<KnownClass>(k);
    KnownClasses::set(id, known(KnownClasses::javaName(id)));
  }
}

}  // namespace vylo::testing
