#include "compiler/romgen/class_order.h"

#include <algorithm>
#include <set>

#include "classes/class_info.h"
#include "classes/class_registry.h"
#include "classes/constant_pool.h"
#include "classes/linker.h"
#include "compiler/classfile/bytecodes.h"

namespace vylo {

// Strings and classes come first as the kernel knows them. The console
// stream's initialiser points System's streams at the console, and a trace
// needs Throwable and StringBuffer: all are ready before any other class's
// initialiser, so one that fails at start-up still shows its trace.
const std::vector<std::string> kInitialisedFirst = {
    "java.lang.Object",    "java.lang.Class",       "java.lang.String",
    "java.lang.System",    "com.vylo.io.ConsoleOutputStream", "java.lang.Throwable",
    "java.lang.StringBuffer",
};

namespace {

// Classes the initialiser of a class uses first: those it initialises by
// getstatic, putstatic, invokestatic or new.
std::vector<std::string> initialiserUses(const ClassInfo& info) {
  std::vector<std::string> uses;
  for (const MethodInfo& m : info.methods) {
    if (!m.is(methodflag::kClassInitializer)) continue;
    const uint8_t* code = m.bytecode.data();
    int length = static_cast<int>(m.bytecode.size());
    for (int pc = 0; pc < length;) {
      int n = bc::instructionLength(code, length, pc);
      if (n <= 0) break;
      int op = code[pc];
      if (op == bc::getstatic || op == bc::putstatic || op == bc::invokestatic || op == bc::new_) {
        int index = code[pc + 1] << 8 | code[pc + 2];
        const ConstantPool& pool = *info.pool;
        int classIndex = op == bc::new_ ? index : pool.memberClassIndex(index);
        if (pool.tagAt(classIndex) == cp::kClass) uses.push_back(pool.classNameAt(classIndex));
      }
      pc += n;
    }
  }
  return uses;
}

class Sorter {
 public:
  explicit Sorter(const std::vector<std::string>& names) : known_(names.begin(), names.end()) {}

  void visit(const std::string& name) {
    if (!known_.count(name) || done_.count(name) || active_.count(name)) return;  // a cycle: first come
    active_.insert(name);
    ClassDescriptor* cls = ClassRegistry::findByName(name, true);
    if (const ClassInfo* info = cls == nullptr ? nullptr : ClassInfo::of(cls)) {
      if (!info->superName.empty()) visit(info->superName);
      for (const std::string& iface : info->interfaceNames) visit(iface);
      for (const std::string& used : initialiserUses(*info)) visit(used);
    }
    active_.erase(name);
    done_.insert(name);
    order_.push_back(name);
  }
  std::vector<std::string> take() { return std::move(order_); }

 private:
  std::set<std::string> known_, done_, active_;
  std::vector<std::string> order_;
};

}  // namespace

std::vector<std::string> startupOrder(const std::vector<std::string>& sortedNames) {
  Sorter sorter(sortedNames);
  for (const std::string& name : kInitialisedFirst) sorter.visit(name);
  for (const std::string& name : sortedNames) sorter.visit(name);
  return sorter.take();
}

}  // namespace vylo
