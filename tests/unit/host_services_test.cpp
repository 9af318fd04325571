// Host services: console lines, the clock, the locale table and language
// strings, properties and file roots, the restart buffer, fatal-error text,
// the text conversions and CRC-32.
#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <cstring>

#include <fstream>

#include "host/host_clock.h"
#include "host/host_device.h"
#include "host/host_locale.h"
#include "host/host_properties.h"
#include "host/host_restart.h"
#include "platform/registry_file.h"
#include "tests/unit/host_home.h"
#include "tests/unit/kernel_fixture.h"
#include "vm/host_console.h"
#include "vm/host_text.h"
#include "vm/java_string.h"
#include "vm/upcalls.h"

namespace vylo::host {
namespace {

// Console lines land here through collect, a plain function, so the sink has to be a global; a
// test clears it before use because it outlives the test.
std::vector<std::string> lines;
void collect(const std::string& line) { lines.push_back(line); }

TEST(HostConsole, LinesEndAtLineFeedOrAfter505Characters) {
  lines.clear();
  ConsoleLineBuffer console(collect);
  for (int i = 0; i < 600; i++) console.put('a' + i % 26);
  console.put('\n');
  for (int32_t c : {int32_t{'h'}, 0xe9, int32_t{'i'}, 0x141, int32_t{'\n'}}) console.put(c);  // low 8 bits as Latin-1
  ASSERT_EQ(lines.size(), 3u);
  // The 600 characters split as 505 and 95. The first part is emitted when the limit is reached
  // and carries the 6-character "[JAVA]" prefix but no line feed; only the part ended by '\n' has
  // one.
  EXPECT_EQ(lines[0].size(), 6u + 505);
  EXPECT_EQ(lines[0].substr(0, 8), "[JAVA]ab");
  std::string rest;
  for (int i = 505; i < 600; i++) rest += static_cast<char>('a' + i % 26);
  EXPECT_EQ(lines[1], "[JAVA]" + rest + "\n");
  // 0xe9 comes out as the two UTF-8 bytes c3 a9, and 0x141 keeps only 0x41, which is 'A'.
  EXPECT_EQ(lines[2], "[JAVA]h\xc3\xa9iA\n");
}

// The clock over a tick counter and a system time the test moves.
uint32_t tick;
int64_t systemTime;
// The lambdas read the globals at each call, so a test moves time by changing tick and systemTime
// after the clock is built.
HostClock testClock() {
  return HostClock({[] { return tick; }, [] { return systemTime; }});
}

TEST(HostClock, FollowsTheTickAndResynchronisesOnLargeJumps) {
  tick = 5000;
  systemTime = 1700000000000;
  HostClock clock = testClock();
  EXPECT_EQ(clock.read(), 1700000000000);
  tick += 400;
  systemTime += 400;
  EXPECT_EQ(clock.read(), 1700000000400);

  systemTime += 1500;  // the system clock is set 1.5 s ahead: the tick carries on
  tick += 1000;
  // The tick gives 400 + 1000 = 1400 ms past the start while the system time stands at 1900; a gap
  // of 500 ms is not followed.
  EXPECT_EQ(clock.read(), 1700000001400);
  tick += 1000;
  EXPECT_EQ(clock.read(), 1700000002400);

  systemTime += 10000;  // 10 s: followed at the next comparison, within 1 s
  tick += 600;
  // The system time is now 11900 ms past the start, but only 600 ms of ticks have gone by since
  // the last read, so the clock still counts on from 2400 to 3000.
  EXPECT_EQ(clock.read(), 1700000003000);
  tick += 1000;
  // Ticks alone would give 4000 here; the clock jumps to 11900 instead.
  EXPECT_EQ(clock.read(), systemTime);  // resynchronised
}

TEST(HostClock, TickWrapKeepsTimeMonotonic) {
  tick = 0xfffffc00;  // 1024 ms before the counter wraps
  systemTime = 1000000;
  HostClock clock = testClock();
  EXPECT_EQ(clock.read(), 1000000);
  // The counter goes from 0xfffffc00 to 0x400, yet the unsigned 32-bit difference is still 2048,
  // the amount the clock has to advance.
  tick += 2048;  // wrapped
  systemTime += 2048;
  EXPECT_EQ(clock.read(), 1002048);
}

// The whole id decides, not its low bits: 0x500a and 0x540a share their low ten bits but give
// es-ES and en-US, as 0x404 and 0x0c04 give zh-TW and zh-CN.
TEST(HostLocale, TableAndAliases) {
  struct Case {
    int32_t id;
    const char* locale;
    const char* encoding;
  } cases[] = {
      {0x409, "en-US", "ISO8859-1"}, {0x0c04, "zh-CN", "GB2312"}, {0x404, "zh-TW", "BIG5"},
      {0x180c, "fr-FR", "ISO8859-1"}, {0x500a, "es-ES", "ISO8859-1"}, {0x540a, "en-US", "ISO8859-1"},
      {0x414, "nn-NO", "ISO8859-1"}, {0x411, "ja-JP", "CP932"}, {0x1234, "en-US", "ISO8859-1"},
  };
  for (const Case& c : cases) {
    const LocaleEntry& entry = localeEntry(OPL_res_localeIndex(c.id));
    EXPECT_STREQ(entry.locale, c.locale) << std::hex << c.id;
    EXPECT_STREQ(entry.encoding, c.encoding) << std::hex << c.id;
  }
}

TEST(HostLocale, EncodingWithoutConverterFallsBackToLatin1) {
  clearPropertiesForTests();
  ::testing::internal::CaptureStderr();
  // Only the encoding falls back. The locale property keeps zh-CN, so the two properties can
  // differ from the table's pairing.
  OPL_res_setLocaleProperties(0, OPL_res_localeIndex(0x0c04));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "vylo: no converter for GB2312 (locale zh-CN); the default encoding is ISO8859-1\n");
  EXPECT_STREQ(OPL_os_getProperty("microedition.locale"), "zh-CN");
  EXPECT_STREQ(OPL_os_getProperty("microedition.encoding"), "ISO8859-1");
  OPL_res_setLocaleProperties(0, 1);
  EXPECT_STREQ(OPL_os_getProperty("microedition.locale"), "fr-FR");
  OPL_res_setLocaleProperties(0, 23);  // out of the table: nothing changes
  EXPECT_STREQ(OPL_os_getProperty("microedition.locale"), "fr-FR");
  clearPropertiesForTests();
}

// A file key is group * 1000 + id, so 2001 is group 2, id 1. The file holds a backslash and an 'n'
// in 3005, which the lookup turns into a line feed.
TEST(HostLocale, LanguageStringsByGroupAndId) {
  testing::ScratchHome home;
  std::string path = home.path() + "/vylo.exe.0409.mui";
  std::ofstream(path) << "# English\n2001 Install\n3005 Line\\none\n5001 Not a group\n4002 \n"
                      << "7003 " << std::string(600, 'x') << "\n";
  platform::StringTableFile table;
  ASSERT_TRUE(table.load(path));
  std::string text;
  ASSERT_TRUE(languageString(table, 2, 1, text));
  EXPECT_EQ(text, "Install");
  ASSERT_TRUE(languageString(table, 3, 5, text));
  EXPECT_EQ(text, "Line\none");
  // An entry with empty text is found and returns true, unlike a missing id such as 2009.
  ASSERT_TRUE(languageString(table, 4, 2, text));
  EXPECT_EQ(text, "");
  ASSERT_TRUE(languageString(table, 7, 3, text));
  // The 600 characters of 7003 are cut to 511.
  EXPECT_EQ(text.size(), 511u);
  EXPECT_FALSE(languageString(table, 5, 1, text));  // not a valid group
  EXPECT_FALSE(languageString(table, 2, 9, text));
}

TEST(HostProperties, RegistryValuesAndFileRoots) {
  testing::ScratchHome home;
  clearPropertiesForTests();
  EXPECT_EQ(OPL_os_loadRegistryProperties(), 1);  // creates the key, loads nothing
  EXPECT_STREQ(OPL_os_getProperty("File.basedir"), "/Mini SD/VYlo/JAR/");
  // Appending puts the first two values under the key the first load has just created; the header
  // that follows starts the separate Network key.
  std::ofstream(home.path() + "/registry", std::ios::app)
      << "File.basedir=/Installed/\nDestNet=hex:00112233445566778899aabbccddeeff\n"
      << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvale\\VYlo Trel\\Network\\]\n"
      << "DestNet=hex:00112233445566778899aabbccddeeff\n";
  EXPECT_EQ(OPL_os_loadRegistryProperties(), 1);
  EXPECT_EQ(OPL_os_getProperty("DestNet"), nullptr);  // binary values are no properties
  // Set before the roots are initialised, which read it; the root comes back with a trailing slash
  // added.
  OPL_os_setProperty("Ams.pending-install-dir", "/Pending");
  OPL_os_initFileRoots();
  EXPECT_STREQ(fileRoot(FileRoot::kRoot), "/Windows/");
  // The base root does not follow the File.basedir value /Installed/ written above.
  EXPECT_STREQ(fileRoot(FileRoot::kBase), "/Windows/appdb/");
  EXPECT_STREQ(OPL_os_getBaseDir(), "/Windows/appdb/");
  EXPECT_STREQ(fileRoot(FileRoot::kLocalInstall), "/Windows/LocalInstall/");
  EXPECT_STREQ(fileRoot(FileRoot::kPendingInstall), "/Pending/");
  OPL_os_freeFileRoots();
  EXPECT_EQ(fileRoot(FileRoot::kRoot), nullptr);

  uint8_t guid[16];
  // The network lookup fills 16 bytes from the binary value that the property table left out.
  ASSERT_EQ(wince_getDestinationNetwork(guid), 1);
  EXPECT_EQ(guid[15], 0xff);
  clearPropertiesForTests();
}

// These tests create Java strings and byte arrays, so they run on the kernel fixture rather than
// as plain tests.
class HostNatives : public testing::KernelTest {};

TEST_F(HostNatives, SystemPropertyAndLanguageStrings) {
  clearPropertiesForTests();
  OPL_os_setProperty("k", "v\xc3\xa9");
  StringObject* value = OPL_os_getSystemProperty(JavaString::fromAsciiOrNull("k"));
  ASSERT_NE(value, nullptr);
  // Three UTF-8 bytes become two UTF-16 units, with c3 a9 decoded to 0xe9.
  ASSERT_EQ(value->count, 2);
  EXPECT_EQ(stringChars(value)[1], 0xe9);
  EXPECT_EQ(OPL_os_getSystemProperty(JavaString::fromAsciiOrNull(std::string(200, 'k').c_str())), nullptr);
  // An unknown group yields a placeholder string, not null.
  StringObject* unknown = OPL_res_loadString(0, 9, 1);
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->count, 9);  // "<unknown>"
  clearPropertiesForTests();
}

TEST_F(HostNatives, RestartBytesAreKeptOnceAcrossRuns) {
  EXPECT_EQ(OPL_os_takeRestartState(), nullptr);
  // None of these saves is taken, so the 2-byte save below has to replace a pending 5000-byte one,
  // length included.
  for (int32_t n : {3, 4096, 5000}) {
    ArrayObject* bytes = Vylo_NewByteArray(n);
    arrayData<uint8_t>(bytes)[n - 1] = 0x5a;
    EXPECT_EQ(OPL_os_saveRestartState(bytes), 1);
  }
  ASSERT_EQ(OPL_os_saveRestartState(Vylo_NewByteArray(2)), 1);  // the later save wins
  ArrayObject* kept = OPL_os_takeRestartState();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->length, 2);
  // Taking the state empties the buffer, so a second take finds nothing.
  EXPECT_EQ(OPL_os_takeRestartState(), nullptr);

  ArrayObject* large = Vylo_NewByteArray(5000);
  arrayData<uint8_t>(large)[4999] = 0x5a;
  OPL_os_saveRestartState(large);
  kept = OPL_os_takeRestartState();
  ASSERT_EQ(kept->length, 5000);
  EXPECT_EQ(arrayData<uint8_t>(kept)[4999], 0x5a);
}

TEST(HostFatal, MessageIsLatin1AndCut) {
  std::u16string message = u"heap \u20ac broken";
  // The terminator is counted in the length, which shows that the length governs and not the first
  // zero; both it and U+20AC become '?'.
  message += u'\0';
  EXPECT_EQ(fatalErrorText(reinterpret_cast<const uint16_t*>(message.data()), static_cast<int32_t>(message.size())),
            "OPL_os_fatalError: heap ? broken?");
  std::u16string longer(2000, u'z');
  // The prefix "OPL_os_fatalError: " is 19 characters and the message is cut to 1005, 1024 in all.
  EXPECT_EQ(fatalErrorText(reinterpret_cast<const uint16_t*>(longer.data()), 2000).size(), 19u + 1005);
}

TEST(HostText, Latin1AndAsciiConversions) {
  const uint16_t chars[] = {'a', 0xe9, 0x20ac, 0};
  char buffer[8];
  // The result counts the terminator: four characters plus one. The zero unit turns into '?', so
  // it cannot end the text early.
  EXPECT_EQ(Vylo_utf16ToLatin1(chars, 4, buffer, sizeof buffer), 5);
  EXPECT_EQ(std::string(buffer), "a\xe9??");
  EXPECT_EQ(Vylo_utf16ToLatin1(chars, 4, buffer, 3), -1);
  // On overflow the text that fits is kept and terminated: two characters and a zero in 3 bytes.
  EXPECT_EQ(std::string(buffer), "a\xe9");
  // Size 0 only measures and writes nothing.
  EXPECT_EQ(Vylo_utf16ToLatin1(chars, 4, buffer, 0), 5);

  // A count the caller got wrong: nothing outside the buffer, between guards.
  struct Case {
    int32_t count;
    int32_t size;
    int32_t result;
    const char* text;
  };
  // INT32_MAX leaves no room in an int32_t for the terminator and gives empty text. A count of
  // 1000 fills the 4 bytes after three characters, so reading stops inside the four-element array.
  // A null text marks the size 0 case, where there is no terminator to compare.
  const Case cases[] = {
      {-1, 4, -1, ""}, {-5, 4, -1, ""}, {INT32_MIN, 4, -1, ""}, {-1, 0, -1, nullptr},
      {INT32_MAX, 4, -1, ""}, {1000, 4, -1, "a\xe9?"},
  };
  for (const Case& c : cases) {
    char guarded[16];
    std::memset(guarded, 'x', sizeof guarded);
    EXPECT_EQ(Vylo_utf16ToLatin1(chars, c.count, guarded + 4, c.size), c.result) << c.count;
    if (c.text != nullptr) {
      EXPECT_STREQ(guarded + 4, c.text) << c.count;
    }
    EXPECT_EQ(std::string(guarded, 4), "xxxx") << c.count;
    EXPECT_EQ(std::string(guarded + 4 + c.size, 12 - c.size), std::string(12 - c.size, 'x')) << c.count;
  }

  uint16_t wide[4];
  // Conversion stops at the embedded zero, and here the result leaves out the terminator.
  EXPECT_EQ(Vylo_asciiToUtf16("abc\0d", 5, nullptr, 0), 3);
  EXPECT_EQ(Vylo_asciiToUtf16("abc", 3, wide, 8), 3);
  EXPECT_EQ(wide[2], 'c');
  // The size is in bytes: three units and a terminator take 8, so 4 is too small.
  EXPECT_EQ(Vylo_asciiToUtf16("abc", 3, wide, 4), -1);
}

TEST(HostText, ModifiedUtf8) {
  const uint16_t chars[] = {0, 'A', 0x7ff, 0xd800};
  // Zero takes two bytes (c0 80) so that no zero byte appears inside the text, the lone surrogate
  // takes three, and the last 1 is the terminator.
  EXPECT_EQ(Vylo_utf16ToUtf8(chars, 4, nullptr, 0), 2 + 1 + 2 + 3 + 1);
  char buffer[9];
  ASSERT_EQ(Vylo_utf16ToUtf8(chars, 4, buffer, sizeof buffer), 9);
  // The literal is split because 'A' is a hex digit and would otherwise be read as part of \x80.
  EXPECT_EQ(std::string(buffer, 8), "\xc0\x80" "A\xdf\xbf\xed\xa0\x80");
  EXPECT_EQ(Vylo_utf16ToUtf8(chars, 4, buffer, 7), -1);  // the last character does not fit
  // Five bytes and the terminator use 6 of the 7; the three-byte character is dropped whole, not
  // split.
  EXPECT_EQ(std::string(buffer), "\xc0\x80" "A\xdf\xbf");
}

TEST(HostText, Crc32AgreesWithZlib) {
  std::string data;
  for (int i = 0; i < 3000; i++) data += static_cast<char>(i * 7 + i / 13);
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
  for (size_t n : {size_t{0}, size_t{1}, size_t{9}, data.size()}) {
    EXPECT_EQ(Vylo_crc32(0, bytes, n), crc32(0, bytes, n)) << n;
  }
  // The standard CRC-32 check value, independent of zlib.
  EXPECT_EQ(Vylo_crc32(0, reinterpret_cast<const uint8_t*>("123456789"), 9), 0xCBF43926u);
  // Passing the earlier result as the first argument continues the sum, so 100 + 900 bytes equal
  // 1000 in one call.
  uint32_t split = Vylo_crc32(Vylo_crc32(0, bytes, 100), bytes + 100, 900);
  EXPECT_EQ(split, Vylo_crc32(0, bytes, 1000));
}

TEST(HostDevice, StandInsFailClearly) {
  const uint16_t url[] = {'h', 't', 't', 'p', ':', '/', '/', 'x', 0};
  // A browser configured in the environment would change the outcome, so the variable is removed
  // first.
  unsetenv("VYLO_BROWSER");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(wince_launchBrowser(url), -1);
  EXPECT_EQ(wince_makePhoneCall(url), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Sorry: PIE Invoke error\nvylo: no telephony on this platform\n");
}

}  // namespace
}  // namespace vylo::host
