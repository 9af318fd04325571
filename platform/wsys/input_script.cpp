/*
 * Turns the text of an input script into a list of commands, checking every line before anything
 * is played. Each line is split into a command word and the raw text behind it; the word picks a
 * row of kForms, whose operand kind tells readOperands how to check that text. Parsing stops at
 * the first bad line. Commands read before it stay in the result, so a caller must look at error
 * before using them.
 */
#include "platform/wsys/input_script.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace vylo::wsys {

namespace {

struct KeyName {
  const char* name;
  int32_t virtualKey;
};

// Names longer than one character; scriptKeyByName computes digits and letters itself. "select" is
// the Return key, while "action" is the separate centre press.
constexpr KeyName kKeyNames[] = {
    {"left", vk::kLeft},   {"right", vk::kRight}, {"up", vk::kUp},     {"down", vk::kDown},
    {"select", vk::kReturn}, {"soft1", vk::kF1}, {"soft2", vk::kF2},   {"call", vk::kF3},
    {"end", vk::kF4},      {"back", vk::kBack},   {"star", vk::kStar}, {"pound", vk::kPound},
    {"shift", vk::kShift}, {"action", vk::kAction},
};

// What follows a command's word.
enum class Operands { kNone, kKey, kChar, kPen, kDegrees, kMilliseconds, kPath, kRunLevel, kSystemEvent };

// One command: the word that starts the line, what it becomes, the kind of operands that follow
// and the usage text quoted in errors.
struct CommandForm {
  const char* word;
  ScriptOp op;
  Operands operands;
  const char* usage;
};

constexpr CommandForm kForms[] = {
    {"key", ScriptOp::kKey, Operands::kKey, "key NAME"},
    {"keydown", ScriptOp::kKeyDown, Operands::kKey, "keydown NAME"},
    {"keyup", ScriptOp::kKeyUp, Operands::kKey, "keyup NAME"},
    {"char", ScriptOp::kChar, Operands::kChar, "char C"},
    {"pen", ScriptOp::kPen, Operands::kPen, "pen down|move|up X Y"},
    {"rotate", ScriptOp::kRotate, Operands::kDegrees, "rotate 0|90|180|270"},
    {"wait", ScriptOp::kWait, Operands::kMilliseconds, "wait MILLISECONDS"},
    {"idle", ScriptOp::kIdle, Operands::kNone, "idle"},
    {"shot", ScriptOp::kShot, Operands::kPath, "shot FILE.png"},
    {"close", ScriptOp::kClose, Operands::kNone, "close"},
    {"runlevel", ScriptOp::kRunLevel, Operands::kRunLevel, "runlevel 0|1|3"},
    {"sysevent", ScriptOp::kSystemEvent, Operands::kSystemEvent, "sysevent 0x39|0x1039|0x2039"},
};

// The system events a script may post: the task manager's three requests.
constexpr int32_t kScriptSystemEvents[] = {0x39, 0x1039, 0x2039};

// Runs of blanks count as one separator, and blank text gives an empty list.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Decimal only: "0x10" fails because strtol stops at the x. A minus sign is accepted where the
// range allows it, as pen coordinates need. *value is written only on success.
bool parseInt(const std::string& text, int32_t low, int32_t high, int32_t* value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < low || v > high) return false;
  *value = static_cast<int32_t>(v);
  return true;
}

// One UTF-8 code point below U+10000, the whole of text.
bool parseChar(const std::string& text, int32_t* ch) {
  // Read as unsigned bytes, since char may be signed and the comparisons below would then go wrong
  // for bytes from 0x80 up.
  const auto* b = reinterpret_cast<const uint8_t*>(text.data());
  if (text.size() == 1 && b[0] < 0x80) return *ch = b[0], true;
  // The bytes C3 A9 give 0x03 << 6 | 0x29, which is 0xE9.
  if (text.size() == 2 && (b[0] & 0xE0) == 0xC0 && (b[1] & 0xC0) == 0x80) {
    *ch = (b[0] & 0x1F) << 6 | (b[1] & 0x3F);
    // A smaller value would have fitted one byte; such overlong forms are refused.
    return *ch >= 0x80;
  }
  if (text.size() == 3 && (b[0] & 0xF0) == 0xE0 && (b[1] & 0xC0) == 0x80 && (b[2] & 0xC0) == 0x80) {
    *ch = (b[0] & 0x0F) << 12 | (b[1] & 0x3F) << 6 | (b[2] & 0x3F);
    // Refuses overlong forms and the surrogates D800 to DFFF, which are not characters. E2 82 AC
    // passes as 0x20AC.
    return *ch >= 0x800 && (*ch < 0xD800 || *ch > 0xDFFF);
  }
  // Empty text, several characters and four-byte sequences end here; the last would not fit the 16
  // bits that InputSink::character takes.
  return false;
}

// Text of blanks alone gives "". For "  a b " first is 2 and the last index 4, so three characters
// are kept.
std::string trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Fills command from the operands of one line; an error text when they do not fit.
std::string readOperands(const CommandForm& form, const std::string& rest, ScriptCommand* command) {
  // Most kinds check these words, but a character and a path are read from rest itself, where
  // blanks matter.
  const std::vector<std::string> args = words(rest);
  const std::string usage = std::string("expected \"") + form.usage + "\"";
  switch (form.operands) {
    case Operands::kNone:
      return args.empty() ? "" : usage;
    case Operands::kKey:
      if (args.size() != 1) return usage;
      if (!scriptKeyByName(args[0], &command->value)) {
        return "unknown key \"" + args[0] + "\" (left right up down select soft1 soft2 call end back 0-9 a-z star pound shift action)";
      }
      return "";
    case Operands::kChar:
      // The character is everything after one space, so "char  " types a space.
      if (!parseChar(rest, &command->value)) return usage + " with one character";
      return "";
    case Operands::kPen: {
      if (args.size() != 3) return usage;
      if (args[0] == "down") command->pen = PenAction::kDown;
      else if (args[0] == "move") command->pen = PenAction::kMove;
      else if (args[0] == "up") command->pen = PenAction::kUp;
      else return usage;
      // The range is that of a signed 16-bit number, because the sink packs each coordinate into
      // half of an LPARAM. Points off the screen are allowed.
      if (!parseInt(args[1], -32768, 32767, &command->x) || !parseInt(args[2], -32768, 32767, &command->y)) return usage;
      return "";
    }
    case Operands::kDegrees:
      // The range and the multiple of 90 together leave 0, 90, 180 and 270.
      if (args.size() != 1 || !parseInt(args[0], 0, 270, &command->value) || command->value % 90 != 0) return usage;
      return "";
    case Operands::kMilliseconds:
      if (args.size() != 1 || !parseInt(args[0], 0, 3600 * 1000, &command->value)) return usage;
      return "";
    case Operands::kPath:
      // The path is the whole rest of the line, so it may contain spaces inside but not at its
      // ends.
      command->path = trimmed(rest);
      return command->path.empty() ? usage : "";
    case Operands::kRunLevel:
      // 2 is no level the host sets.
      if (args.size() != 1 || !parseInt(args[0], 0, 3, &command->value) || command->value == 2) return usage;
      return "";
    case Operands::kSystemEvent:
      if (args.size() == 1) {
        for (int32_t code : kScriptSystemEvents) {
          char text[16];
          std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(code));
          // The spelling must match exactly: "0x1039" is accepted, its decimal form 4153 or
          // "0X1039" is not.
          if (args[0] != text) continue;
          command->value = code;
          return "";
        }
      }
      return usage;
  }
  return usage;
}

}  // namespace

// Case matters: "c" gives 0x43 and "7" gives 0x37, but "C" is unknown. *virtualKey is left alone
// when the name is unknown.
bool scriptKeyByName(const std::string& name, int32_t* virtualKey) {
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
    *virtualKey = vk::k0 + (name[0] - '0');
    return true;
  }
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {  // a letter key of a keyboard handset
    *virtualKey = vk::kA + (name[0] - 'a');
    return true;
  }
  for (const KeyName& k : kKeyNames) {
    if (name == k.name) {
      *virtualKey = k.virtualKey;
      return true;
    }
  }
  return false;
}

ParsedScript parseInputScript(const std::string& text) {
  ParsedScript script;
  std::istringstream in(text);
  int32_t lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    lineNumber++;
    // The operands are cut from line, not from the trimmed content, so without this "char a" in a
    // file with CRLF endings would carry two characters.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string content = trimmed(line);
    // Skipped lines are still counted, so errors give the line number an editor shows. A # is a
    // comment only at the start of a line, which leaves "char #" usable.
    if (content.empty() || content[0] == '#') continue;
    // Operands start after the one separator following the word; trailing
    // spaces stay, for "char " followed by a space.
    const std::string lead = line.substr(line.find_first_not_of(" \t"));
    const size_t wordEnd = lead.find_first_of(" \t");
    const std::string word = lead.substr(0, wordEnd);
    // Only one separator is removed: "char" and two spaces leaves " ", while the extra blanks in
    // "key   left" are discarded later by words().
    const std::string rest = wordEnd == std::string::npos ? "" : lead.substr(wordEnd + 1);
    const CommandForm* form = nullptr;
    for (const CommandForm& f : kForms) {
      if (word == f.word) form = &f;
    }
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (form == nullptr) {
      script.error = where + "unknown command \"" + word + "\"";
      return script;
    }
    ScriptCommand command;
    command.op = form->op;
    command.line = lineNumber;
    const std::string problem = readOperands(*form, rest, &command);
    if (!problem.empty()) {
      script.error = where + word + ": " + problem;
      return script;
    }
    script.commands.push_back(command);
  }
  return script;
}

}  // namespace vylo::wsys
