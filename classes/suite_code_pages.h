// SuiteCodePages: what the kernel's record of the running suite's code knows
// of the owner of the pages that code lives in. The compiler's page cache is
// one; the kernel only gives the pages back at the end of the run.
#pragma once

namespace vylo {

class SuiteCodePages {
 public:
  virtual ~SuiteCodePages() = default;
  // Gives every page back; the code in them must no longer run.
  virtual void release() = 0;
};

}  // namespace vylo
