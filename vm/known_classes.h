// KnownClasses: the classes the kernel itself creates or tests against.
// They are exceptions it raises, strings, arrays the upcalls make. VM start
// installs them from the ROM image; until one is installed it is null and the
// kernel treats a request for it as fatal.
#pragma once

#include "layout/object_layout.h"

// KNOWN_CLASS(Id, Java name)
#define VYLO_KNOWN_CLASSES(X)                                                      \
  X(Object, "java.lang.Object")                                                    \
  X(Class, "java.lang.Class")                                                      \
  X(String, "java.lang.String")                                                    \
  X(Throwable, "java.lang.Throwable")                                              \
  X(Error, "java.lang.Error")                                                      \
  X(RuntimeException, "java.lang.RuntimeException")                                \
  X(NullPointerException, "java.lang.NullPointerException")                        \
  X(ArithmeticException, "java.lang.ArithmeticException")                          \
  X(ArrayIndexOutOfBoundsException, "java.lang.ArrayIndexOutOfBoundsException")    \
  X(StringIndexOutOfBoundsException, "java.lang.StringIndexOutOfBoundsException")  \
  X(IndexOutOfBoundsException, "java.lang.IndexOutOfBoundsException")              \
  X(ArrayStoreException, "java.lang.ArrayStoreException")                          \
  X(ClassCastException, "java.lang.ClassCastException")                            \
  X(NegativeArraySizeException, "java.lang.NegativeArraySizeException")           \
  X(IllegalArgumentException, "java.lang.IllegalArgumentException")                \
  X(IllegalMonitorStateException, "java.lang.IllegalMonitorStateException")        \
  X(IllegalThreadStateException, "java.lang.IllegalThreadStateException")          \
  X(InterruptedException, "java.lang.InterruptedException")                        \
  X(NoClassDefFoundError, "java.lang.NoClassDefFoundError")                        \
  X(OutOfMemoryError, "java.lang.OutOfMemoryError")                                \
  X(StackOverflowError, "java.lang.StackOverflowError")                            \
  X(IOException, "java.io.IOException")                                            \
  X(Isolate, "com.vylo.vm.Isolate")                                                \
  X(Thread, "java.lang.Thread")                                                    \
  X(VMThread, "com.vylo.vm.VMThread")                                              \
  X(Monitor, "com.vylo.vm.Monitor")                                                \
  X(ThreadSync, "com.vylo.vm.ThreadSync")                                          \
  X(EventQueue, "com.vylo.vm.EventQueue")                                          \
  X(SystemEventHandler, "com.vylo.vm.SystemEventHandler")                          \
  X(Reference, "java.lang.ref.Reference")                                          \
  X(Cleanup, "com.vylo.vm.Cleanup")                                                \
  X(BooleanArray, "[Z")                                                            \
  X(ByteArray, "[B")                                                               \
  X(CharArray, "[C")                                                               \
  X(ShortArray, "[S")                                                              \
  X(IntArray, "[I")                                                                \
  X(LongArray, "[J")                                                               \
  X(ObjectArray, "[Ljava.lang.Object;")                                            \
  X(StringArray, "[Ljava.lang.String;")

namespace vylo {

// The numbers follow the order of the list, starting at 0: Object is 0, Class is 1, String is 2.
// They serve as indexes into both table_ and the name array in javaName, so they must stay
// consecutive. Count comes last and equals the number of classes; it is not a class and must not
// be passed to the methods below, as it would index one past the end.
enum class KnownClass : int {
// Keeps the identifier and drops the Java name, which javaName picks from the same list. Because
// both expansions use one list, a row added or moved there changes the enum, the names and the
// table size together.
#define VYLO_KNOWN_ID(id, name) id,
  VYLO_KNOWN_CLASSES(VYLO_KNOWN_ID)
#undef VYLO_KNOWN_ID
      Count
};

// All state is static, so there is one table for the process. A class must be installed with set
// before get asks for it; code that can cope with a missing class uses find and tests for null.
class KnownClasses {
 public:
  // Replaces the entry without any check that cls really is the class k names, and passing null
  // makes the entry count as not installed.
  static void set(KnownClass k, ClassDescriptor* cls) { table_[static_cast<int>(k)] = cls; }
  // Null when not installed.
  static ClassDescriptor* find(KnownClass k) { return table_[static_cast<int>(k)]; }
  // Stops the VM when not installed: the kernel cannot go on without it.
  static ClassDescriptor* get(KnownClass k);
  // Works before any class is installed, which lets get name the missing one. The string is a
  // literal that the caller must not free.
  static const char* javaName(KnownClass k);
  // Only forgets the pointers; the descriptors themselves are not freed.
  static void clear();

 private:
  // Static storage starts out zeroed, so each entry is null until set fills it.
  static ClassDescriptor* table_[static_cast<int>(KnownClass::Count)];
};

}  // namespace vylo
