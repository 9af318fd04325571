/*
 * Turns constant pool entries into classes, fields and methods on behalf of the pool's owner
 * class. Member resolution first checks the entry's tag, then resolves the class it names,
 * searches that class and its ancestors, and finally checks static use and access. Resolved
 * classes are cached in the entry's value word, while fields and methods are searched for again on
 * each call. Failures leave through raise or formatError.
 */
#include "classes/constant_pool.h"

#include "classes/class_members.h"
#include "classes/class_space.h"
#include "classes/descriptor_codec.h"
#include "classes/descriptors.h"
#include "classes/link_error.h"
#include "classes/linker.h"
#include "classes/method_lookup.h"

namespace vylo {

const std::string& ConstantPool::utf8At(int index) const {
  if (!has(index, cp::kUtf8)) formatError();
  return utf8_[index];
}

const std::string& ConstantPool::classNameAt(int index) const {
  if (!has(index, cp::kClass)) formatError();
  return classNames_[classNameIndex_[index]];
}

// Since tagAt gives 0 for an index outside the pool, a bad index also ends in the default case.
int ConstantPool::constantKind(int index) const {
  switch (tagAt(index)) {
    case cp::kInteger: return type::kInt;
    case cp::kFloat: return type::kFloat;
    case cp::kLong: return type::kLong;
    case cp::kDouble: return type::kDouble;
    case cp::kString: return cp::kKindString;
    default: return 0;
  }
}

namespace {
ClassDescriptor* asClass(uint32_t word) {
  return reinterpret_cast<ClassDescriptor*>(static_cast<uintptr_t>(word));
}
}  // namespace

// An entry with its low bit set is still unresolved; a descriptor is word aligned, so its address
// has that bit clear and can replace the word. The address is stored after the access check, so a
// refused access leaves the entry unresolved and the next call tries again.
ClassDescriptor* ConstantPool::resolveClass(int index, bool allowUndefined) {
  const std::string& name = classNameAt(index);
  ClassDescriptor* cls;
  if (values_[index] & 1) {
    cls = Linker::findClass(name, false, true);
    if (cls->instanceSize >= 0) Descriptors::checkAccess(owner_, cls, cls->flags & ~method::kPrivate);
    values_[index] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cls));
  } else {
    cls = asClass(values_[index]);
  }
  // Tested for cached classes too, because a class can fail after its address was stored here. The
  // recorded error is raised again when there is one.
  if (Linker::hasFailed(cls)) {
    const LinkError* stored = Linker::failureOf(cls);
    raise(stored != nullptr ? *stored : LinkError{LinkError::kNoClassDefFound, {}});
  }
  if (Linker::isPlaceholder(cls) && !allowUndefined) raise(linkerr::classNotFound(name));
  return cls;
}

namespace {
// The class, then at each level its interfaces (recursively), then upward.
const KniFieldID* findField(ClassDescriptor* cls, SymbolId name, int type) {
  for (; cls != nullptr; cls = cls->superclass) {
    if (const KniFieldID* f = ClassMembers::fieldID(cls, name, type)) return f;
    if (cls->interfaces == nullptr) continue;
    auto* list = arrayData<ClassDescriptor*>(cls->interfaces);
    for (int i = 0; i < cls->interfaces->length; i++) {
      if (const KniFieldID* f = findField(list[i], name, type)) return f;
    }
  }
  return nullptr;
}

const MethodInfo* findInInterfaces(ClassDescriptor* cls, SymbolId name, uint16_t code) {
  for (; cls != nullptr; cls = cls->superclass) {
    if (cls->interfaces == nullptr) continue;
    auto* list = arrayData<ClassDescriptor*>(cls->interfaces);
    for (int i = 0; i < cls->interfaces->length; i++) {
      if (const MethodInfo* m = MethodLookup::findDeclared(list[i], name, code)) return m;
      if (const MethodInfo* m = findInInterfaces(list[i], name, code)) return m;
    }
  }
  return nullptr;
}
}  // namespace

const KniFieldID* ConstantPool::resolveField(int index, bool isStatic) {
  if (!has(index, cp::kFieldref)) formatError();
  SymbolId name = memberNameId(index);
  // Type codes can be negative class ids, and the pool keeps just 16 bits: the cast turns 0xffff
  // back into -1.
  int type = static_cast<int16_t>(memberCode(index));
  ClassDescriptor* cls = resolveClass(memberClassIndex(index), false);
  const KniFieldID* f = findField(cls, name, type);
  if (f == nullptr || !ClassMembers::fieldRecord(f)) {
    raise(linkerr::fieldNotFound(Linker::nameOf(cls), ClassSpace::current().fieldName(name)));
  }
  if (f->isStatic() != isStatic) raise(linkerr::incompatibleClassChange(Linker::nameOf(cls)));
  // Access is judged against the class that declares the field, which may be an ancestor of the
  // one named in the entry.
  Descriptors::checkAccess(owner_, f->klass, f->access);
  return f;
}

const MethodInfo* ConstantPool::resolveMethod(int index, uint32_t expected) {
  if (!has(index, cp::kMethodref) && !has(index, cp::kInterfaceMethodref)) formatError();
  SymbolId name = memberNameId(index);
  uint16_t code = memberCode(index);
  ClassDescriptor* cls = resolveClass(memberClassIndex(index), false);
  // The masked values are compared directly, so both flags must use the same bit. An interface
  // call needs an interface and any other call needs a class.
  if ((cls->flags & cls::kInterface) != (expected & cp::kInterfaceCall)) {
    raise(linkerr::incompatibleClassChange(Linker::nameOf(cls)));
  }
  ClassDescriptor* start = cls;
  ClassDescriptor* super = owner_->superclass;
  // For a super call the search begins at the owner's superclass, not at the class named in the
  // entry. If C extends B extends A and C's code names A.f, an override in B is found first.
  // Constructors are excluded because they must come from the named class itself.
  if ((expected & cp::kSpecialCall) && name != names::kInit && super != nullptr &&
      Descriptors::isAssignable(cls, super)) {
    start = super;
  }
  const MethodInfo* m = nullptr;
  for (ClassDescriptor* c = start; c != nullptr && m == nullptr; c = c->superclass) {
    m = MethodLookup::findDeclared(c, name, code);
  }
  // Superclasses are searched completely before interfaces, so an inherited class method wins over
  // an interface declaration.
  if (m == nullptr) m = findInInterfaces(start, name, code);
  auto notFound = [&](bool abstractCall) {
    std::string className(Linker::nameOf(cls)), method = ClassSpace::current().methodName(name);
    std::string signature = DescriptorCodec::printSignature(code);
    raise(abstractCall ? linkerr::abstractMethodCalled(className, method, signature)
                       : linkerr::methodNotFound(className, method, signature));
  };
  // A constructor found in a superclass does not count: creating a B must not silently run a
  // constructor that only A declares.
  if (m == nullptr || !MethodLookup::isOverridable(*m) || (m->is(methodflag::kConstructor) && m->klass != cls)) {
    notFound(false);
  }
  if (m->isStatic() != ((expected & cp::kStaticCall) != 0)) raise(linkerr::incompatibleClassChange(Linker::nameOf(cls)));
  // An abstract method in a class that is not itself abstract has no body to run, so it is
  // reported with its own error. Interface calls are exempt, since they normally name abstract
  // methods.
  if (!(expected & cp::kInterfaceCall) && m->isAbstract() && !(m->klass->flags & cls::kAbstract)) notFound(true);
  Descriptors::checkAccess(owner_, m->klass, m->access);
  return m;
}

// Array names are descriptors already and just gain a bracket: "[I" becomes "[[I", while
// "java.lang.String" becomes "[Ljava.lang.String;".
ClassDescriptor* ConstantPool::arrayClassOf(int index) {
  ClassDescriptor* element = resolveClass(index, false);
  std::string elementName(Linker::nameOf(element));
  std::string name = (element->flags & cls::kArray) ? "[" + elementName : "[L" + elementName + ";";
  // An array is as accessible as its element, which resolveClass checked:
  // the array's own flags may date from before its element was defined.
  return Linker::findClass(name, false, false);
}

}  // namespace vylo
