// What the class-file stage and the kernel both lay out by hand (the layout
// pass is built from the class-file stage, so these cannot come from its
// header), checked against the Java declarations; and the virtual slots the
// kernel calls, against the ROM builder's header. The kernel's other
// Java-declared layouts are generated (generated/java_layout.h) and checked
// beside their structs.
#include "generated/java_layout.h"
#include "generated/rom_layout.h"
#include "vm/object_layout.h"
#include "vm/thread_layout.h"
#include "vm/throw.h"

namespace vylo {
namespace rl = romlayout;

static_assert(rl::Object::slot_hashCode == vt::kSlotHashCode && rl::Object::slot_equals == vt::kSlotEquals &&
              rl::Object::slot_toString == vt::kSlotToString);

static_assert(layout::Class::flags == cls::kFlags && layout::Class::name == cls::kName &&
              layout::Class::superclass == cls::kSuperclass && layout::Class::interfaces == cls::kInterfaces &&
              layout::Class::instanceSize == cls::kInstanceSize && layout::Class::depth == cls::kDepth &&
              layout::Class::vtableLength == cls::kVTableLength && layout::Class::vtable == cls::kVTable &&
              layout::Class::constructor == cls::kConstructor && layout::Class::staticInit == cls::kStaticInit &&
              layout::Class::classId == cls::kClassId && layout::Class::feature == cls::kFeature &&
              layout::Class::initState == cls::kInitState && layout::Class::methodCount == cls::kMethodCount &&
              layout::Class::fieldCount == cls::kFieldCount && layout::Class::kInstanceSize == cls::kRecords);

static_assert(layout::String::value == str::kValue && layout::String::offset == str::kOffset &&
              layout::String::count == str::kCount && layout::String::next == str::kNext &&
              layout::String::interned == str::kInterned && layout::String::inRom == str::kInRom &&
              layout::String::kInstanceSize == str::kInstanceSize);

static_assert(rl::Throwable::slot_getMessage == throwable::kSlotGetMessage &&
              rl::Throwable::slot_printStackTrace == throwable::kSlotPrintStackTrace);
static_assert(rl::Thread::slot_run == java_thread::kSlotRun && rl::Thread::slot_toString == java_thread::kSlotToString);

// Exceptions the kernel makes without a constructor carry only Throwable's fields.
static_assert(layout::NullPointerException::kInstanceSize == layout::Throwable::kInstanceSize &&
              layout::OutOfMemoryError::kInstanceSize == layout::Throwable::kInstanceSize &&
              layout::StackOverflowError::kInstanceSize == layout::Throwable::kInstanceSize);

}  // namespace vylo
