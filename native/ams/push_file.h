// pushlist.txt, in the directory of "File.basedir", through the file layer.
//
// Reading hands out the lines one by one: a line longer than the reader's
// buffer is skipped (the lines after it still count), a last line without
// its LF is not read, and a CR before the LF is dropped.
// Writing goes to "pushlist.tmp", which closing with commit syncs and
// renames over pushlist.txt: a kill or a failed write leaves the old file
// whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vylo::ams {

constexpr int32_t kOpenRead = 0;
constexpr int32_t kOpenWrite = 1;

// False when the file cannot be opened (a missing file reads as empty).
bool pushListOpen(int32_t mode);
// The next line without its LF; false at the end.
bool pushListReadLine(std::string* line);
// The line and "\n"; false when the write failed.
bool pushListWriteLine(const std::string& line);
// Ends the reading, or the writing: with commit the new file replaces the
// old one (false when any step failed; the old file is then kept).
bool pushListClose(bool commit);

// The whole file written from these lines; false leaves the old file.
bool pushListWriteAll(const std::vector<std::string>& lines);

}  // namespace vylo::ams

// Save points for the crash tests; only test images define it.
extern "C" void Vylo_pushSaveCheckpoint(int32_t point) __attribute__((weak));
