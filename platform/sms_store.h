// The loopback message store that stands in for the handset's SMS and
// datagram services: the directory "sms" in the home (outside every file
// root) with "in" (messages waiting to be read) and "out" (what was sent).
// One file per segment, written to a temporary ".tmp-*" name and renamed,
// so a reader never sees half a file. Only names ending ".sms" are records.
//
// A record is a few "key value" lines (tools/sms.py writes and lists them):
//   number +15555550100     the other party (UTF-8; may be empty)
//   coding 0                0 GSM 7-bit (one septet per byte), 1 8-bit, 2 UCS-2 (big-endian)
//   header 0504157c0000     the user data header in hex, without its length byte (may be empty)
//   data 48656c6c6f         the user data in hex
//   time 1765862883         seconds since 1970 (missing: the file's modification time)
//   service wdp             sent records only: "sms" or "wdp" (the datagram service)
// Unknown keys are ignored. A record that does not parse is reported on
// stderr and renamed to "*.bad", so it is neither lost nor read again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vylo::platform {

constexpr int32_t kSmsMaxSeptets = 160;
constexpr int32_t kSmsMaxDataBytes = 140;
constexpr int32_t kSmsMaxHeaderBytes = 255;  // what a record may hold; readers look at 140

struct SmsSegment {
  std::string number;
  int32_t coding = 0;
  std::vector<uint8_t> header;
  std::vector<uint8_t> data;
  int64_t time = 0;
  std::string service;  // sent records: "sms" or "wdp"
};

// The record's text; parseSmsSegment's inverse.
std::string formatSmsSegment(const SmsSegment& segment);
// False with *error set when the text is no valid record. timeFallback
// stands for a missing "time".
bool parseSmsSegment(const std::string& text, int64_t timeFallback, SmsSegment* segment, std::string* error);

class SmsStore {
 public:
  // home + "/sms"; empty without a home.
  static std::string defaultRoot();

  // Makes root, "in" and "out" when missing.
  bool open(const std::string& root);
  const std::string& root() const { return root_; }
  std::string inDirectory() const { return root_ + "/in"; }
  std::string outDirectory() const { return root_ + "/out"; }

  struct Incoming {
    std::string name;  // file name in "in"
    SmsSegment segment;
  };
  // The readable records of "in", oldest first (time, then name). Records
  // that do not parse are set aside as "*.bad".
  std::vector<Incoming> incoming() const;
  // Removes a record of "in" once it was taken.
  bool take(const std::string& name) const;
  // Writes a record into "out"; false on failure (nothing written).
  bool send(const SmsSegment& segment) const;

 private:
  std::string root_;
};

// Calls its handler on its own thread whenever a record lands in a watched
// "in" directory (created or renamed into it).
class SmsInboxWatcher {
 public:
  using Handler = void (*)();
  // Starts watching dir unless a watch runs: false when inotify fails.
  static bool start(const std::string& dir, Handler handler);
  // Stops and joins the thread.
  static void stop();
};

}  // namespace vylo::platform
