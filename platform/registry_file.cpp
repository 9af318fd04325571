/*
 * Looks up one key at a time in a plain text file. Each openKey() reads the file from the start
 * and replaces values_ with the values of that key, which values() and find() then serve from
 * memory. A missing key can be added by appending its header line; text already in the file is not
 * rewritten.
 */
#include "platform/registry_file.h"

#include <cstdio>
#include <fstream>

#include "platform/home_dir.h"

namespace vylo::platform {

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Value lines: "name=text" or "name=hex:..."; false for anything else.
bool parseValue(const std::string& line, RegistryFile::Value& value) {
  // The first "=" splits the line, so the text may hold more of them: "a=b=c" is the name "a" with
  // the text "b=c".
  size_t equals = line.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  value.name = line.substr(0, equals);
  std::string data = line.substr(equals + 1);
  value.binary = data.compare(0, 4, "hex:") == 0;
  if (!value.binary) {
    value.data = data;
    return true;
  }
  value.data.clear();
  for (size_t i = 4; i + 1 < data.size(); i += 2) {
    int hi = hexDigit(data[i]), lo = hexDigit(data[i + 1]);
    if (hi < 0 || lo < 0) return false;
    value.data += static_cast<char>(hi << 4 | lo);
  }
  // The loop stops before a lone last digit, and this check then refuses the line: "hex:0a1" has
  // three digits, and 3 % 2 is 1.
  return (data.size() - 4) % 2 == 0;
}
}  // namespace

std::string RegistryFile::defaultPath() {
  std::string home = homeDirectory();
  return home.empty() ? "" : home + "/registry";
}

RegistryFile::Open RegistryFile::openKey(const std::string& key, bool create) {
  values_.clear();
  if (path_.empty()) return Open::kFailed;
  const std::string header = "[" + key + "]";
  bool found = false, inKey = false;
  std::ifstream in(path_);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      inKey = line == header;
      // A key that appears twice in the file yields the values of both places, in file order.
      found = found || inKey;
      continue;
    }
    Value value;
    if (inKey && parseValue(line, value)) values_.push_back(value);
  }
  if (found) return Open::kExisted;
  if (!create) return Open::kFailed;
  std::FILE* out = std::fopen(path_.c_str(), "a+");
  if (out == nullptr) return Open::kFailed;
  // If the last line lacks its line feed, one is written first so that the header starts a line of
  // its own. On an empty file the seek fails, and no line feed is added.
  bool lastLineOpen = std::fseek(out, -1, SEEK_END) == 0 && std::fgetc(out) != '\n';
  bool written = std::fprintf(out, lastLineOpen ? "\n%s\n" : "%s\n", header.c_str()) > 0;
  // Buffered text may reach the file only in fclose(), so its result counts as well.
  return std::fclose(out) == 0 && written ? Open::kCreated : Open::kFailed;
}

// With duplicate names the first in the file wins. The pointer leads into values_ and is valid
// until the next openKey().
const RegistryFile::Value* RegistryFile::find(const std::string& name) const {
  for (const Value& value : values_) {
    if (value.name == name) return &value;
  }
  return nullptr;
}

}  // namespace vylo::platform
