// Checking, building and reading registration lines (see push_line.h).
#include "native/ams/push_line.h"

#include <vector>

namespace vylo::ams {

namespace {

constexpr char kSocketPrefix[] = "socket://:";
constexpr char kSmsPrefix[] = "sms://:";
constexpr char kAlarmConnection[] = "alarm://";
constexpr size_t kAlarmDigits = 16;
constexpr size_t kFlagDigits = 4;

// A comma would split a field in two, CR, LF and NUL would break the line, and a unit above 0xFF
// does not fit the single byte a character has in the file.
bool isForbidden(uint32_t c) { return c == ',' || c == '\r' || c == '\n' || c == 0 || c > 0xFF; }

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Holds only for characters that isLowerHex accepts; 'c' gives 12.
int32_t hexValue(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// The decimal port after the prefix: digits only, within [low, 65535]; -1 otherwise.
int32_t portAfter(const std::string& connection, size_t start, int32_t low) {
  // A prefix with nothing after it has no port, not port 0.
  if (start >= connection.size()) return -1;
  int32_t port = 0;
  for (size_t i = start; i < connection.size(); i++) {
    char c = connection[i];
    if (c < '0' || c > '9') return -1;
    port = port * 10 + (c - '0');
    if (port > 65535) return -1;  // before it can overflow
  }
  return port >= low ? port : -1;
}

// The owner a suite's storage name has: "s" + digits + "_".
bool isStorageName(const std::string& name) {
  // Three characters at least, so that one digit stands between the ends: "s12_" passes and "s_"
  // does not.
  if (name.size() < 3 || name.front() != 's' || name.back() != '_') return false;
  for (size_t i = 1; i + 1 < name.size(); i++) {
    if (name[i] < '0' || name[i] > '9') return false;
  }
  return true;
}

bool isHexDigits(const std::string& text, size_t count) {
  if (text.size() != count) return false;
  for (char c : text) {
    if (!isLowerHex(c)) return false;
  }
  return true;
}

// Empty fields are kept, so the number of parts is always the number of commas plus one: "a,,b"
// gives three parts and an empty text gives one.
std::vector<std::string> splitFields(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

}  // namespace

bool isFieldText(const uint16_t* chars, int32_t count) {
  // A null pointer is accepted with a count of 0, as an empty field.
  if (chars == nullptr && count > 0) return false;
  for (int32_t i = 0; i < count; i++) {
    if (isForbidden(chars[i])) return false;
  }
  return true;
}

bool isFieldText(const std::string& text) {
  for (char c : text) {
    if (isForbidden(static_cast<uint8_t>(c))) return false;
  }
  return true;
}

std::string joinLine(const PushFields& f) {
  return "P" + f.connection + "," + f.filter + "," + f.midlet + "," + f.storage + "," + f.flags;
}

// A negative time is written as its two's complement, so parseLine gets the same value back: -1
// becomes sixteen "f".
std::string alarmDigits(int64_t time) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text(kAlarmDigits, '0');
  uint64_t value = static_cast<uint64_t>(time);
  // Fills from the last digit to the first, four bits a turn: 255 gives fourteen zeros and "ff".
  // The test comes before the decrement because an unsigned index never falls below 0.
  for (size_t i = kAlarmDigits; i-- > 0; value >>= 4) text[i] = kDigits[value & 0xF];
  return text;
}

// The caller may use out only after kOk: on other verdicts it can be untouched or partly filled.
LineVerdict parseLine(const std::string& line, ParsedLine* out) {
  if (line.size() > kMaxLineBytes) return LineVerdict::kBadField;
  if (line.empty() || line[0] != 'P') return LineVerdict::kMalformed;
  for (char c : line) {
    if (c == '\r' || c == '\n' || c == '\0') return LineVerdict::kBadField;
  }
  std::vector<std::string> parts = splitFields(line.substr(1));
  // A comma inside a field shows up here as a sixth part, which is why the loop above does not
  // look for commas.
  if (parts.size() != 5) return LineVerdict::kMalformed;
  PushFields& f = out->fields;
  f = PushFields{parts[0], parts[1], parts[2], parts[3], parts[4]};
  if (!isStorageName(f.storage) || !isHexDigits(f.flags, kFlagDigits)) return LineVerdict::kMalformed;
  if (f.midlet.empty()) return LineVerdict::kMalformed;
  out->flags = 0;
  // Four digits fill the 16 bits exactly: "0012" gives 0x12, that is 18.
  for (char c : f.flags) out->flags = static_cast<uint16_t>(out->flags << 4 | hexValue(c));
  if (startsWith(f.connection, kSocketPrefix)) {
    // sizeof counts the closing zero of the prefix, so one less is the index of the first digit,
    // here 10.
    int32_t port = portAfter(f.connection, sizeof kSocketPrefix - 1, 1);
    if (port < 0) return LineVerdict::kBadPort;
    out->kind = kKindSocket;
    out->portOrTime = port;
    return LineVerdict::kOk;
  }
  if (startsWith(f.connection, kSmsPrefix)) {
    int32_t port = portAfter(f.connection, sizeof kSmsPrefix - 1, 0);
    if (port < 0) return LineVerdict::kBadPort;
    out->kind = kKindSms;
    out->portOrTime = port;
    return LineVerdict::kOk;
  }
  // Compared whole, not as a prefix: an alarm carries its time in the filter field and nothing
  // after the slashes.
  if (f.connection == kAlarmConnection) {
    if (!isHexDigits(f.filter, kAlarmDigits)) return LineVerdict::kMalformed;
    uint64_t time = 0;
    // Sixteen checked digits fill 64 bits without losing any; the cast below turns a set top bit
    // back into a negative time.
    for (char c : f.filter) time = time << 4 | static_cast<uint64_t>(hexValue(c));
    out->kind = kKindAlarm;
    out->portOrTime = static_cast<int64_t>(time);
    return LineVerdict::kOk;
  }
  return LineVerdict::kUnknownScheme;
}

}  // namespace vylo::ams
