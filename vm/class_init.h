// ClassInit: runs a class's static initialiser once, superclass first.
// It runs under the class's monitor; a failure is remembered, and every later
// use then raises NoClassDefFoundError.
//
// State: the class's initialisation-state byte when it has one (0 not
// initialised, 1 being initialised, 2 failed, 0xff initialised), else the
// flags (0x100000 begun, 0x200000 initialised, 0x40000 prepared, cleared on
// failure). The state is read again after the class lock is taken, so a
// second thread never mistakes a failed initialiser for a finished one.
#pragma once

#include "layout/object_layout.h"

namespace vylo {

class ClassInit {
 public:
  static constexpr uint8_t kNotInitialized = 0;
  static constexpr uint8_t kInitializing = 1;
  static constexpr uint8_t kFailed = 2;
  static constexpr uint8_t kInitialized = 0xff;

  // Throws the initialiser's Error (or in place of any other exception a
  // new Error naming the class and that exception), or NoClassDefFoundError
  // for a class that failed before.
  static void ensureInitialized(ClassDescriptor* cls);
  static void markFailed(ClassDescriptor* cls);
  static bool isInitialized(const ClassDescriptor* cls);

  // The class monitor, installed by the scheduler's start (entering may
  // block and switch threads): a second thread reaching a class whose
  // initialiser runs waits for it. Without one initialisation runs unlocked.
  using LockOperation = void (*)(ObjectHeader* object);
  static void setClassLock(LockOperation enter, LockOperation exit) {
    enter_ = enter;
    exit_ = exit;
  }

 private:
  static ObjectHeader* initialize(ClassDescriptor* cls);
  static ObjectHeader* runInitializers(ClassDescriptor* cls);
  static ObjectHeader* asError(ClassDescriptor* cls, ObjectHeader* exception);
  static void lock(ClassDescriptor* cls);
  static void unlock(ClassDescriptor* cls);

  static LockOperation enter_;
  static LockOperation exit_;
};

}  // namespace vylo
