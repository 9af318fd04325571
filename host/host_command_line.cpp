/*
 * Builds argument vectors from one command string or from an argv already split, and rewrites
 * install URLs. Both kinds of vector begin with a program name and stop growing at kMaxArguments
 * entries.
 */
#include "host/host_command_line.h"

namespace vylo::host {

std::vector<std::string> wince_commandLineToArgv(const std::string& line, const char* programName) {
  std::vector<std::string> args{programName};
  size_t i = 0, n = line.size();
  auto blank = [](char c) { return c == ' ' || c == '\n'; };
  while (i < n) {
    while (i < n && blank(line[i])) i++;
    if (i == n) break;
    std::string token;
    bool complete = true;
    // A quote counts only as a token's first character: a"b c" gives a"b and c", while "a b"c
    // gives a b and then c.
    if (line[i] == '"') {
      size_t close = line.find('"', i + 1);
      complete = close != std::string::npos;
      token = line.substr(i + 1, (complete ? close : n) - i - 1);
      i = complete ? close + 1 : n;
    } else {
      size_t end = i;
      while (end < n && !blank(line[end])) end++;
      token = line.substr(i, end - i);
      i = end;
    }
    if (complete && static_cast<int>(args.size()) < kMaxArguments) args.push_back(token);
  }
  return args;
}

std::vector<std::string> argumentsOfProcess(int argc, const char* const* argv) {
  std::vector<std::string> args{kProgramName};
  for (int i = 1; i < argc && static_cast<int>(args.size()) < kMaxArguments; i++) args.push_back(argv[i]);
  return args;
}

std::string installUrl(const std::string& url) {
  std::string out;
  if (url.compare(0, 6, "file:\\") == 0) {
    out = "file:///" + url.substr(6);
  } else if (url.compare(0, 6, "wsp://") == 0) {
    out = "http://" + url.substr(6);
  } else {
    out = url;
  }
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

}  // namespace vylo::host
