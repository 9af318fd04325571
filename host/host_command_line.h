// The host's argument vector: at most 20 entries, entry 0 "vylo.exe".
// A POSIX process gets its arguments already split; a command line given as one
// string (the preinstall command) is split here.
#pragma once

#include <string>
#include <vector>

namespace vylo::host {

constexpr int kMaxArguments = 20;
constexpr const char* kProgramName = "vylo.exe";

// Blanks (space, line feed) separate tokens; a token starting with a
// double quote runs to the next one (consumed), and is dropped when that
// is missing. No escapes. Tokens past the 20th entry are parsed and dropped.
std::vector<std::string> wince_commandLineToArgv(const std::string& line, const char* programName = kProgramName);

// The process's own arguments under the same cap, entry 0 the program name.
std::vector<std::string> argumentsOfProcess(int argc, const char* const* argv);

// The install URL rule of "-ginstall": "file:\" becomes "file:///",
// "wsp://" becomes "http://", and every "\" a "/".
std::string installUrl(const std::string& url);

}  // namespace vylo::host
