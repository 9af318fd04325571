#include "vm/vm_start.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "classes/class_model.h"
#include "classes/class_registry.h"
#include "generated/java_layout.h"
#include "classes/symbol_table.h"
#include "classes/utf8.h"
#include "vm/run_state.h"
#include "vm/async_call.h"
#include "vm/collector_roots.h"
#include "vm/event_queue.h"
#include "vm/exception_name_line.h"
#include "vm/event_ring.h"
#include "vm/fatal.h"
#include "vm/heap.h"
#include "vm/host_console.h"
#include "vm/host_vm_hooks.h"
#include "vm/java_call.h"
#include "vm/kni.h"
#include "vm/known_classes.h"
#include "vm/lock_table.h"
#include "vm/mark_compact.h"
#include "vm/mark_sweep.h"
#include "vm/native_call_state.h"
#include "vm/native_handle_holder.h"
#include "vm/native_stack.h"
#include "vm/trap_faults.h"
#include "vm/scheduler.h"
#include "vm/stack_limit.h"
#include "vm/string_intern.h"
#include "vm/thread_sync.h"
#include "vm/throw.h"
#include "vm/type_check.h"
#include "vm/upcalls.h"
#include "vm/vm_roots.h"
#include "vm/vm_thread.h"

extern "C" {
extern const uint32_t vylo_rom_method_names[];
extern const uint32_t vylo_rom_field_names[];
extern const uint32_t vylo_rom_descriptors[];
}

#define KERNEL_ENTRY(id, symbol, words, flags, ...) extern "C" void symbol();
#include "vm/kernel_entries.def"
#undef KERNEL_ENTRY

namespace vylo {

static_assert(offsetof(IsolateObject, arguments) == layout::Isolate::arguments);
static_assert(offsetof(IsolateObject, spare) == layout::Isolate::spare);
static_assert(offsetof(IsolateObject, runStateSync) == layout::Isolate::runStateSync);
static_assert(offsetof(IsolateObject, allowedState) == layout::Isolate::allowedState);
static_assert(offsetof(IsolateObject, requestedStateAddress) == layout::Isolate::requestedStateAddress);
static_assert(offsetof(IsolateObject, currentState) == layout::Isolate::currentState);
static_assert(offsetof(IsolateObject, pendingState) == layout::Isolate::pendingState);
static_assert(offsetof(IsolateObject, spareWord) == layout::Isolate::spareWord);
static_assert(sizeof(IsolateObject) == layout::Isolate::kInstanceSize);

ObjectHeader* VM::mainIsolate_ = nullptr;
ObjectHeader* VM::uncaughtHandler_ = nullptr;
ObjectHeader* VM::propertyProvider_ = nullptr;
int32_t VM::exitCode_ = 0;
uint8_t VM::exceptFlag_ = 0;

namespace {
// The host thread's native-call state: records and roots of kernel code
// that runs on the VM thread's own stack.
uint32_t hostCallState[ncs::kDefaultWords];

ObjectHeader* orFatal(ObjectHeader* object) {
  if (object == nullptr) fatalError("heap too small to start the virtual machine");
  return object;
}
}  // namespace

// ---------------------------------------------------------------- start

// By name from the class registry (after installClassTables).
void VM::installKnownClasses() {
  KnownClasses::clear();
  for (int k = 0; k < static_cast<int>(KnownClass::Count); k++) {
    auto known = static_cast<KnownClass>(k);
    KnownClasses::set(known, ClassRegistry::findByName(KnownClasses::javaName(known), true));
  }
}

void VM::installClassTables() {
  // The kernel's classes, kept from one start to the next like the ROM.
  static ClassModel kernelModel;
  ClassModel::makeCurrent(kernelModel);
  ArrayObject* classes = VmRoots::romClassTable();
  ClassRegistry::resetLoaded();
  ClassRegistry::setRomClasses(arrayData<ClassDescriptor*>(classes), classes->length);
  SymbolTables::create(reinterpret_cast<const RomSymbolPart*>(vylo_rom_method_names),
                       reinterpret_cast<const RomSymbolPart*>(vylo_rom_field_names),
                       reinterpret_cast<const RomSymbolPart*>(vylo_rom_descriptors));
  ArrayObject* strings = VmRoots::romStringTable();
  Utf8::setInternTables({arrayData<StringObject*>(strings), strings->length}, {});
}

void VM::createMainIsolate(int argc, const char* const* argv) {
  ArrayObject* arguments = Utf8::toStringArrayOrNull(argc, argv);
  if (arguments == nullptr) fatalError("heap too small for the arguments");
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&arguments));

  // Pinned: the kernel keeps its address for the whole run.
  Heap::pinNextAllocation();
  auto* isolate = reinterpret_cast<IsolateObject*>(orFatal(Heap::newObjectOrNull(KnownClasses::get(KnownClass::Isolate))));
  isolate->spareWord = -1;
  mainIsolate_ = &isolate->header;
  LockTable::reset(VmRoots::lockTableSize());

  Heap::pinNextAllocation();
  ObjectHeader* thread = orFatal(Heap::newObjectOrNull(KnownClasses::get(KnownClass::Thread)));
  reinterpret_cast<JavaThread*>(thread)->target = &isolate->header;
  VMThread* main = VMThreads::create(thread, &isolate->header, nullptr);
  Scheduler::setPriority(main, kMainPriority);

  isolate->runStateSync = ThreadSyncs::create();
  isolate->requestedStateAddress = Vylo_setRunStateObject(isolate->runStateSync);
  isolate->allowedState = *isolate->requestedStateAddress;
  isolate->arguments = arguments;
  NativeCalls::restoreTop(top);

  VMThreads::start(main, false);
}

namespace {
// The stress interval VYLO_GC_STRESS asks for (0: none), and whether a
// program of the test runner has started in this process.
uint32_t stressInterval = 0;
bool programStarted = false;

bool stressWaitsForProgram() {
  const char* start = std::getenv("VYLO_GC_STRESS_START");
  return start != nullptr && std::strcmp(start, "program") == 0 && !programStarted;
}
}  // namespace

// The collectors, and the heap's test modes from the environment:
// VYLO_GC_STRESS=N collects and compacts before every N-th allocation and
// verifies the heap after each (from the run's start, or with
// VYLO_GC_STRESS_START=program from the test runner's first program on);
// VYLO_GC_LOG=1 prints every collection.
void VM::installCollectors() {
  CollectorRoots::recordHostStack();
  CollectorRoots::setReferenceStatics(VmRoots::slot(root::kReferenceStaticsStart),
                                      VmRoots::slot(root::kReferenceStaticsEnd));
  MarkSweepCollector::install();
  MarkCompactCollector::install();
  const char* stress = std::getenv("VYLO_GC_STRESS");
  long interval = stress != nullptr ? std::strtol(stress, nullptr, 10) : 0;
  stressInterval = interval > 0 ? static_cast<uint32_t>(interval) : 0;
  Heap::setStressInterval(stressWaitsForProgram() ? 0 : stressInterval);
  if (interval > 0) Heap::setVerifying(true);
  const char* log = std::getenv("VYLO_GC_LOG");
  Heap::setLogging(log != nullptr && log[0] == '1');
}

void VM::programStarts() {
  programStarted = true;
  Heap::setStressInterval(stressInterval);
}

bool VM::runsProgram() { return programStarted; }

// The kernel entries' addresses by id, for the fault handler's traps.
static const uint32_t* kernelEntryAddresses() {
  static const uint32_t table[] = {
#define KERNEL_ENTRY(id, symbol, words, flags, ...) reinterpret_cast<uint32_t>(&symbol),
#include "vm/kernel_entries.def"
#undef KERNEL_ENTRY
  };
  return table;
}

int32_t VM::start(int argc, const char* const* argv) {
  VmRoots::install();
  installClassTables();
  installKnownClasses();
  TrapFaults::install(kernelEntryAddresses());
  exitCode_ = 0;
  exceptFlag_ = 0;
  mainIsolate_ = nullptr;
  uncaughtHandler_ = nullptr;
  propertyProvider_ = nullptr;
  NativeCalls::activate(hostCallState, ncs::kDefaultWords);
  StackLimit::setUnlimited();
  // Heavy natives run there; it stays from the first run to the process's end.
  if (!NativeStack::exists() && !NativeStack::create()) fatalError("no memory for the native stack");
  // A collection may run while the heap preallocates: no root may still
  // name an object of a previous run's heap.
  Throw::forgetPreallocatedErrors();
  if (!Heap::initRuntime()) fatalError("no memory for the heap");
  installCollectors();
  VmRoots::setSlot(root::kHeapLow, Heap::heapLow());
  VmRoots::setSlot(root::kHeapEnd, Heap::heapHigh());
  Throw::preallocateErrors();
  Scheduler::init();
  Scheduler::setUncaughtHandler(&VM::uncaughtException);
  Throw::setThrowHook(&VM::reportThrow);
  Heap::setRunRoots(&VM::visitRoots);
  if (!StringIntern::initInternTable()) fatalError("heap too small to start the virtual machine");
  createMainIsolate(argc, argv);
  Scheduler::start();
  // Back to plain C: the main thread first runs in runForHost.
  NativeCalls::resumeLevel(reinterpret_cast<RegisterSaveRecord*>(hostCallState + 1));
  StackLimit::setUnlimited();
  return 0;
}

int32_t VM::runForHost(int32_t ms) { return Scheduler::runForHost(ms); }

// ---------------------------------------------------------------- end

void VM::exit(int32_t code) {
  exitCode_ = code;
  Scheduler::requestExit();
  Scheduler::wakeHost();
}

void VM::visitRoots(Heap::RootVisitor visit, void* context) {
  for (ObjectHeader** root : {&mainIsolate_, &uncaughtHandler_, &propertyProvider_}) {
    if (*root != nullptr) visit(root, context);
  }
  StringIntern::visitRoots(visit, context);
  EventRings::visitRoots(visit, context);
  NativeHandleHolder::visitRoots(visit, context);
}

void VM::releaseCodeImage() { NativeHandleHolder::release(); }

void VM::shutdown() {
  mainIsolate_ = nullptr;
  uncaughtHandler_ = nullptr;
  propertyProvider_ = nullptr;
  EventRings::installDrain(nullptr);
  Vylo_setRunStateObject(nullptr);
  EventQueues::setSystem(nullptr);  // goes with the heap: the host's posts are dropped
  Heap::cleanupAll();
  AsyncCalls::endAll();  // completers forget their records before the heap goes
  Scheduler::shutdown();
  releaseCodeImage();  // no Java runs any more
  StringIntern::clear();
  Heap::releaseChunks();
  ClassRegistry::resetLoaded();
  NativeCalls::deactivate();
  StackLimit::setUnlimited();
}

ObjectHeader* VM::setPropertyProvider(ObjectHeader* provider) {
  ObjectHeader* previous = propertyProvider_;
  propertyProvider_ = provider;
  return previous;
}

ObjectHeader* VM::runStateSync() {
  if (mainIsolate_ == nullptr) Throw::raise(KnownClass::NullPointerException);
  return &reinterpret_cast<IsolateObject*>(mainIsolate_)->runStateSync->header;
}

ObjectHeader** VM::systemStream(const char* name) {
  static ClassDescriptor* system = nullptr;
  if (system == nullptr) system = Upcall::findLinkedClass("java.lang.System");
  int32_t address = system == nullptr ? 0 : KNI::getFieldID(system, name, "Ljava/io/PrintStream;", true);
  if (address == 0) fatalError("java.lang.System has no print stream field");
  return reinterpret_cast<ObjectHeader**>(address);
}

// With -Xexcept every throw is shown where it starts, before any handler
// takes it (the preallocated OutOfMemoryError excepted: it may not print).
void VM::reportThrow(ObjectHeader* exception) {
  static bool reporting = false;  // a throw inside printStackTrace is not shown again
  if (!exceptFlag_ || reporting || exception == Heap::outOfMemoryError() || *systemStream("err") == nullptr) return;
  reporting = true;
  for (const char* c = "\nThrowing "; *c != 0; c++) OPL_os_consolePutChar(*c);
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&exception);
  CodeAddress print = exception->vtable->slots[layout::Throwable::slot_printStackTrace];
  callJava(print, reinterpret_cast<uint32_t>(exception));
  NativeCalls::restoreTop(top);
  reporting = false;
}

// The handler's handle is the first method of its AppErrorListener table.
void VM::uncaughtException(ObjectHeader* exception) {
  ObjectHeader* handler = uncaughtHandler_;
  InterfaceTable* table = nullptr;
  if (handler != nullptr) {
    table = TypeCheck::interfaceTable(handler, Upcall::findLinkedClass("com.vylo.vm.AppErrorListener"));
    if (table == nullptr) fatalError("the uncaught-exception handler is no AppErrorListener");
  }
  // The preallocated OutOfMemoryError has neither message nor backtrace: its
  // name is all printStackTrace would show, and a full heap could not even
  // inflate the console stream's monitor for it.
  if (table == nullptr && exception == Heap::outOfMemoryError()) {
    writeExceptionNameLine(exception);
    return;
  }
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&exception);
  ObjectHeader* failure = table != nullptr
      ? callJava(table->methods[0], reinterpret_cast<uint32_t>(handler), reinterpret_cast<uint32_t>(exception))
      : callJava(exception->vtable->slots[layout::Throwable::slot_printStackTrace], reinterpret_cast<uint32_t>(exception));
  NativeCalls::restoreTop(top);
  if (failure != nullptr && Throw::isInstanceOf(failure, KnownClass::OutOfMemoryError)) {
    writeExceptionNameLine(exception);  // no room to show more
  } else if (failure != nullptr) {
    std::fprintf(stderr, table != nullptr ? "exception in the uncaught-exception handler\n"
                                          : "exception in printStackTrace\n");
  }
}

}  // namespace vylo

// ---------------------------------------------------------------- the host's hooks

namespace vylo::host {

namespace {
void startRun(int32_t argc, const char* const* argv) { VM::start(argc, argv); }
int32_t exitCodeOfRun() { return VM::exitCode(); }
constexpr VmRunHooks kHooks = {startRun, &VM::runForHost, exitCodeOfRun, &VM::shutdown, &VM::runsProgram};
static_assert(Scheduler::kRunEnded == kRunOver && Scheduler::kTimeUsed == kCallAgain &&
              Scheduler::kForever == kNoTimer, "the scheduler answers the host in the hooks' terms");
}  // namespace

const VmRunHooks& vmRunHooks() { return kHooks; }

}  // namespace vylo::host
