#include "vm/native_handle_holder.h"

namespace vylo {

ObjectHeader* NativeHandleHolder::keepAlive_ = nullptr;
std::shared_ptr<SuiteCodePages> NativeHandleHolder::pages_;

void NativeHandleHolder::create(ObjectHeader* keepAlive, std::shared_ptr<SuiteCodePages> pages) {
  if (pages_ != nullptr && pages_ != pages) pages_->release();
  keepAlive_ = keepAlive;
  pages_ = std::move(pages);
}

void NativeHandleHolder::release() {
  if (pages_ != nullptr) pages_->release();
  pages_.reset();
  keepAlive_ = nullptr;
}

void NativeHandleHolder::visitRoots(Heap::RootVisitor visit, void* context) {
  if (keepAlive_ != nullptr) visit(&keepAlive_, context);
}

}  // namespace vylo
