/*
 * Exchanges text message segments as record files, one segment per file, with a directory for each
 * direction. incoming() scans, parses and sorts what has arrived, take() removes a record, and
 * send() writes a new one; open() must come first, as it sets the root. formatSmsSegment() and
 * parseSmsSegment() are the two sides of the same line format. Apart from the store, one watcher
 * per process runs a thread that sleeps until a file lands and then calls the handler. The handler
 * is given no name, so what has arrived is found by scanning.
 */
#include "platform/sms_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/home_dir.h"
#include "platform/pim_store.h"

namespace vylo::platform {

namespace {

constexpr const char kRecordSuffix[] = ".sms";
constexpr size_t kMaxRecordFile = 4096;  // a valid record is far smaller

bool endsWith(const std::string& s, const char* suffix) {
  size_t n = std::char_traits<char>::length(suffix);
  // The size is tested first, since s.size() - n would wrap around for a shorter string.
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

bool makeDirectory(const std::string& dir) { return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST; }

std::string toHex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool fromHex(const std::string& hex, std::vector<uint8_t>* bytes) {
  // Empty text passes as zero bytes, which is how an empty header is written and read back.
  if (hex.size() % 2 != 0) return false;
  bytes->clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = hexDigit(hex[i]);
    int low = hexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes->push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return true;
}

bool parseInteger(const std::string& text, int64_t* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoll() sets errno on overflow but does not clear it on success, so an old error would
  // otherwise be taken for a new one.
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  *value = v;
  return true;
}

// What the coding allows in the user data.
const char* checkData(const SmsSegment& s) {
  // Returns null when the data fits, else the reason as a constant string. For coding 0 each byte
  // of data holds one unpacked septet, hence the larger limit: 160 septets of 7 bits pack into 140
  // bytes.
  switch (s.coding) {
    case 0:
      if (s.data.size() > kSmsMaxSeptets) return "more than 160 septets";
      for (uint8_t septet : s.data) {
        if (septet > 0x7F) return "a GSM septet above 7f";
      }
      return nullptr;
    case 1:
      return s.data.size() > kSmsMaxDataBytes ? "more than 140 data bytes" : nullptr;
    case 2:
      if (s.data.size() > kSmsMaxDataBytes) return "more than 140 data bytes";
      // UCS-2 takes two bytes per character, so 140 bytes hold at most 70 characters.
      return s.data.size() % 2 != 0 ? "UCS-2 data of an odd length" : nullptr;
    default:
      return "coding is not 0, 1 or 2";
  }
}

bool readSmall(const std::string& path, std::string* text) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  // The extra byte reveals a file that is too large: it reads as 4097 bytes and is refused,
  // without asking for its size first.
  char buffer[kMaxRecordFile + 1];
  size_t n = std::fread(buffer, 1, sizeof buffer, file);
  std::fclose(file);
  if (n > kMaxRecordFile) return false;
  text->assign(buffer, n);
  return true;
}

// A name that sorts in write order: wall clock in ns, process, counter.
std::string freshName() {
  static std::atomic<uint32_t> counter{0};
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  char name[64];
  // The zero padding makes text order equal time order: 5 s and 7 ns give "00000000005000000007".
  // The process id and the counter keep names apart that fall on the same nanosecond.
  std::snprintf(name, sizeof name, "%011lld%09ld-%d-%u%s", static_cast<long long>(now.tv_sec), now.tv_nsec,
                static_cast<int>(::getpid()), counter.fetch_add(1), kRecordSuffix);
  return name;
}

}  // namespace

std::string formatSmsSegment(const SmsSegment& s) {
  std::string text = "number " + s.number + "\ncoding " + std::to_string(s.coding) + "\nheader " + toHex(s.header) +
                     "\ndata " + toHex(s.data) + "\ntime " + std::to_string(s.time) + "\n";
  // The line is left out when empty; the parser starts from a fresh segment, so the field keeps
  // its default.
  if (!s.service.empty()) text += "service " + s.service + "\n";
  return text;
}

bool parseSmsSegment(const std::string& text, int64_t timeFallback, SmsSegment* s, std::string* error) {
  *s = SmsSegment{};
  s->time = timeFallback;
  bool haveCoding = false;
  bool haveData = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack its line feed, as can happen in a file written by hand.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    size_t space = line.find(' ');
    // Without a space the whole line is the key and the value is empty, so a bare "data" line
    // means no bytes.
    std::string key = line.substr(0, space);
    std::string value = space == std::string::npos ? "" : line.substr(space + 1);
    int64_t number = 0;
    if (key == "number") {
      s->number = value;
    } else if (key == "coding") {
      // The comma expression stores the message and returns false in one statement.
      if (!parseInteger(value, &number) || number < 0 || number > 2) return *error = "coding is not 0, 1 or 2", false;
      s->coding = static_cast<int32_t>(number);
      haveCoding = true;
    } else if (key == "header") {
      if (!fromHex(value, &s->header)) return *error = "header is not hex", false;
      if (s->header.size() > kSmsMaxHeaderBytes) return *error = "header longer than 255 bytes", false;
    } else if (key == "data") {
      if (!fromHex(value, &s->data)) return *error = "data is not hex", false;
      haveData = true;
    } else if (key == "time") {
      if (!parseInteger(value, &s->time)) return *error = "time is not a number", false;
    } else if (key == "service") {
      // Lines with other keys are passed over without an error, and when a key is repeated the
      // last one counts.
      s->service = value;
    }
  }
  if (!haveCoding || !haveData) return *error = "no coding or no data line", false;
  // The data can be judged only after the loop, because the coding line may follow the data line.
  if (const char* wrong = checkData(*s)) return *error = wrong, false;
  return true;
}

std::string SmsStore::defaultRoot() {
  std::string home = homeDirectory();
  return home.empty() ? "" : home + "/sms";
}

bool SmsStore::open(const std::string& root) {
  root_ = root;
  return !root.empty() && makeDirectory(root) && makeDirectory(inDirectory()) && makeDirectory(outDirectory());
}

std::vector<SmsStore::Incoming> SmsStore::incoming() const {
  std::vector<Incoming> found;
  std::string dir = inDirectory();
  DIR* handle = ::opendir(dir.c_str());
  if (handle == nullptr) return found;
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(handle)) {
    std::string name = entry->d_name;
    // The names are collected first, so the directory is no longer being read when bad files are
    // renamed below. Skipping a leading "." also passes over the ".tmp-" files of
    // writeFileDurably().
    if (name[0] != '.' && endsWith(name, kRecordSuffix)) names.push_back(name);
  }
  ::closedir(handle);
  for (const std::string& name : names) {
    std::string path = dir + "/" + name;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) continue;  // taken meanwhile
    std::string text;
    std::string error;
    Incoming record{name, {}};
    if (!readSmall(path, &text)) {
      // If the file has gone since stat(), somebody else took it, and that is no error to report.
      if (::access(path.c_str(), F_OK) != 0) continue;
      error = "unreadable or larger than 4096 bytes";
    } else if (parseSmsSegment(text, info.st_mtime, &record.segment, &error)) {
      found.push_back(std::move(record));
      continue;
    }
    // With ".bad" at its end the name no longer matches the suffix, so later scans pass over the
    // file and it is reported once, yet its contents are kept.
    std::fprintf(stderr, "sms: %s: %s; set aside as .bad\n", path.c_str(), error.c_str());
    ::rename(path.c_str(), (path + ".bad").c_str());
  }
  std::stable_sort(found.begin(), found.end(), [](const Incoming& a, const Incoming& b) {
    // Records of the same second are ordered by name, so the result does not depend on the order
    // of the directory.
    return a.segment.time != b.segment.time ? a.segment.time < b.segment.time : a.name < b.name;
  });
  return found;
}

// unlink() succeeds for just one caller, so when two try to take the same record only one gets
// true.
bool SmsStore::take(const std::string& name) const { return ::unlink((inDirectory() + "/" + name).c_str()) == 0; }

bool SmsStore::send(const SmsSegment& segment) const {
  // The record gets its ".sms" name by a rename once it is complete, so a reader that goes by the
  // suffix never sees half of one.
  return !root_.empty() && writeFileDurably(outDirectory() + "/" + freshName(), formatSmsSegment(segment));
}

// ------------------------------------------------------------------ watcher

namespace {

struct InboxWatch {
  int notify = -1;
  int stopRead = -1;
  int stopWrite = -1;
  SmsInboxWatcher::Handler handler = nullptr;
  std::thread thread;
};

std::mutex watchLock;
// Not null exactly while a watcher runs. The thread works on its own pointer and does not take
// watchLock, so stop() can hold the lock while it waits for the thread.
InboxWatch* watch = nullptr;  // under watchLock

void closeAll(InboxWatch* w) {
  for (int fd : {w->notify, w->stopRead, w->stopWrite}) {
    if (fd >= 0) ::close(fd);
  }
}

void run(InboxWatch* w) {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    pollfd fds[2] = {{w->notify, POLLIN, 0}, {w->stopRead, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    bool landed = false;
    // Reads until the non-blocking descriptor is empty, so a burst of files leads to one handler
    // call. Events left unread would make poll() return at once again.
    for (ssize_t length; (length = ::read(w->notify, buffer, sizeof buffer)) > 0;) landed = true;
    if (landed) w->handler();
  }
}

}  // namespace

bool SmsInboxWatcher::start(const std::string& dir, Handler handler) {
  std::lock_guard<std::mutex> guard(watchLock);
  // A second start changes nothing: the running watcher keeps its directory and handler.
  if (watch != nullptr) return true;
  auto* w = new InboxWatch;
  w->handler = handler;
  int stopPipe[2] = {-1, -1};
  bool ready = handler != nullptr && ::pipe2(stopPipe, O_CLOEXEC) == 0;
  // Both ends are still -1 if no pipe was made, and closeAll() skips those.
  w->stopRead = stopPipe[0];
  w->stopWrite = stopPipe[1];
  // Events begin with the watch added below; records that were there before need a scan of their
  // own.
  if (ready) w->notify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  // A record lands by a rename (or a plain write by hand, seen when closed).
  ready = ready && w->notify >= 0 && inotify_add_watch(w->notify, dir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) >= 0;
  if (!ready) {
    closeAll(w);
    delete w;
    return false;
  }
  // The thread starts last, when every field that run() reads has been set.
  w->thread = std::thread(run, w);
  watch = w;
  return true;
}

void SmsInboxWatcher::stop() {
  std::lock_guard<std::mutex> guard(watchLock);
  if (watch == nullptr) return;
  char byte = 0;
  while (::write(watch->stopWrite, &byte, 1) < 0 && errno == EINTR) {
  }
  // The descriptors may be closed only after the join, since run() still polls them. The handler
  // must not call start() or stop(): it would wait for watchLock, which is held here until the
  // handler returns.
  watch->thread.join();
  closeAll(watch);
  delete watch;
  watch = nullptr;
}

}  // namespace vylo::platform
