/*
 * Each form message and upcall becomes one line of text through two tables and a few small
 * formatters. formatOf names the message and tells how its lParam reads; for a block, blockFormat
 * gives one letter per word and word renders each. traceMessage and traceUpcall build their lines
 * without a lock and hand them to traceLine, which alone touches the shared file, under traceLock.
 * Decoding follows the addresses found in the message, so a table entry has to match what the
 * sender really passes.
 */
#include "native/form/form_trace.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "native/form/form_window.h"
#include "layout/object_layout.h"

namespace vylo::form {

namespace {

// Counted in UTF-16 units, not whole characters, so the cut can fall inside a surrogate pair.
constexpr size_t kShownChars = 64;

std::mutex traceLock;
std::string traceName;  // the file open now, under traceLock
FILE* traceFile = nullptr;

// How a message's words read: 'i' a number, 's' a String, 'o' any other
// object, 'b' lParam points to a block whose words the format after it names.
struct MessageFormat {
  const char* name;
  const char* lParam;  // "i", "s", "o", "w" (a wide string) or "b"
};

MessageFormat formatOf(UINT msg) {
  switch (msg) {
    case kMsgSetCurrent: return {"setCurrent", "i"};
    case kMsgList: return {"list", "b"};
    // The Alert's lParam changes type with wParam, so this mark is a placeholder that traceMessage
    // replaces before it is used.
    case kMsgAlert: return {"alert", "?"};
    case kMsgTextBox: return {"textBox", "b"};
    case kMsgAddCommand: return {"addCommand", "o"};
    case kMsgRemoveCommand: return {"removeCommand", "o"};
    case kMsgClearScreen: return {"clearScreen", "i"};
    case kMsgCreate: return {"create", "o"};
    case kMsgInsertItem: return {"insertItem", "b"};
    case kMsgScrollToItem: return {"scrollToItem", "i"};
    case kMsgAddItemCommand: return {"addItemCommand", "o"};
    case kMsgRemoveItemCommand: return {"removeItemCommand", "o"};
    case kMsgSetItemDefaultCommand: return {"setItemDefaultCommand", "o"};
    case kMsgSetTicker: return {"setTicker", "s"};
    case kMsgStringItemSetText: return {"stringItemSetText", "s"};
    case kMsgImageItemSetImage: return {"imageItemSetImage", "o"};
    case kMsgDateField: return {"dateField", "b"};
    case kMsgTextField: return {"textField", "b"};
    case kMsgGauge: return {"gauge", "b"};
    case kMsgCustomItem: return {"customItem", "b"};
    case kMsgChoiceGroup: return {"choiceGroup", "b"};
    case kMsgCommitItem: return {"commitItem", "i"};
    case kMsgSetFullScreen: return {"setFullScreen", "i"};
    case kMsgFlushRegion: return {"flushRegion", "b"};
    case kMsgSpacerSetMinimumSize: return {"spacerSetMinimumSize", "b"};
    case kMsgSetItemLabel: return {"setItemLabel", "s"};
    case kMsgSetText: return {"setTitle", "w"};
    // A null name makes traceMessage leave the message out of the trace.
    default: return {nullptr, nullptr};
  }
}

// The words of a block, by message and sub-operation (its first word).
const char* blockFormat(UINT msg, int32_t op) {
  // The length of the format decides how many words are read, so none may be longer than its
  // block. The first letter covers the sub-operation word itself where there is one.
  switch (msg) {
    case kMsgList:
      return op == 0 ? "io" : op == 1 ? "iii" : "isoii";
    case kMsgTextBox:
    case kMsgTextField:
      // Setting text takes the operation, start, count and String, as onTextProtocol reads them;
      // the other operations use one word after the operation.
      return op == 0 ? "iiis" : "ii";
    case kMsgInsertItem: return "iii";
    case kMsgDateField: return "iiiii";
    case kMsgGauge: return "ii";
    case kMsgCustomItem:
      switch (op) {
        case 0:
        case 1: return "ioiiii";
        case 2: return "iiiiiii";
        case 3: return "io";
        default: return "i";
      }
    case kMsgChoiceGroup:
      return op == 1 ? "iii" : "isoii";
    case kMsgFlushRegion: return "oiiii";
    case kMsgSpacerSetMinimumSize: return "ii";
    // A message newly marked "b" in formatOf needs a case above, or its line shows empty braces.
    default: return "";
  }
}

std::string number(int32_t v) { return std::to_string(v); }

std::string object(uint32_t word) {
  if (word == 0) return "null";
  char text[16];
  // The @ and eight digits with the closing zero take 10 of the 16 bytes.
  std::snprintf(text, sizeof text, "@%08" PRIx32, word);
  return text;
}

std::string chars16(const char16_t* chars, size_t count) {
  std::string out = "\"";
  for (size_t i = 0; i < count && i < kShownChars; i++) {
    const char16_t c = chars[i];
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(c));
      out += esc;
    }
  }
  out += "\"";
  // The full length follows a shortened text: 100 units show as the first 64 in quotes, then
  // ...(100).
  if (count > kShownChars) out += "...(" + std::to_string(count) + ")";
  return out;
}

std::string word(char kind, uint32_t value) {
  switch (kind) {
    // Objects cross as 32-bit words, so the word is widened to a pointer before the String is
    // read.
    case 's': return traceString(reinterpret_cast<const void*>(static_cast<uintptr_t>(value)));
    case 'o': return object(value);
    // Read as signed, so 0xFFFFFFFF shows as -1.
    default: return number(static_cast<int32_t>(value));
  }
}

}  // namespace

// The environment is asked on each call, so the trace can be switched while the program runs.
bool formTraceOn() { return std::getenv("VYLO_FORM_TRACE") != nullptr; }

std::string traceString(const void* string) {
  const auto* s = static_cast<const StringObject*>(string);
  // Without quotes, which tells a null reference from a String holding the text null.
  if (s == nullptr) return "null";
  return chars16(reinterpret_cast<const char16_t*>(stringChars(s)), static_cast<size_t>(s->count < 0 ? 0 : s->count));
}

std::string traceChars(const char16_t* chars, size_t count) { return chars16(chars, count); }

void traceLine(const std::string& line) {
  const char* name = std::getenv("VYLO_FORM_TRACE");
  if (name == nullptr) return;
  std::lock_guard<std::mutex> held(traceLock);
  // A trace removed while open (a reader that starts afresh) is made anew
  // under its name, not written on unseen.
  struct stat st;
  // An unlinked file that is still open reports a link count of 0. A failing fstat is treated the
  // same way.
  bool removed = traceFile != nullptr && (fstat(fileno(traceFile), &st) != 0 || st.st_nlink == 0);
  if (traceFile == nullptr || traceName != name || removed) {
    if (traceFile != nullptr) std::fclose(traceFile);
    traceName = name;
    // Appending keeps what the file already holds. If the open fails the line is dropped, and the
    // null traceFile makes the next call try again.
    traceFile = std::fopen(name, "a");
  }
  if (traceFile == nullptr) return;
  std::fprintf(traceFile, "%s\n", line.c_str());
  // Flushed line by line, so a reader sees each one at once and a crash loses none already
  // written.
  std::fflush(traceFile);
}

void traceMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Leaves before any address in the message is followed.
  if (!formTraceOn()) return;
  const MessageFormat f = formatOf(msg);
  if (f.name == nullptr) return;
  char head[64];
  // Room for the worst case: 6 characters of prefix, 8 hex digits, a space, the longest name at
  // 21, 3 for " w=" and 11 for the number make 50.
  std::snprintf(head, sizeof head, "msg 0x%04" PRIX32 " %s w=%" PRId32, msg, f.name, static_cast<int32_t>(wParam));
  std::string line = head;
  const auto lWord = static_cast<uint32_t>(lParam);
  const char* kind = f.lParam;
  // Here wParam is the Alert's operation: 2 carries a String, 5 a number, the rest an object or
  // null.
  if (msg == kMsgAlert) kind = wParam == 2 ? "s" : wParam == 5 ? "i" : "o";
  switch (kind[0]) {
    case 'b': {
      const auto* block = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(lWord));
      // The gauge, spacer, insert and blit blocks have no sub-operation word.
      const bool hasOp = msg != kMsgGauge && msg != kMsgSpacerSetMinimumSize && msg != kMsgInsertItem &&
                         msg != kMsgFlushRegion;
      // Without an operation word the first word is plain data, so 0 is passed instead. A TextBox
      // with id 3 that puts "ab" over 2 characters from 5 ends in: textBox w=3 {0, 5, 2, "ab"}.
      const char* words = blockFormat(msg, hasOp ? static_cast<int32_t>(block[0]) : 0);
      line += " {";
      for (size_t i = 0; words[i] != 0; i++) {
        if (i > 0) line += ", ";
        line += word(words[i], block[i]);
      }
      line += "}";
      break;
    }
    case 'w': {
      const auto* text = reinterpret_cast<const char16_t*>(static_cast<uintptr_t>(lWord));
      size_t n = 0;
      while (text != nullptr && text[n] != 0) n++;
      line += " l=" + (text == nullptr ? std::string("null") : chars16(text, n));
      break;
    }
    default:
      line += " l=" + word(kind[0], lWord);
      break;
  }
  traceLine(line);
}

void traceUpcall(int32_t subCode, const char* name, const std::string& args) {
  if (!formTraceOn()) return;
  traceLine("upcall " + std::to_string(subCode) + " " + name + (args.empty() ? "" : " " + args));
}

}  // namespace vylo::form
