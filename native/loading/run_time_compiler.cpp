/*
 * Holds the one compiler state of the running system. The constructor sets up what lasts: the name
 * tables, the class space and the table of kernel addresses handed to the code store. It then
 * calls reset, which builds the store, the emitter on it and the translator on that. Later calls
 * replace these three alone, so references from store() or translator() die with them.
 */
#include "native/loading/run_time_compiler.h"

#include "classes/symbol_table.h"
#include "compiler/codestore/code_space.h"
#include "vm/heap.h"
#include "vm/kernel_entries.h"
#include "vm/scheduler.h"
#include "vm/slice_timer.h"
#include "vm/vm_start.h"

// The entry list is expanded twice: here into declarations, in the constructor into addresses
// stored by KernelEntry id.
#define KERNEL_ENTRY(id, symbol, words, flags, ...) extern "C" void symbol();
#include "vm/kernel_entries.def"
#undef KERNEL_ENTRY

extern "C" uint32_t vylo_static_area[];

namespace vylo {

namespace {
uint32_t addressOf(void (*f)()) { return reinterpret_cast<uint32_t>(f); }
}  // namespace

RunTimeCompiler& RunTimeCompiler::get() {
  // Made on the heap and not deleted, so no destructor runs at exit.
  static RunTimeCompiler* compiler = new RunTimeCompiler();
  return *compiler;
}

RunTimeCompiler::RunTimeCompiler() {
  SymbolTables& tables = SymbolTables::current();
  methodNames_ = std::make_unique<RuntimeNameTable>(tables.methodNames);
  fieldNames_ = std::make_unique<RuntimeNameTable>(tables.fieldNames);
  descriptors_ = std::make_unique<RuntimeNameTable>(tables.descriptors);
  space_ = std::make_unique<ClassSpace>(memory_, *methodNames_, *fieldNames_, *descriptors_, false);
  // Natives of suite classes have no C function: calling one raises Error.
  space_->errorTrap = addressOf(vylo_trap_error);
  space_->bindNative = [](std::string_view, std::string_view, std::string_view) { return CodeAddress(0); };
#define KERNEL_ENTRY(id, symbol, words, flags, ...) \
  symbols_.entries[static_cast<int>(KernelEntry::id)] = addressOf(symbol);
#include "vm/kernel_entries.def"
#undef KERNEL_ENTRY
  symbols_.variables[static_cast<int>(KernelVariable::RescheduleFlag)] =
      reinterpret_cast<uint32_t>(&vylo_reschedule_flag);
  symbols_.variables[static_cast<int>(KernelVariable::StaticArea)] = reinterpret_cast<uint32_t>(vylo_static_area);
  symbols_.variables[static_cast<int>(KernelVariable::CurrentThread)] =
      reinterpret_cast<uint32_t>(Scheduler::currentThreadWord());
  symbols_.variables[static_cast<int>(KernelVariable::HeapRegion)] =
      reinterpret_cast<uint32_t>(Heap::allocationRegion());
  symbols_.variables[static_cast<int>(KernelVariable::DecimalDigits)] = reinterpret_cast<uint32_t>(&vylo_decimal_digits);
  CodeSpace::setFatalHandler([](const char* message) { VM::fatalError(message); });
  // Comes last because the CodeSpace is built from symbols_, which must be filled by now.
  reset();
}

void RunTimeCompiler::reset() {
  // Users go before what they refer to: translator, emitter, store.
  translator_.reset();
  emitter_.reset();
  store_.reset();
  store_ = std::make_unique<CodeSpace>(symbols_);
  emitter_ = std::make_unique<ArmEmitter>(*store_);
  emitter_->reset();
  translator_ = std::make_unique<MethodTranslator>(*emitter_);
  // Code pages split long methods; the pieces keep them findable.
  translator_->setCompileFlags(MethodTranslator::kRecordPieces);
}

}  // namespace vylo
