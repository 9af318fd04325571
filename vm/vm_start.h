// Start and end of a VM run, driven by the host on the VM thread:
//
//   VM::start(argc, argv)         heap, kernel tables, main isolate and main
//                                 thread (nothing Java runs yet)
//   VM::runForHost(ms)            lends the processor to Java threads: -3 the
//                                 run ended, -1 the time ran out, else ms to
//                                 the next timed wake-up
//   VM::exitCode()                the code of the last VM::exit (0 at start)
//   VM::shutdown()                releases the run; a later start begins afresh
//
// The main thread runs the class initialisers of the start-up list, then
// com.vylo.ams.Main.main with the arguments. The run ends when System.exit
// is called or the last started thread ended.
#pragma once

#include <cstdint>

#include "vm/heap.h"
#include "layout/object_layout.h"

namespace vylo {

struct ThreadSync;

// com.vylo.vm.Isolate, the running application environment.
struct IsolateObject {
  ObjectHeader header;
  ArrayObject* arguments;  // String[]
  ObjectHeader* spare;
  ThreadSync* runStateSync;
  int32_t allowedState;           // refreshed from the host's requested state
  int32_t* requestedStateAddress;  // the host's word
  int32_t currentState;
  int32_t pendingState;
  int32_t spareWord;  // -1
};

class VM {
 public:
  static constexpr int32_t kMainPriority = 5;

  // 0; stops the process through fatalError when the heap cannot be made.
  static int32_t start(int argc, const char* const* argv);
  static int32_t runForHost(int32_t ms);
  static int32_t exitCode() { return exitCode_; }
  static void shutdown();
  // End of the run: the running suite's code pages are given back.
  static void releaseCodeImage();

  // From Java (System.exit): stores the code and hands over to the host,
  // whose runForHost then answers -3.
  static void exit(int32_t code);
  // Writes the message through the host's fatal-error output
  // ("OPL_os_fatalError: " + message) and ends the process with a non-zero
  // status; the VM thread never runs Java again.
  [[noreturn]] static void fatalError(const char* message, const ObjectHeader* exception = nullptr);

  // The application manager's state moves on the main isolate
  // (NullPointerException without one). A request: kStateAlready for the
  // current state, kStateRefused above the host's requested state, else
  // kStateRequested after telling the host. A report commits the pending
  // state (state 0 detaches the run-state object).
  static constexpr int32_t kStateRequested = 0;
  static constexpr int32_t kStateAlready = 1;
  static constexpr int32_t kStateRefused = 2;
  static int32_t stateRequest(int32_t state, int32_t reason);
  static void stateReport(int32_t state, int32_t reason);

  // The main isolate (com.vylo.vm.Isolate), null outside a run.
  static ObjectHeader* mainIsolate() { return mainIsolate_; }
  // Its run-state sync; NullPointerException without a run.
  static ObjectHeader* runStateSync();
  static bool exceptFlag() { return exceptFlag_ != 0; }
  static void setExceptFlag() { exceptFlag_ = 1; }

  // The exception a thread did not catch: handed to the AppErrorListener set
  // by VM.setUncaughtExceptionHandler, else its printStackTrace.
  static void uncaughtException(ObjectHeader* exception);
  static void setUncaughtHandler(ObjectHeader* handler) { uncaughtHandler_ = handler; }
  // The device-identity provider System.getProperty asks last (null: none);
  // setting one returns the one it replaces.
  static ObjectHeader* propertyProvider() { return propertyProvider_; }
  static ObjectHeader* setPropertyProvider(ObjectHeader* provider);
  // The collectors' view of the kernel variables of a run.
  static void visitRoots(Heap::RootVisitor visit, void* context);
  // The variable of java.lang.System's "out" or "err" stream.
  static ObjectHeader** systemStream(const char* name);
  // The test runner's program starts. VYLO_GC_STRESS_START=program holds
  // the heap's stress mode back until the first program of the process
  // starts: the runtime's own start before it is the same in every test
  // run, and one run stresses it; runs after that stress from their start.
  static void programStarts();
  // Whether a program has started: its runs have no manager.
  static bool runsProgram();

 private:
  static void installCollectors();
  static void installKnownClasses();
  static void installClassTables();
  static void createMainIsolate(int argc, const char* const* argv);
  static void reportThrow(ObjectHeader* exception);

  static ObjectHeader* mainIsolate_;  // pinned
  static ObjectHeader* uncaughtHandler_;   // com.vylo.vm.AppErrorListener
  static ObjectHeader* propertyProvider_;  // com.vylo.lang.ImeiPropertyProvider
  static int32_t exitCode_;
  static uint8_t exceptFlag_;
};

}  // namespace vylo
