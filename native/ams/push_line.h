// The text of one push registration: the line "P" + five comma-separated
// fields (connection, filter or alarm time, MIDlet class, owner's storage
// name, flags), how a line is checked, built and read into its parts.
//
// Every line is built from checked fields and every line read back passes
// the same check, so a registration can neither forge other lines nor
// claim another owner.
#pragma once

#include <cstdint>
#include <string>

namespace vylo::ams {

// A line and its LF fit the reader's 512-byte buffer.
constexpr size_t kMaxLineBytes = 511;

constexpr int32_t kKindDeleted = 0;
constexpr int32_t kKindAlarm = 1;
constexpr int32_t kKindSocket = 2;
constexpr int32_t kKindSms = 4;

struct PushFields {
  std::string connection;
  std::string filter;  // the alarm time for an alarm
  std::string midlet;
  std::string storage;
  std::string flags;
};

// What a line says once checked.
struct ParsedLine {
  int32_t kind = kKindDeleted;
  int64_t portOrTime = 0;  // the port, or the alarm time in ms
  uint16_t flags = 0;
  PushFields fields;
};

enum class LineVerdict {
  kOk,
  kBadField,       // a field with ",", CR, LF, NUL or above U+00FF, or a line too long
  kBadPort,        // "socket://:" or "sms://:" with a port that is not digits in range
  kUnknownScheme,  // a connection this list does not serve
  kMalformed,      // not five fields, a bad owner or flags, a bad alarm time
};

// True when the UTF-16 text may stand in a field: Latin-1 without ",", CR, LF or NUL.
bool isFieldText(const uint16_t* chars, int32_t count);
// The same for bytes already taken as Latin-1.
bool isFieldText(const std::string& text);

// "P" + the fields joined by ","; the fields must have passed isFieldText.
std::string joinLine(const PushFields& fields);

// The checks every line passes, registered or read.
LineVerdict parseLine(const std::string& line, ParsedLine* out);

// The sixteen lower-case hexadecimal digits of an alarm time.
std::string alarmDigits(int64_t time);

}  // namespace vylo::ams
