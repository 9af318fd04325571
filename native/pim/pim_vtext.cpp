// Property lines and value encodings of the exported texts.
#include <cstdio>

#include "native/pim/pim_export.h"
#include "platform/system_time.h"

namespace vylo::pim::vtext {

namespace {
const char kHex[] = "0123456789ABCDEF";

void appendEncoded(std::string& out, unsigned char byte) {
  out += '=';
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// The characters the reader accepts in a TEL value.
bool telCharacter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == ' ' || c == '\t' || c == ',' || c == '(' || c == ')' || c == '#' || c == '*' || c == '+';
}

bool isBlank(unsigned char c) { return c == ' ' || c == '\t'; }

// The reader trims a plain value, so blanks at its ends need encoding too.
bool needsEncoding(const std::string& name, const std::string& value) {
  bool tel = name == "TEL";
  if (!value.empty() && (isBlank(value.front()) || isBlank(value.back()))) return true;
  for (unsigned char c : value) {
    if (c == '\r' || c == '\n' || (tel && !telCharacter(c))) return true;
  }
  return false;
}

// The whole value as "=XX" wherever the reader could stumble, blanks at
// either end included; no soft breaks.
std::string encodeForReader(const std::string& name, const std::string& value) {
  bool tel = name == "TEL";
  std::string out;
  for (size_t i = 0; i < value.size(); i++) {
    auto c = static_cast<unsigned char>(value[i]);
    bool end = i == 0 || i + 1 == value.size();
    bool plain = (tel ? telCharacter(c) : c >= 32 && c < 127 && c != '=') && !(end && isBlank(c));
    if (plain) {
      out += static_cast<char>(c);
    } else {
      appendEncoded(out, c);
    }
  }
  return out;
}
}  // namespace

std::string line(const std::string& name, const std::string& parameters, const std::string& value) {
  if (value.empty()) return "";
  std::string out = name;
  if (!parameters.empty()) out += ";" + parameters;
  if (needsEncoding(name, value)) {
    out += ";ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:" + encodeForReader(name, value);
  } else {
    out += ":" + value;
  }
  return out + "\r\n";
}

std::string quotedPrintable(const std::string& utf8) {
  std::string out;
  int column = 0;
  for (size_t i = 0; i < utf8.size(); i++) {
    auto c = static_cast<unsigned char>(utf8[i]);
    // A blank that starts a line or ends the value would be trimmed away.
    bool blankKept = (c == ' ' || c == '\t') && column > 0 && column < 64 && i + 1 < utf8.size();
    if ((c >= 33 && c <= 60) || (c >= 62 && c <= 126) || blankKept) {
      out += static_cast<char>(c);
      column++;
    } else {
      appendEncoded(out, c);
      column += 3;
    }
    // No break after the last character: the value ends there.
    if (column > 64 && i + 1 < utf8.size()) {
      out += "=\r\n";
      column = 0;
    }
  }
  return out;
}

std::string element(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ';' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string dateTime(int64_t utcMillis, int32_t zoneMinutes) {
  platform::SYSTEMTIME t = platform::systemTimeOfMillis(utcMillis + int64_t{zoneMinutes} * 60000);
  char text[32];
  std::snprintf(text, sizeof text, "%04u%02u%02uT%02u%02u%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                t.wSecond);
  return text;
}

}  // namespace vylo::pim::vtext
