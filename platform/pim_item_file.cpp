/*
 * Keeps an ordered list of name and value pairs and turns it into text, one name=value line each,
 * and back. An empty value stands for an absent name: set() removes the pair, has() reports it
 * missing and decode() refuses it. Numbers are kept as decimal text and parsed on each read.
 */
#include "platform/pim_item_file.h"

#include <cstdlib>

namespace vylo::platform {

namespace {
bool isNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool validName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!isNameChar(c)) return false;
  }
  return true;
}

// The whole text must be a number: 12x fails and leaves out untouched.
bool parseNumber(const std::string& text, int64_t& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  long long value = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0') return false;
  out = value;
  return true;
}

// get() returns a reference, so a missing name needs a string that outlives the call.
const std::string kEmpty;
}  // namespace

const std::string& PimProperties::get(const std::string& name) const {
  for (const auto& line : lines_) {
    if (line.first == name) return line.second;
  }
  return kEmpty;
}

bool PimProperties::has(const std::string& name) const { return !get(name).empty(); }

void PimProperties::set(const std::string& name, const std::string& value) {
  for (auto it = lines_.begin(); it != lines_.end(); ++it) {
    if (it->first != name) continue;
    if (value.empty()) {
      lines_.erase(it);
    } else {
      it->second = value;
    }
    return;
  }
  if (!value.empty()) lines_.emplace_back(name, value);
}

// Missing and unreadable values both give 0; hasNumber() tells them from a stored 0.
int64_t PimProperties::getNumber(const std::string& name) const {
  int64_t value = 0;
  return parseNumber(get(name), value) ? value : 0;
}

bool PimProperties::hasNumber(const std::string& name) const {
  int64_t value = 0;
  return parseNumber(get(name), value);
}

void PimProperties::setNumber(const std::string& name, int64_t value) {
  set(name, std::to_string(static_cast<long long>(value)));
}

std::string PimProperties::encode() const {
  std::string out;
  for (const auto& line : lines_) {
    out += line.first;
    out += '=';
    for (char c : line.second) {
      // Escaping keeps each pair on one line, since decode() splits at raw line feeds before it
      // looks at escapes.
      if (c == '\\') {
        out += "\\\\";
      } else if (c == '\n') {
        out += "\\n";
      } else if (c == '\r') {
        out += "\\r";
      } else {
        out += c;
      }
    }
    out += '\n';
  }
  return out;
}

// On false the pairs read before the bad line stay in the list.
bool PimProperties::decode(const std::string& text) {
  lines_.clear();
  // With a final line feed required, the search for a line's end below always succeeds.
  if (!text.empty() && text.back() != '\n') return false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    size_t equals = text.find('=', start);
    if (equals == std::string::npos || equals > end) return false;
    std::string name = text.substr(start, equals - start);
    if (!validName(name)) return false;
    std::string value;
    for (size_t i = equals + 1; i < end; i++) {
      char c = text[i];
      if (c == '\r') return false;
      if (c != '\\') {
        value += c;
        continue;
      }
      if (++i == end) return false;
      char escaped = text[i];
      if (escaped == '\\') {
        value += '\\';
      } else if (escaped == 'n') {
        value += '\n';
      } else if (escaped == 'r') {
        value += '\r';
      } else {
        return false;
      }
    }
    // Mirrors set(), which stores neither an empty value nor a name twice.
    if (value.empty() || has(name)) return false;
    lines_.emplace_back(name, value);
    start = end + 1;
  }
  return true;
}

}  // namespace vylo::platform
