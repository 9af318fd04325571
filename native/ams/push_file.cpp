// pushlist.txt through the file layer's primitives (see push_file.h).
#include "native/ams/push_file.h"

#include "host/host_files.h"
#include "host/host_properties.h"
#include "native/ams/push_line.h"

namespace vylo::ams {

namespace {

constexpr int32_t kReadFlag = 1;
constexpr int32_t kWriteFlag = 2;
// Sets only how much one read may fetch; nextByte carries lines across chunk borders, so it need
// not match the line limit.
constexpr size_t kChunk = 512;

// Points reported in the order a save passes them. kLineWritten comes once per line, and
// kAllWritten also comes on a close that then gives the new file up.
enum SavePoint : int32_t { kTempOpened = 1, kLineWritten = 2, kAllWritten = 3, kSynced = 4, kRenamed = 5 };

// The one file in use, shared by all the pushList calls below. A handle of -1 means nothing is
// open, and then reading, writing and closing all return false.
struct OpenList {
  int32_t handle = -1;
  int32_t mode = kOpenRead;
  // Sticks once the truncation or a write fails: later lines are refused and the close deletes the
  // temporary file instead of renaming it.
  bool failed = false;
  // Reading: the last chunk read and how far it was handed out.
  std::string pending;
  // Index in pending of the next byte to hand out. When it equals the size of pending, the chunk
  // is used up and nextByte reads another.
  size_t scanned = 0;
  bool atEnd = false;
};

OpenList open;

// The hook is a weak symbol, so its address is null in a program that does not define it.
void checkpoint(int32_t point) {
  if (Vylo_pushSaveCheckpoint != nullptr) Vylo_pushSaveCheckpoint(point);
}

// Widens byte by byte without decoding UTF-8, so it suits ASCII paths only.
std::u16string deviceText(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The file layer takes UTF-16 as uint16_t.
const uint16_t* units(const std::u16string& text) { return reinterpret_cast<const uint16_t*>(text.data()); }
int32_t length(const std::u16string& text) { return static_cast<int32_t>(text.size()); }

// The result ends in a slash, so a file name can be appended directly: "/a/b" becomes "/a/b/", and
// a missing property gives "/".
std::string baseDirectory() {
  const char* base = OPL_os_getProperty("File.basedir");
  std::string dir = base != nullptr ? base : "/";
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::u16string pathOf(const char* name) { return deviceText(baseDirectory() + name); }

// Every folder of the base directory, made where missing.
void makeBaseDirectory() {
  std::string dir = baseDirectory();
  // The search starts at 1 to pass the root's slash. For "/a/b/" it makes "/a" and then "/a/b";
  // the closing slash is what brings in the last folder.
  for (size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1)) {
    std::u16string part = deviceText(dir.substr(0, slash));
    if (OPL_file_kind(units(part), length(part)) < 0) {
      // The result is not looked at here: if a folder could not be made, opening the temporary
      // file fails afterwards.
      OPL_file_mkdir(units(part), length(part), 0);
    }
  }
}

// The next byte of the file, or -1 at its end.
int32_t nextByte() {
  if (open.scanned == open.pending.size()) {
    if (open.atEnd) return -1;
    uint8_t chunk[kChunk];
    int32_t n = OPL_file_read(open.handle, chunk, static_cast<int32_t>(sizeof chunk));
    // A read error counts as the end too, and atEnd keeps the file from being asked again.
    if (n <= 0) {
      open.atEnd = true;
      return -1;
    }
    open.pending.assign(reinterpret_cast<const char*>(chunk), static_cast<size_t>(n));
    open.scanned = 0;
  }
  // The cast to unsigned keeps a byte 0xFF at 255, apart from the -1 that means the end.
  return static_cast<uint8_t>(open.pending[open.scanned++]);
}

}  // namespace

bool pushListOpen(int32_t mode) {
  // A file left open by an earlier caller is closed without a commit, so an unfinished write never
  // reaches pushlist.txt.
  if (open.handle >= 0) OPL_file_close(open.handle);
  open = OpenList{};
  open.mode = mode;
  if (mode == kOpenRead) {
    std::u16string path = pathOf("pushlist.txt");
    if (OPL_file_kind(units(path), length(path)) != 1) return false;
    return OPL_file_open(units(path), length(path), kReadFlag, &open.handle) == 0;
  }
  makeBaseDirectory();
  std::u16string temp = pathOf("pushlist.tmp");
  if (OPL_file_open(units(temp), length(temp), kWriteFlag, &open.handle) != 0) {
    open.handle = -1;
    return false;
  }
  // A temporary file left by a killed save may be longer than the new text, and its tail would
  // follow the new lines. A failure is only noted here; the writes and the close report it.
  if (OPL_file_truncate(open.handle, 0) != 0) open.failed = true;
  checkpoint(kTempOpened);
  return true;
}

bool pushListReadLine(std::string* line) {
  if (open.handle < 0 || open.mode != kOpenRead) return false;
  std::string text;
  bool overlong = false;
  for (int32_t c = nextByte(); c >= 0; c = nextByte()) {
    if (c != '\n') {
      // One byte more than a line may hold tells a CR before the LF apart.
      if (text.size() <= kMaxLineBytes) text += static_cast<char>(c); else overlong = true;
      continue;
    }
    // With the CR still on, 512 bytes may have been gathered: 511 and a CR pass as a line of 511,
    // while 512 without a CR are over the limit.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (overlong || text.size() > kMaxLineBytes) {  // over the buffer: skipped, the next lines count
      text.clear();
      overlong = false;
      continue;
    }
    *line = text;
    return true;
  }
  return false;  // a last line without its LF is not read
}

bool pushListWriteLine(const std::string& line) {
  if (open.handle < 0 || open.mode != kOpenWrite || open.failed) return false;
  std::string bytes = line + "\n";
  int32_t n = OPL_file_write(open.handle, reinterpret_cast<const uint8_t*>(bytes.data()),
                             static_cast<int32_t>(bytes.size()));
  // A short write counts as a failure, since half a line must not be committed.
  if (n != static_cast<int32_t>(bytes.size())) open.failed = true;
  checkpoint(kLineWritten);
  return !open.failed;
}

bool pushListClose(bool commit) {
  if (open.handle < 0) return false;
  int32_t handle = open.handle;
  // Cleared first, so a second close returns false and does not touch the handle again. The mode
  // and the failed flag stay readable below.
  open.handle = -1;
  if (open.mode == kOpenRead) {
    open.pending.clear();
    return OPL_file_close(handle) == 0;
  }
  bool ok = !open.failed && commit;
  checkpoint(kAllWritten);
  // Flushed before the rename, so that pushlist.txt never names a file whose bytes are not yet
  // out.
  if (ok && OPL_file_flush(handle) != 0) ok = false;
  if (OPL_file_close(handle) != 0) ok = false;
  std::u16string temp = pathOf("pushlist.tmp");
  if (!ok) {
    OPL_file_delete(units(temp), length(temp), 0);
    return false;
  }
  checkpoint(kSynced);
  std::u16string path = pathOf("pushlist.txt");
  if (OPL_file_renameReplacing(units(temp), length(temp), units(path), length(path)) != 0) {
    OPL_file_delete(units(temp), length(temp), 0);
    return false;
  }
  checkpoint(kRenamed);
  return true;
}

bool pushListWriteAll(const std::vector<std::string>& lines) {
  if (!pushListOpen(kOpenWrite)) return false;
  bool ok = true;
  for (const std::string& line : lines) {
    if (!pushListWriteLine(line)) {
      ok = false;
      break;
    }
  }
  // The close stands first so that it runs even after a failed line. The failed flag then makes it
  // delete the temporary file, despite the commit asked for.
  return pushListClose(true) && ok;
}

}  // namespace vylo::ams
