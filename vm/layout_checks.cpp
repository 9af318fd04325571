// What the class-file stage and the kernel both lay out by hand (the layout
// pass is built from the class-file stage, so these cannot come from its
// header), checked against the Java declarations. The kernel's other
// Java-declared layouts come from that header and are checked beside their
// structs.
#include "generated/java_layout.h"
#include "layout/object_layout.h"

namespace vylo {

static_assert(layout::Object::slot_hashCode == vt::kSlotHashCode && layout::Object::slot_equals == vt::kSlotEquals &&
              layout::Object::slot_toString == vt::kSlotToString);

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

// Exceptions the kernel makes without a constructor carry only Throwable's fields.
static_assert(layout::NullPointerException::kInstanceSize == layout::Throwable::kInstanceSize &&
              layout::OutOfMemoryError::kInstanceSize == layout::Throwable::kInstanceSize &&
              layout::StackOverflowError::kInstanceSize == layout::Throwable::kInstanceSize);

}  // namespace vylo
