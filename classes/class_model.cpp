#include "classes/class_model.h"

#include <cstdio>
#include <cstdlib>

namespace vylo {

ClassModel* ClassModel::current_ = nullptr;

ClassModel::ClassModel() = default;
ClassModel::~ClassModel() {
  if (current_ == this) current_ = nullptr;  // a later use fails plainly
}

ClassModel& ClassModel::current() {
  if (current_ == nullptr) {
    std::fprintf(stderr, "vylo: class layer used without a class model\n");
    std::abort();
  }
  return *current_;
}

ClassModel::Current::Current(ClassModel& model) : saved_(current_) { current_ = &model; }

ClassModel::Current::~Current() { current_ = saved_; }

}  // namespace vylo
