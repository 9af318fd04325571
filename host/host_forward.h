// A start in a home where an instance already runs: the running instance
// takes only an install URL ("-ginstall" URL, "-manage" allowed beside it:
// its install screens end in the manager anyway) or an activation (a start
// without arguments, also when the first-start rule made it the preinstall
// command). Anything else is not handed over and not reported as done.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/single_instance.h"

namespace vylo::host {

constexpr uint32_t kForwardInstallUrl = 0x8002;  // request kinds sent to a running instance
constexpr uint32_t kForwardActivate = 0;

struct ForwardRequest {
  bool possible;  // false: the running instance cannot carry the command out
  uint32_t kind;
  std::string payload;  // the install URL after the URL rule
};

// args: the start's vector, entry 0 the program name.
ForwardRequest forwardRequestOf(const std::vector<std::string>& args);

// Hands the start to the running instance and prints one line of what
// became of it: on stdout when the instance took it (status 0), on stderr
// otherwise (exit_status::kNotForwardable, kForwardFailed or
// kFirstUnreachable when it gave no answer in time).
int forwardToFirst(platform::SingleInstance& instance, const std::vector<std::string>& args);

}  // namespace vylo::host
