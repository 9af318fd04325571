/*
 * Decides whether a start's arguments can be handed to an instance that already runs, sends them,
 * and turns the answer into a printed line and an exit status. forwardToFirst asks
 * forwardRequestOf first and sends nothing when the request is not possible. Neither function
 * keeps state between calls.
 */
#include "host/host_forward.h"

#include <cstdio>

#include "host/host_command_line.h"
#include "host/host_first_start.h"
#include "vm/exit_status.h"

namespace vylo::host {

namespace {

// Skips entry 0, the program name. Quotes are not put back, so the text suits a message but not a
// second parse.
std::string joined(const std::vector<std::string>& args) {
  std::string text;
  for (size_t i = 1; i < args.size(); i++) {
    if (i > 1) text += ' ';
    text += args[i];
  }
  return text;
}

}  // namespace

ForwardRequest forwardRequestOf(const std::vector<std::string>& args) {
  if (args.size() <= 1 || args == wince_commandLineToArgv(kPreinstallCommand)) return {true, kForwardActivate, ""};
  std::string url;
  bool install = false;
  bool manage = false;
  for (size_t i = 1; i < args.size(); i++) {
    // The URL is consumed with its option, so "-manage -ginstall U" gives U whatever U looks like.
    // A repeated option, or one with no URL after it, falls through to the refusal below.
    if (args[i] == "-ginstall" && !install && i + 1 < args.size()) {
      install = true;
      url = installUrl(args[++i]);
    } else if (args[i] == "-manage" && !manage) {
      manage = true;
    } else {
      return {false, 0, ""};
    }
  }
  // Reached without an install when "-manage" stands alone, which is not forwarded.
  if (!install) return {false, 0, ""};
  return {true, kForwardInstallUrl, url};
}

int forwardToFirst(platform::SingleInstance& instance, const std::vector<std::string>& args) {
  ForwardRequest request = forwardRequestOf(args);
  if (!request.possible) {
    std::fprintf(stderr,
                 "vylo: another instance runs in this home and takes only -ginstall or a plain start; "
                 "not carried out: %s\n",
                 joined(args).c_str());
    return exit_status::kNotForwardable;
  }
  bool install = request.kind == kForwardInstallUrl;
  switch (instance.send(request.kind, request.payload)) {
    case platform::SingleInstance::Answer::kTaken:
      if (install) {
        std::printf("vylo: the install of %s went to the running instance\n", request.payload.c_str());
      } else {
        std::printf("vylo: the start went to the running instance\n");
      }
      std::fflush(stdout);
      return exit_status::kOk;
    case platform::SingleInstance::Answer::kRefused:
      std::fprintf(stderr, "vylo: the running instance refused the %s\n", install ? "install request" : "start");
      return exit_status::kForwardFailed;
    // Leaves the switch for the message below, since silence does not tell whether the request was
    // carried out.
    case platform::SingleInstance::Answer::kNoAnswer:
      break;
  }
  std::fprintf(stderr, "vylo: the running instance did not answer in time; the %s may not have been carried out\n",
               install ? "install request" : "start");
  return exit_status::kFirstUnreachable;
}

}  // namespace vylo::host
