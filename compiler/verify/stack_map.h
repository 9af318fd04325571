// StackMapTypes: a method's StackMap frames read as verifier types.
// The frames come in the parser's form (class_file_parser.h). The verifier
// checks every frame against the code; once a class has verified, the
// translator reads the same frames here to learn the types of the locals and
// stack words at each branch target and handler.
#pragma once

#include <cstdint>
#include <vector>

#include "classes/class_info.h"
#include "compiler/verify/verifier_types.h"

namespace vylo {

class StackMapView {
 public:
  explicit StackMapView(const MethodInfo& m)
      : map_(m.stackMap.empty() ? nullptr : m.stackMap.data()), count_(map_ != nullptr ? static_cast<int>(map_[0]) : 0) {}

  int frameCount() const { return count_; }
  int offset(int frame) const { return static_cast<int>(map_[1 + frame]); }
  // The frame at a code offset by binary search (frames rise by offset), or -1.
  int frameAt(int pc) const;

  struct List {
    const uint32_t* entries = nullptr;
    int length = 0;
  };
  List locals(int frame) const { return list(localsPosition(frame)); }
  List stack(int frame) const { return list(stackPosition(frame)); }
  // Where a frame's lists lie in the map: equal lists share a position.
  uint32_t localsPosition(int frame) const { return map_[count_ + 1 + 2 * frame]; }
  uint32_t stackPosition(int frame) const { return map_[count_ + 2 + 2 * frame]; }
  List list(uint32_t position) const {
    return position == 0 ? List{} : List{map_ + position + 1, static_cast<int>(map_[position])};
  }

 private:
  const uint32_t* map_;
  int count_;
};

// A frame in verifier types: longs and doubles take their two words.
struct FrameState {
  std::vector<VType> locals;  // as listed; the locals after them are top
  std::vector<VType> stack;
  bool uninitializedThis = false;  // a listed type is uninitialized this
};

namespace StackMapTypes {
// One stack-map entry as a verifier type (code 11 when an object entry does
// not name a Class); wide types answer their first word.
VType typeOf(uint32_t entry, ConstantPool& pool);
// Appends a list's types to out, both words of wide ones; sets *sawThis when
// uninitialized this is among them. out must hold room for the list's words.
int expand(StackMapView::List list, ConstantPool& pool, VType* out, bool* sawThis);
// The frame as verifier types, for readers after verification.
FrameState read(const MethodInfo& m, int frame, ConstantPool& pool);
}  // namespace StackMapTypes

}  // namespace vylo
