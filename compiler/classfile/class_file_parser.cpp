/*
 * Parses a class file in one forward pass and attaches the result to its descriptor. The constant
 * pool comes first and is then rewritten in place, so that strings, class names and referenced
 * name-and-type pairs are already resolved when fields, methods and attributes look them up. Work
 * on a Utf8 entry is cached by its index, and a count of static values travels from the fields to
 * the class initializer. A defect unwinds to the guard in parseClass, which then rolls the symbol
 * and descriptor tables back.
 */
#include "compiler/classfile/class_file_parser.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "classes/class_info.h"
#include "classes/class_registry.h"
#include "classes/class_space.h"
#include "classes/constant_pool.h"
#include "classes/descriptor_codec.h"
#include "classes/descriptors.h"
#include "classes/linker.h"
#include "compiler/classfile/class_file_reader.h"

namespace vylo {

namespace {

constexpr uint32_t kAccessFinal = 0x10, kAccessVolatile = 0x40, kAccessAbstract = 0x400;
constexpr uint32_t kAccessNative = 0x100, kAccessInterface = 0x200;
constexpr uint32_t kVisibility = method::kPublic | method::kPrivate | method::kProtected;
constexpr uint32_t kInterfaceFieldAccess = 0x19;   // public static final
constexpr uint32_t kInterfaceMethodAccess = 0x401;  // public abstract
constexpr uint32_t kNotWithAbstract = 0x93a;  // private static final synchronized native strict
constexpr uint32_t kNotOnConstructor = 0x538;  // static final synchronized native abstract
// The constructor mask 0x538 plus the three visibility bits 0x7.
constexpr uint32_t kClearedOnInitializer = 0x53f;
constexpr uint16_t kReturn = 0xb1;

// How member references use a name-and-type entry; resolvePoolEntries keeps one per pool slot to
// check each pair once and to catch mixed use.
enum PairUse : uint8_t { kUnused, kFieldPair, kMethodPair };

std::string dotted(std::string text) {
  std::replace(text.begin(), text.end(), '/', '.');
  return text;
}

// At most one of public, private and protected.
bool mixedVisibility(uint32_t access) {
  // v & (v - 1) drops the lowest set bit, so something remains only when two or more were set: 0x1
  // gives 0, while 0x3 gives 0x2.
  uint32_t v = access & kVisibility;
  return (v & (v - 1)) != 0;
}

// Modified UTF-8 as the parser takes it: a zero byte or a sequence cut off
// by the end is a defect; continuation bytes are not checked.
void checkUtf8(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    uint8_t b = static_cast<uint8_t>(bytes[i]);
    if (b == 0) formatError();
    // The lead byte alone decides the length, so 0xc3 as the last byte asks for two bytes and
    // fails the bounds test below.
    size_t n = b >= 0xe0 ? 3 : b >= 0x80 ? 2 : 1;
    if (i + n > bytes.size()) formatError();
    i += n;
  }
}

// Holds the state of one parse: call parse() once, and take() only if it returned normally, since
// take() gives the ClassInfo away.
class Parser {
 public:
  Parser(const uint8_t* data, size_t length, ClassDescriptor* cls)
      : r_(data, length), cls_(cls), space_(ClassSpace::current()), info_(new ClassInfo()) {
    // Set before parsing because the error context and the check of the file's declared name both
    // read it.
    info_->name = std::string(Linker::nameOf(cls));
  }

  void parse();
  std::unique_ptr<ClassInfo> take() { return std::move(info_); }

 private:
  void parseConstantPool();
  void resolvePoolEntries();
  void parseFields();
  void parseMethods();
  void parseAttributes(KniFieldID* field, MethodInfo* method, MethodInfo* code);
  void parseCode(MethodInfo& m);
  void parseConstantValue(KniFieldID& f);
  void parseExceptions(MethodInfo& m);
  void parseStackMap(MethodInfo& m);
  uint32_t parseTypeList(std::vector<uint32_t>& map, std::unordered_multimap<uint32_t, uint32_t>& lists, int bound);
  SymbolId intern(NameTable& table, const std::string& text);
  const std::string& utf8(uint32_t index) { return pool_->utf8At(static_cast<int>(index)); }

  // Checks, symbol ids and codes are worked out once per Utf8 entry, however
  // many members and references share it.
  enum Checked : uint8_t { kClassNameChecked = 1, kMemberNameChecked = 2, kFieldTypeChecked = 4, kMethodTypeChecked = 8 };
  // What is known so far about one Utf8 entry. A negative id or code means not worked out yet; the
  // field type has a separate flag instead.
  struct Utf8Facts {
    uint8_t checked = 0;
    bool fieldTypeKnown = false;
    int16_t fieldType = 0;
    int32_t fieldNameId = -1, methodNameId = -1, methodCode = -1;
    ObjectHeader* string = nullptr;  // the interned String of a String constant
  };
  void checkOnce(uint32_t index, Checked what);
  void checkMember(uint32_t nameIndex, uint32_t descriptorIndex, bool method);
  SymbolId fieldNameId(uint32_t index);
  SymbolId methodNameId(uint32_t index);
  int16_t fieldType(uint32_t index);
  uint16_t methodCode(uint32_t index);

  ClassFileReader r_;
  ClassDescriptor* cls_;
  ClassSpace& space_;
  std::unique_ptr<ClassInfo> info_;
  // Borrowed from info_, and null until parseConstantPool creates the pool.
  ConstantPool* pool_ = nullptr;
  uint32_t access_ = 0;
  int staticValues_ = 0;  // the static-value counter: minus the constants <clinit> stores
  std::vector<uint32_t> typeList_;  // the stack-map list being read
  std::vector<Utf8Facts> facts_;  // one per constant-pool entry
};

void Parser::checkOnce(uint32_t index, Checked what) {
  // Fetching the text first rejects a bad index before facts_ is indexed with it; the other cached
  // lookups keep the same order.
  const std::string& text = utf8(index);
  Utf8Facts& facts = facts_[index];
  if (facts.checked & what) return;
  switch (what) {
    case kClassNameChecked: Descriptors::checkClassName(dotted(text)); break;
    case kMemberNameChecked: Descriptors::checkMemberName(text); break;
    case kFieldTypeChecked: Descriptors::checkFieldDescriptor(text); break;
    case kMethodTypeChecked: Descriptors::checkMethodDescriptor(text); break;
  }
  // Set only after the check has returned, so a bit stands for a check that passed.
  facts.checked |= what;
}

// The name and descriptor of a field (kind 9) or method (kind 10).
void Parser::checkMember(uint32_t nameIndex, uint32_t descriptorIndex, bool method) {
  // The descriptor is checked even for a constructor pair; only the name check is waived for it.
  checkOnce(descriptorIndex, method ? kMethodTypeChecked : kFieldTypeChecked);
  if (method && Descriptors::isConstructorPair(utf8(nameIndex), utf8(descriptorIndex))) return;
  checkOnce(nameIndex, kMemberNameChecked);
}

SymbolId Parser::fieldNameId(uint32_t index) {
  const std::string& text = utf8(index);
  int32_t& id = facts_[index].fieldNameId;
  // intern() raises instead of returning a negative id, so a cached value below zero can only mean
  // that the name was not looked up yet.
  if (id < 0) id = intern(space_.fieldNames, text);
  return static_cast<SymbolId>(id);
}

SymbolId Parser::methodNameId(uint32_t index) {
  const std::string& text = utf8(index);
  int32_t& id = facts_[index].methodNameId;
  if (id < 0) id = intern(space_.methodNames, text);
  return static_cast<SymbolId>(id);
}

int16_t Parser::fieldType(uint32_t index) {
  const std::string& text = utf8(index);
  Utf8Facts& facts = facts_[index];
  if (!facts.fieldTypeKnown) {
    facts.fieldType = Descriptors::fieldTypeCode(text);
    facts.fieldTypeKnown = true;
  }
  return facts.fieldType;
}

uint16_t Parser::methodCode(uint32_t index) {
  const std::string& text = utf8(index);
  // The cache is 32 bits wide so that -1 stays distinct from every 16-bit code.
  int32_t& code = facts_[index].methodCode;
  if (code < 0) code = DescriptorCodec::encodeMethod(dotted(text));
  return static_cast<uint16_t>(code);
}

SymbolId Parser::intern(NameTable& table, const std::string& text) {
  int32_t id = table.intern(text);
  // A negative id means the table took no further name, which is reported as a class that is too
  // large rather than as a format error.
  if (id < 0) {
    raise(linkerr::classTooLarge("more distinct names than the " + std::to_string(SymbolTable::kRuntimeCapacity) +
                                 " a suite may use"));
  }
  return static_cast<SymbolId>(id);
}

// Reads the sections in file order. Fields must precede methods because <clinit> takes over the
// count of static values that the fields built up.
void Parser::parse() {
  LinkContextScope context(info_->name);
  uint32_t magic = r_.readU4();
  r_.readU2();  // minor version: any
  uint32_t major = r_.readU2();
  if (magic != ClassFileParser::kMagic || major < ClassFileParser::kMinMajor ||
      major > ClassFileParser::kMaxMajor) {
    formatError();
  }
  parseConstantPool();

  access_ = r_.readU2() | cls::kDefinedFromClassFile;
  // An interface must be abstract and not final: 0x600 passes, while 0x200 and 0x610 do not.
  if ((access_ & kAccessInterface) && (!(access_ & kAccessAbstract) || (access_ & kAccessFinal))) formatError();
  if ((access_ & kAccessFinal) && (access_ & kAccessAbstract)) formatError();

  int thisIndex = static_cast<int>(r_.readU2());
  // A file that declares another name is reported as class not found, not as a format error.
  if (!pool_->has(thisIndex, cp::kClass) || pool_->classNameAt(thisIndex) != info_->name) {
    raise(linkerr::classNotFound(info_->name));
  }
  int superIndex = static_cast<int>(r_.readU2());
  // Only java.lang.Object in ROM mode may have superclass index 0; for other classes even 0 goes
  // to classNameAt.
  bool isObject = space_.romMode && info_->name == "java.lang.Object";
  if (!(superIndex == 0 && isObject)) info_->superName = pool_->classNameAt(superIndex);
  uint32_t interfaceCount = r_.readU2();
  std::unordered_set<const std::string*> seenEntries;  // Class entries of one Utf8 share the name
  // Catches equal text held in different Utf8 entries. The views point into the pool's names,
  // which stay put during this loop.
  std::unordered_set<std::string_view> seenNames;
  for (uint32_t i = 0; i < interfaceCount; i++) {
    const std::string& name = pool_->classNameAt(static_cast<int>(r_.readU2()));
    if (!seenEntries.insert(&name).second || !seenNames.insert(name).second) formatError();  // twice
    info_->interfaceNames.push_back(name);
  }
  parseFields();
  parseMethods();
  parseAttributes(nullptr, nullptr, nullptr);
  // Bytes left over are a defect, and so is a negative remainder, which means that some read ran
  // past the end.
  if (r_.remaining() != 0) formatError();

  bool hasInitializer = std::any_of(info_->methods.begin(), info_->methods.end(),
                                    [](const MethodInfo& m) { return m.is(methodflag::kClassInitializer); });
  // staticValues_ is still nonzero here only if no <clinit> took it. A bare initializer holding
  // just a return is added to carry the count, for example -2 for two stored constants.
  if (staticValues_ != 0 && !hasInitializer) {
    MethodInfo& init = info_->methods.emplace_back();
    init.access = methodflag::kClassInitializer | method::kStatic;
    init.nameId = names::kClinit;
    init.descriptor = method::kVoidNoArgs;
    init.bytecode = {kReturn};
    init.staticValueCount = staticValues_;
  }
  for (KniFieldID& f : info_->fields) f.klass = cls_;
  for (MethodInfo& m : info_->methods) m.klass = cls_;

  // The parser first writes the descriptor's flags here, after its last format check, so a file
  // rejected above leaves them unchanged.
  cls_->flags = access_ | (space_.romMode ? cls::kRom : 0);
  cls_->instanceSize = 0;
  Linker::settleArrays(cls_);
}

// ---------------------------------------------------------------- constant pool

void Parser::parseConstantPool() {
  int count = static_cast<int>(r_.readU2());
  info_->pool = std::make_unique<ConstantPool>(count);
  pool_ = info_->pool.get();
  pool_->setOwner(cls_);
  // Slot 0 is never filled, so a count of 5 means entries 1 to 4.
  for (int i = 1; i < count; i++) {
    auto tag = static_cast<cp::Tag>(r_.readU1());
    switch (tag) {
      case cp::kUtf8: {
        uint32_t length = r_.readU2();
        r_.readBytes(length, &pool_->utf8(i));
        // A read past the end shows as a negative remainder, so this is tested before the bytes
        // are looked at.
        if (r_.remaining() < 0) formatError();
        checkUtf8(pool_->utf8(i));
        // The value 0 marks text whose class name has no interned String yet; resolvePoolEntries
        // tests for it and later stores the String there.
        pool_->set(i, tag, 0);
        break;
      }
      case cp::kInteger:
      case cp::kFloat:
        pool_->set(i, tag, r_.readU4());
        break;
      case cp::kLong:
      case cp::kDouble: {
        // With a count of 5, a long at index 4 is rejected because its second slot would be index
        // 5.
        if (i + 1 >= count) formatError();  // eight bytes need two slots
        uint32_t high = r_.readU4();
        pool_->set(i, tag, high);
        // Tag 0 on the second slot keeps the tag tests from taking the low word for an entry of
        // its own.
        pool_->set(++i, static_cast<cp::Tag>(0), r_.readU4());
        break;
      }
      case cp::kClass:
        // Name index 5 is stored as 21, and resolvePoolEntries gets 5 back with >> 2.
        pool_->set(i, tag, r_.readU2() * 4 + 1);  // odd: not resolved yet
        break;
      case cp::kString:
        pool_->set(i, tag, r_.readU2());
        break;
      case cp::kFieldref:
      case cp::kMethodref:
      case cp::kInterfaceMethodref:
      case cp::kNameAndType: {
        // Read in a statement of its own because C++ does not fix which operand of | is evaluated
        // first.
        uint32_t first = r_.readU2();
        pool_->set(i, tag, first << 16 | r_.readU2());
        break;
      }
      default:
        formatError();
    }
  }
  if (r_.remaining() < 0) formatError();
  // One slot per pool entry, so an index that utf8() accepts is also valid in facts_.
  facts_.assign(count > 0 ? count : 0, Utf8Facts());
  resolvePoolEntries();
}

// Works in three passes. Pairs are rewritten last because the pass over member references still
// reads them as raw Utf8 indices, and many references may share one pair.
void Parser::resolvePoolEntries() {
  int count = pool_->count();
  for (int i = 1; i < count; i++) {  // String constants become interned Strings
    if (pool_->tagAt(i) != cp::kString) continue;
    uint32_t text = pool_->valueAt(i);
    const std::string& bytes = utf8(text);  // checks the index first
    // String constants that name the same Utf8 entry share one interned object, and the memory
    // manager is asked once.
    ObjectHeader*& s = facts_[text].string;
    if (s == nullptr) s = space_.memory.internString(bytes);
    if (s == nullptr) raise(linkerr::outOfMemory());
    pool_->set(i, cp::kString, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(s)));
  }
  std::vector<PairUse> use(count, kUnused);
  for (int i = 1; i < count; i++) {  // classes and member references
    int tag = pool_->tagAt(i);
    if (tag == cp::kClass) {
      uint32_t nameIndex = pool_->valueAt(i) >> 2;
      checkOnce(nameIndex, kClassNameChecked);
      // From here on the Utf8 entry's value is the address of the dotted name's String, while its
      // text keeps the slashes.
      if (pool_->valueAt(static_cast<int>(nameIndex)) == 0) {  // the first Class entry of this name
        std::string name = dotted(utf8(nameIndex));
        ObjectHeader* javaName = space_.memory.internString(name);
        if (javaName == nullptr) raise(linkerr::outOfMemory());
        pool_->set(static_cast<int>(nameIndex), cp::kUtf8, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(javaName)));
        pool_->setClassName(i, static_cast<int>(nameIndex), std::move(name));
      } else {
        // Later Class entries on the same Utf8 pass an empty name, as the first one already handed
        // the text over.
        pool_->setClassName(i, static_cast<int>(nameIndex), {});
      }
    } else if (tag == cp::kFieldref || tag == cp::kMethodref || tag == cp::kInterfaceMethodref) {
      int classIndex = pool_->memberClassIndex(i);
      int pairIndex = pool_->valueAt(i) & 0xffff;
      if (!pool_->has(classIndex, cp::kClass) || !pool_->has(pairIndex, cp::kNameAndType)) formatError();
      PairUse wanted = tag == cp::kFieldref ? kFieldPair : kMethodPair;
      if (use[pairIndex] == wanted) continue;  // checked already
      // One pair cannot serve both a field and a method reference, since a descriptor has either
      // the field form or the method form.
      if (use[pairIndex] != kUnused) formatError();
      use[pairIndex] = wanted;
      uint32_t pair = pool_->valueAt(pairIndex);
      checkMember(pair >> 16, pair & 0xffff, wanted == kMethodPair);
    }
  }
  for (int i = 1; i < count; i++) {  // name-and-type pairs become ids and codes
    if (pool_->tagAt(i) != cp::kNameAndType) continue;
    uint32_t pair = pool_->valueAt(i);
    utf8(pair >> 16);  // checks an unused pair too
    utf8(pair & 0xffff);
    if (use[i] == kFieldPair) {
      uint32_t id = fieldNameId(pair >> 16);
      // The cast keeps a negative type code out of the id's half: -2 becomes 0xfffe instead of
      // 0xfffffffe.
      pool_->set(i, cp::kNameAndType, id << 16 | static_cast<uint16_t>(fieldType(pair & 0xffff)));
    } else if (use[i] == kMethodPair) {
      uint32_t id = methodNameId(pair >> 16);
      pool_->set(i, cp::kNameAndType, id << 16 | methodCode(pair & 0xffff));
    }
  }
}

// ---------------------------------------------------------------- members

// A member's name id and type or descriptor code as one key, for duplicate checks.
uint32_t memberKey(SymbolId name, uint16_t code) { return static_cast<uint32_t>(name) << 16 | code; }

void Parser::parseFields() {
  uint32_t count = r_.readU2();
  std::unordered_set<uint32_t> seen;
  // Stops as soon as a read has run past the end, so a false count does not keep the loop going;
  // the remainder test in parse() rejects the file if nothing else does first.
  for (uint32_t i = 0; i < count && r_.remaining() >= 0; i++) {
    KniFieldID f;
    f.access = r_.readU2();
    uint32_t nameIndex = r_.readU2(), descriptorIndex = r_.readU2();
    checkMember(nameIndex, descriptorIndex, false);
    f.nameId = fieldNameId(nameIndex);
    f.type = fieldType(descriptorIndex);
    // Fields may share a name if their types differ; the same name and type twice is a defect.
    if (!seen.insert(memberKey(f.nameId, static_cast<uint16_t>(f.type))).second) formatError();
    // Only the low byte must match exactly, so 0x1019 passes and 0x1a does not.
    if ((access_ & kAccessInterface) && (f.access & 0xff) != kInterfaceFieldAccess) formatError();
    if (mixedVisibility(f.access)) formatError();
    if ((f.access & kAccessFinal) && (f.access & kAccessVolatile)) formatError();
    parseAttributes(&f, nullptr, nullptr);
    info_->fields.push_back(f);
  }
}

void Parser::parseMethods() {
  uint32_t count = r_.readU2();
  std::unordered_set<uint32_t> seen;
  for (uint32_t i = 0; i < count && r_.remaining() >= 0; i++) {
    MethodInfo m;
    m.access = r_.readU2();
    uint32_t nameIndex = r_.readU2(), descriptorIndex = r_.readU2();
    const std::string& name = utf8(nameIndex);
    const std::string& descriptor = utf8(descriptorIndex);
    bool isInitializer = name == "<clinit>";
    if (isInitializer) {
      checkOnce(descriptorIndex, kMethodTypeChecked);  // its name is exempt, its descriptor is not
    } else {
      checkMember(nameIndex, descriptorIndex, true);
      if (name == "<init>") m.access |= methodflag::kConstructor;
    }
    m.descriptor = methodCode(descriptorIndex);
    m.nameId = methodNameId(nameIndex);
    // A <clinit> with any other descriptor is not treated as the class initializer and keeps its
    // declared flags.
    if (isInitializer && m.descriptor == method::kVoidNoArgs) {
      // The declared flags in the mask give way to static. As native and abstract are cleared too,
      // the initializer must bring a Code attribute.
      m.access = (m.access & ~kClearedOnInitializer) | methodflag::kClassInitializer | method::kStatic;
      m.staticValueCount = staticValues_;
      // Cleared once handed over, so that parse() does not add a second initializer.
      staticValues_ = 0;
    }
    if (!seen.insert(memberKey(m.nameId, m.descriptor)).second) formatError();
    bool initializer = m.is(methodflag::kClassInitializer);
    if ((access_ & kAccessInterface) && !initializer &&
        (m.access & kInterfaceMethodAccess) != kInterfaceMethodAccess) {
      formatError();
    }
    if ((m.access & kAccessAbstract) && (m.access & kNotWithAbstract)) formatError();
    if (m.is(methodflag::kConstructor) && (m.access & kNotOnConstructor)) formatError();
    if (mixedVisibility(m.access)) formatError();
    LinkContextScope context(m.nameId);  // parse() named the class
    parseAttributes(nullptr, &m, nullptr);
    // Together with the first test in parseCode this makes Code required for ordinary methods and
    // forbidden for native and abstract ones.
    if (!(m.access & (kAccessNative | kAccessAbstract)) && m.bytecode.empty()) formatError();
    if (m.access & kAccessNative) {
      // The trap stays in place unless ROM mode supplies a binding. The leaf test comes after that
      // because it asks about the code finally chosen.
      m.code = space_.errorTrap;
      if (space_.romMode && space_.bindNative) m.code = space_.bindNative(info_->name, name, descriptor);
      if (space_.isLeafNative && space_.isLeafNative(m.code)) m.access |= methodflag::kLeafNative;
    }
    info_->methods.push_back(std::move(m));
  }
}

// ---------------------------------------------------------------- attributes

void Parser::parseAttributes(KniFieldID* field, MethodInfo* method, MethodInfo* code) {
  uint32_t count = r_.readU2();
  for (uint32_t i = 0; i < count && r_.remaining() >= 0; i++) {
    const std::string& name = utf8(r_.readU2());
    int64_t length = r_.readU4();
    // Signed 64-bit arithmetic lets a length beyond the data give a negative end instead of
    // wrapping. With 20 bytes left and a length of 6, the handler must leave exactly 14.
    int64_t end = r_.remaining() - length;  // where the attribute must leave the reader
    if (method != nullptr && name == "Code") {
      parseCode(*method);
    } else if (field != nullptr && name == "ConstantValue" && field->isStatic()) {
      // On an instance field this attribute falls through to the skip below.
      parseConstantValue(*field);
    } else if (code != nullptr && name == "StackMap") {
      parseStackMap(*code);
    } else if (method != nullptr && name == "StackMap") {
      formatError();  // only inside Code
    } else if (method != nullptr && name == "Exceptions") {
      parseExceptions(*method);
    } else {
      r_.skip(length);
    }
    if (r_.remaining() != end) formatError();
  }
}

void Parser::parseCode(MethodInfo& m) {
  // Code is never empty once accepted, so nonempty bytecode here means a second Code attribute.
  if ((m.access & (kAccessNative | kAccessAbstract)) || !m.bytecode.empty()) formatError();
  m.maxStack = static_cast<uint16_t>(r_.readU2());
  m.maxLocals = static_cast<uint16_t>(r_.readU2());
  int64_t length = r_.readU4();
  // Tested before the read so that a false length cannot size the buffer.
  if (length < 1 || length > r_.remaining()) formatError();
  r_.readInto(static_cast<size_t>(length), &m.bytecode);
  uint32_t handlers = r_.readU2();
  if (handlers > 0) {
    // Each handler takes four 16-bit values, 8 bytes in the file, and becomes four words in the
    // table.
    if (8 * static_cast<int64_t>(handlers) > r_.remaining()) formatError();
    m.handlers.reserve(4 * handlers + 1);
    for (uint32_t h = 0; h < handlers; h++) {
      int32_t start = static_cast<int32_t>(r_.readU2()), end = static_cast<int32_t>(r_.readU2());
      int32_t handler = static_cast<int32_t>(r_.readU2()), catchType = static_cast<int32_t>(r_.readU2());
      // The end is exclusive and may equal the code length: with 10 bytes of code, 4 to 10 is
      // accepted and 4 to 4 is not.
      if (start >= end || end > length) formatError();
      m.handlers.insert(m.handlers.end(), {start, end, handler, catchType});
    }
    m.handlers.push_back(0);  // the spare word
    m.access |= methodflag::kHasHandlers;
  }
  parseAttributes(nullptr, nullptr, &m);
}

void Parser::parseConstantValue(KniFieldID& f) {
  int index = static_cast<int>(r_.readU2());
  if (f.access & (fieldflag::kInlinedConstant | fieldflag::kStoredConstant)) formatError();  // a second one
  int needed = 0;
  switch (f.type) {
    case type::kFloat:
    case type::kDouble:
    case type::kInt:
    case type::kLong: needed = f.type; break;
    case type::kBoolean:
    case type::kChar:
    case type::kByte:
    // The small integer types have no constant kind of their own and take an int constant.
    case type::kShort: needed = type::kInt; break;
    default:
      // Other types are looked up as classes, and only String is accepted; otherwise needed stays
      // 0 and the test below fails.
      if (Linker::nameOf(ClassRegistry::byId(f.type)) == "java.lang.String") needed = cp::kKindString;
  }
  if (needed == 0 || pool_->constantKind(index) != needed) formatError();
  // A final constant is marked as inlined and adds nothing to the count. A non-final one is stored
  // by <clinit>, so each lowers the counter by one.
  if (f.access & kAccessFinal) {
    f.access |= fieldflag::kInlinedConstant;
  } else {
    f.access |= fieldflag::kStoredConstant;
    staticValues_--;
  }
  // For a String this is already the interned object's address, since the pool was resolved before
  // the fields.
  f.value = pool_->valueAt(index);
  // The high word sits at index and the low word in the slot after it, as parseConstantPool stored
  // them.
  if (type::isWide(f.type)) f.value2 = pool_->valueAt(index + 1);
}

void Parser::parseExceptions(MethodInfo& m) {
  uint32_t count = r_.readU2();
  if (count == 0) return;
  // The flag set below also serves to detect a second nonempty Exceptions attribute.
  if (2 * static_cast<int64_t>(count) > r_.remaining() || m.is(methodflag::kHasExceptions)) formatError();
  m.access |= methodflag::kHasExceptions;
  for (uint32_t i = 0; i < count; i++) {
    // The entries are only checked to be classes; the list itself is not kept.
    if (!pool_->has(static_cast<int>(r_.readU2()), cp::kClass)) formatError();
  }
}

// ---------------------------------------------------------------- stack maps

void Parser::parseStackMap(MethodInfo& m) {
  // Even a map of zero frames has its count word, so a nonempty vector reliably means a second
  // StackMap.
  if (!m.stackMap.empty()) formatError();
  uint32_t frames = r_.readU2();
  // For two frames this makes 7 words: the count, offsets at 1 and 2, list positions at 3 to 6,
  // and the first list at 7.
  std::vector<uint32_t> map(3 * frames + 1, 0);
  map[0] = frames;
  std::unordered_multimap<uint32_t, uint32_t> lists;  // hash of a list's types -> its position
  for (uint32_t i = 0; i < frames && r_.remaining() >= 0; i++) {
    map[1 + i] = r_.readU2();
    // The call may grow map and move its storage. This works because C++17 evaluates the right
    // side of an assignment before the left, so the element is located afterwards.
    map[frames + 1 + 2 * i] = parseTypeList(map, lists, m.maxLocals);
    map[frames + 2 + 2 * i] = parseTypeList(map, lists, m.maxStack);
  }
  m.stackMap = std::move(map);
}

// Reads one list into the pool behind the frames, or finds an equal one
// there by its hash; answers its position (0 for an empty list).
uint32_t Parser::parseTypeList(std::vector<uint32_t>& map, std::unordered_multimap<uint32_t, uint32_t>& lists,
                               int bound) {
  uint32_t length = r_.readU2();
  std::vector<uint32_t>& list = typeList_;
  list.clear();
  uint32_t hash = 2166136261u;
  int words = 0;
  for (uint32_t i = 0; i < length && r_.remaining() >= 0; i++) {
    uint32_t tag = r_.readU1();
    if (tag >= stackmap::kTagCount) formatError();
    uint32_t t = tag;
    // Class index 5 becomes 12, and for tag 8 a `new` at offset 5 becomes 0x20005.
    if (tag == 7) t = stackmap::kObject + r_.readU2();
    if (tag == 8) t = stackmap::kUninitialized + r_.readU2();
    // A double or long is one list element but two words. With a bound of 3, an int and a long
    // fit, and another int is rejected.
    words += (tag == 3 || tag == 4) ? 2 : 1;
    if (words > bound) formatError();
    list.push_back(t);
    hash = (hash ^ t) * 16777619u;
  }
  // Position 0 holds the frame count, so it can never be a real list and is free to mean empty.
  if (list.empty()) return 0;
  auto [first, last] = lists.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    uint32_t at = it->second;
    // The hash only narrows the search; comparing length and contents keeps two lists with the
    // same hash apart.
    if (map[at] == list.size() && std::equal(list.begin(), list.end(), map.begin() + at + 1)) return at;
  }
  auto at = static_cast<uint32_t>(map.size());
  map.push_back(static_cast<uint32_t>(list.size()));
  map.insert(map.end(), list.begin(), list.end());
  lists.emplace(hash, at);
  return at;
}

}  // namespace

LinkStatus ClassFileParser::parseClass(const uint8_t* data, size_t length, ClassDescriptor* cls) {
  ClassSpace& space = ClassSpace::current();
  // Taken before the parser runs, so that rolling back drops the ids added during this parse.
  SymbolTable::Mark methods = space.methodNames.mark(), fields = space.fieldNames.mark(),
                    descriptors = space.descriptors.mark();
  Parser parser(data, length, cls);
  LinkStatus status = guard([&] { parser.parse(); });
  // A status that tests false means success. On failure take() is not called, and the unfinished
  // ClassInfo dies with the parser.
  if (!status) {
    ClassInfo::attach(cls, parser.take());
  } else {
    // Nothing keeps the ids of a class that failed to parse.
    space.methodNames.rollBack(methods);
    space.fieldNames.rollBack(fields);
    space.descriptors.rollBack(descriptors);
  }
  return status;
}

}  // namespace vylo
