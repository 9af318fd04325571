/*
 * Finds a stack-map frame by offset and turns its entries into verifier types. read sizes its
 * vectors, then expand walks each list through typeOf and reports whether uninitialized this was
 * met.
 */
#include "compiler/verify/stack_map.h"

#include "classes/constant_pool.h"
#include "compiler/classfile/class_file_parser.h"

namespace vylo {

int StackMapView::frameAt(int pc) const {
  int low = 0, high = count_ - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    int at = offset(middle);
    if (at == pc) return middle;
    if (at < pc) low = middle + 1;
    else high = middle - 1;
  }
  return -1;
}

namespace StackMapTypes {

VType typeOf(uint32_t entry, ConstantPool& pool) {
  // The ranges are tested from the top: kUninitialized and above hold a code offset, kObject and
  // above a pool index, the rest a plain type with 0 as top.
  if (entry >= stackmap::kUninitialized) return vtype::uninitializedAt(static_cast<int>(entry - stackmap::kUninitialized));
  if (entry < stackmap::kObject) return entry == 0 ? vtype::kTop : static_cast<VType>(entry);
  int index = static_cast<int>(entry - stackmap::kObject);
  if (!pool.has(index, cp::kClass)) VerifierTypes::fail(11);
  return VerifierTypes::ofClassEntry(pool, index);
}

int expand(StackMapView::List list, ConstantPool& pool, VType* out, bool* sawThis) {
  int words = 0;
  for (int i = 0; i < list.length; i++) {
    VType t = typeOf(list.entries[i], pool);
    if (t == vtype::kUninitializedThis) *sawThis = true;
    out[words++] = t;
    if (vtype::isWide(t)) out[words++] = vtype::secondHalf(t);
  }
  return words;
}

FrameState read(const MethodInfo& m, int frame, ConstantPool& pool) {
  StackMapView view(m);
  FrameState state;
  // Room for the worst case, cut back below: an int and a long are two entries but three words.
  state.locals.resize(2 * view.locals(frame).length);
  state.stack.resize(2 * view.stack(frame).length);
  state.locals.resize(expand(view.locals(frame), pool, state.locals.data(), &state.uninitializedThis));
  state.stack.resize(expand(view.stack(frame), pool, state.stack.data(), &state.uninitializedThis));
  return state;
}

}  // namespace StackMapTypes
}  // namespace vylo
