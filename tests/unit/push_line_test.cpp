// Registration lines: the checks every line passes, hostile registrations,
// and a file written by hand loading only its valid lines.
#include "native/ams/push_line.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/push_home.h"

namespace {

using vylo::ams::LineVerdict;
using vylo::ams::ParsedLine;
using vylo::ams::parseLine;
using vylo::ams::PushFields;
using vylo::ams::pushRegister;

// A row of the parser's table: a registration line and what parseLine must make of it. The kind
// and value are compared only when the line is accepted, so refused rows just carry zeros there.
struct LineCase {
  std::string line;
  LineVerdict verdict;
  // The accepted rows show the numbering: 1 for an alarm line, 2 for a socket line, 4 for an SMS
  // line.
  int32_t kind;
  // The port of a socket or SMS line, or an alarm's time read from its hex digits:
  // 0000019b2c3d4e5f gives 0x19b2c3d4e5f.
  int64_t value;
};

TEST(PushLine, ChecksEveryField) {
  // Refused as kBadField, though a filter of a single star passes.
  const std::string longFilter(600, '*');
  // Most refused rows differ from a valid line in one place, so the verdict points at one check.
  // Port 0 is valid for SMS but not for a socket; 65535 is the highest for both. The row with a
  // NUL inside passes its length, 31, because a string built from the bare literal would stop at
  // the NUL and lose the fields after it.
  const LineCase cases[] = {
      {"Psocket://:5000,*,a.B,s1_,0001", LineVerdict::kOk, 2, 5000},
      {"Psocket://:80,192.168.*,a.B,s12_,0000", LineVerdict::kOk, 2, 80},
      {"Psocket://:65535,*,a.B,s1_,0000", LineVerdict::kOk, 2, 65535},
      {"Psocket://:0,*,a.B,s1_,0000", LineVerdict::kBadPort, 0, 0},
      {"Psocket://:65536,*,a.B,s1_,0000", LineVerdict::kBadPort, 0, 0},
      {"Psocket://:99999999999,*,a.B,s1_,0000", LineVerdict::kBadPort, 0, 0},
      {"Psocket://:5000x,*,a.B,s1_,0000", LineVerdict::kBadPort, 0, 0},
      {"Psocket://:,*,a.B,s1_,0000", LineVerdict::kBadPort, 0, 0},
      {"Psocket://:+80,*,a.B,s1_,0000", LineVerdict::kBadPort, 0, 0},
      {"Psms://:0,+1555*,a.B,s1_,0000", LineVerdict::kOk, 4, 0},
      {"Psms://:65535,*,a.B,s1_,0002", LineVerdict::kOk, 4, 65535},
      {"Psms://:65536,*,a.B,s1_,0000", LineVerdict::kBadPort, 0, 0},
      {"Pcbs://:5,*,a.B,s1_,0000", LineVerdict::kUnknownScheme, 0, 0},
      {"Psocket://host:5000,*,a.B,s1_,0000", LineVerdict::kUnknownScheme, 0, 0},
      {"Palarm://,0000019b2c3d4e5f,a.B,s1_,0000", LineVerdict::kOk, 1, 0x19b2c3d4e5fLL},
      {"Palarm://,000019b2c3d4e5f,a.B,s1_,0000", LineVerdict::kMalformed, 0, 0},  // 15 digits
      {"Palarm://,0000019B2C3D4E5F,a.B,s1_,0000", LineVerdict::kMalformed, 0, 0},
      {"Psocket://:5000,*,x.Y,s1_,0001,extra", LineVerdict::kMalformed, 0, 0},
      {"Psocket://:5000,*,a.B,s1_", LineVerdict::kMalformed, 0, 0},
      {"Psocket://:5000,*,a.B,s1,0001", LineVerdict::kMalformed, 0, 0},
      {"Psocket://:5000,*,a.B,S1_,0001", LineVerdict::kMalformed, 0, 0},
      {"Psocket://:5000,*,a.B,s_,0001", LineVerdict::kMalformed, 0, 0},
      {"Psocket://:5000,*,a.B,s1x_,0001", LineVerdict::kMalformed, 0, 0},
      {"Psocket://:5000,*,a.B,s1_,001", LineVerdict::kMalformed, 0, 0},
      {"Psocket://:5000,*,a.B,s1_,00A1", LineVerdict::kMalformed, 0, 0},
      {"Psocket://:5000,*,a.B,s1_,000g", LineVerdict::kMalformed, 0, 0},
      {"Psocket://:5000,*,,s1_,0001", LineVerdict::kMalformed, 0, 0},
      {"Qsocket://:5000,*,a.B,s1_,0001", LineVerdict::kMalformed, 0, 0},
      {"Psocket://:5000,*,a.B,s1_,0001\r", LineVerdict::kBadField, 0, 0},
      {std::string("Psocket://:5000,*,a.B\0,s1_,0001", 31), LineVerdict::kBadField, 0, 0},
      {"Psocket://:5000," + longFilter + ",a.B,s1_,0001", LineVerdict::kBadField, 0, 0},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    ParsedLine parsed;
    LineVerdict verdict = parseLine(c.line, &parsed);
    // Cast to int so that a mismatch is printed as two readable numbers.
    EXPECT_EQ(static_cast<int>(verdict), static_cast<int>(c.verdict));
    // This tests the verdict returned, not the one expected: a line accepted by mistake goes on to
    // fail the field checks as well.
    if (verdict != LineVerdict::kOk) continue;
    EXPECT_EQ(parsed.kind, c.kind);
    EXPECT_EQ(parsed.portOrTime, c.value);
    EXPECT_EQ(vylo::ams::joinLine(parsed.fields), c.line);  // written back as read
  }
}

TEST(PushLine, AlarmDigitsReadBack) {
  // The smallest time needs fifteen leading zeros and the largest fills all sixteen digits. The
  // padding matters because the parser refuses an alarm field of fifteen digits.
  for (int64_t time : {int64_t{1}, int64_t{0x19b2c3d4e5fLL}, int64_t{0x7fffffffffffffffLL}}) {
    ParsedLine parsed;
    ASSERT_EQ(parseLine("Palarm://," + vylo::ams::alarmDigits(time) + ",a.B,s1_,0000", &parsed), LineVerdict::kOk);
    EXPECT_EQ(parsed.portOrTime, time);
  }
}

using PushRegistration = vylo::test::PushHome;

// A registration attempt and the code it must return; confirm goes to pushRegister unchanged.
struct RegisterCase {
  PushFields fields;
  bool confirm;
  int32_t code;
};

// Hostile registrations get their codes; after a restart only the
// legitimate lines are there, written from their fields.
TEST_F(PushRegistration, RefusesHostileFieldsAndKeepsTheRest) {
  const std::string longFilter(600, '1');
  // The rows run in order against one registry, so their order matters: the first takes port 5000,
  // which is why the two later attempts on it get kPushIOException. The commas in the second row's
  // connection and the line break in the third row's filter would, if written out, forge extra
  // fields or a whole second line for port 6000.
  const RegisterCase cases[] = {
      {{"socket://:5000", "*", "p.Echo", "s1_", "0000"}, false, vylo::ams::kPushOk},
      {{"socket://:5000,*,x.Y,s2_,0001", "*", "p.Echo", "s1_", "0000"}, true, vylo::ams::kPushIllegalArgument},
      {{"socket://:5001", "*\nPsocket://:6000,*,x.Y,s2_,0001", "p.Echo", "s1_", "0000"}, true,
       vylo::ams::kPushIllegalArgument},
      {{"socket://:5002", "*", "p.Echo\r", "s1_", "0000"}, true, vylo::ams::kPushIllegalArgument},
      {{"socket://:5003", "*", std::string("p.E\0cho", 7), "s1_", "0000"}, true, vylo::ams::kPushIllegalArgument},
      {{"socket://:0", "*", "p.Echo", "s1_", "0000"}, true, vylo::ams::kPushIllegalArgument},
      {{"socket://:65536", "*", "p.Echo", "s1_", "0000"}, true, vylo::ams::kPushIllegalArgument},
      {{"socket://:99999999999", "*", "p.Echo", "s1_", "0000"}, true, vylo::ams::kPushIllegalArgument},
      {{"socket://:5000x", "*", "p.Echo", "s1_", "0000"}, true, vylo::ams::kPushIllegalArgument},
      {{"socket://:5004", longFilter, "p.Echo", "s1_", "0000"}, true, vylo::ams::kPushIllegalArgument},
      {{"cbs://:5", "*", "p.Echo", "s1_", "0000"}, true, vylo::ams::kPushNotFound},
      {{"alarm://", "0000000000000001", "p.Echo", "s1_", "0000"}, true, vylo::ams::kPushNotFound},
      {{"socket://:5000", "*", "p.Echo", "s1_", "0000"}, true, vylo::ams::kPushIOException},   // a MIDlet's second
      {{"socket://:5000", "*", "p.Other", "s2_", "0000"}, false, vylo::ams::kPushIOException}, // another suite's
      {{"socket://:80", "127.0.0.*", "p.Web", "s1_", "0001"}, false, vylo::ams::kPushOk},
      {{"sms://:0", "+1555*", "p.Sms", "s1_", "0000"}, false, vylo::ams::kPushOk},
      {{"sms://:5005", "*", "p.Sms", "s1_", "00g0"}, false, vylo::ams::kPushIllegalArgument},
      {{"sms://:5006", "*", "p.Sms", "../s1_", "0000"}, false, vylo::ams::kPushIllegalArgument},
  };
  for (const RegisterCase& c : cases) {
    // The filter is cut to 20 characters to keep the 600-character one out of the failure message.
    SCOPED_TRACE(c.fields.connection + " / " + c.fields.filter.substr(0, 20));
    EXPECT_EQ(pushRegister(c.fields, c.confirm), c.code);
  }
  // With these flags the suite's entries stay, as the expected list shows; with false and true,
  // pushRemoveSuite drops them, as the last test relies on.
  vylo::ams::pushRemoveSuite("s1_", true, false);  // the installer's commit
  // Newest first, so the reverse of the order in which the three accepted rows ran. A refused row
  // must leave no line here.
  const std::string expected =
      "Psms://:0,+1555*,p.Sms,s1_,0000\n"
      "Psocket://:80,127.0.0.*,p.Web,s1_,0001\n"
      "Psocket://:5000,*,p.Echo,s1_,0000\n";
  EXPECT_EQ(listText(), expected);
  loadPushRegistry(0);  // a restart reads the file back, in reverse
  EXPECT_EQ(entryLines(),
            "Psocket://:5000,*,p.Echo,s1_,0000\n"
            "Psocket://:80,127.0.0.*,p.Web,s1_,0001\n"
            "Psms://:0,+1555*,p.Sms,s1_,0000\n");
}

TEST_F(PushRegistration, LoadsTheValidLinesOfAHandWrittenFile) {
  // Opened as binary so that the fixture's bytes, line endings included, reach the loader
  // unchanged.
  std::ifstream in(VYLO_PUSH_FIXTURES "/handwritten.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  writeListText(text.str());
  loadPushRegistry(0);
  EXPECT_EQ(entryLines(),
            "Palarm://,00000000000000ff,a.Al,s3_,0000\n"
            "Psms://:5002,+1555*,a.Sms,s2_,0000\n"
            "Psocket://:5001,*,a.Echo,s1_,0001\n");
  // Saving writes the entries in their loaded order, so the invalid lines disappear from the file
  // too and the valid ones end up reversed.
  ASSERT_TRUE(vylo::ams::pushListSave());
  EXPECT_EQ(listText(),
            "Palarm://,00000000000000ff,a.Al,s3_,0000\n"
            "Psms://:5002,+1555*,a.Sms,s2_,0000\n"
            "Psocket://:5001,*,a.Echo,s1_,0001\n");
}

// The list's edge cases: an unchanged re-registration, another suite's
// unregistration, alarms set, replaced, removed and fired.
TEST_F(PushRegistration, UnregistersAndSetsAlarms) {
  ASSERT_EQ(pushRegister({"socket://:5000", "*", "p.Echo", "s1_", "0000"}, false), vylo::ams::kPushOk);
  ASSERT_EQ(pushRegister({"socket://:5000", "*", "p.Echo", "s1_", "0000"}, false), vylo::ams::kPushOk);
  EXPECT_EQ(vylo::ams::pushListAll().size(), 1u);  // the same values: no second entry
  // A refusal must also leave the entry in place, which the successful removal by its owner two
  // lines down confirms.
  EXPECT_EQ(vylo::ams::pushUnregister("socket://:5000", "s2_"), vylo::ams::kPushSecurity);
  EXPECT_EQ(vylo::ams::pushUnregister("socket://:5999", "s1_"), 0);
  EXPECT_EQ(vylo::ams::pushUnregister("socket://:5000", "s1_"), 1);
  EXPECT_EQ(listText(), "");

  // The return value is the time of the alarm replaced, or 0 when there was none. The file is
  // checked without an explicit save, so setting an alarm has to write it.
  EXPECT_EQ(vylo::ams::pushRegisterAlarm("p.Al", "s1_", 0x1000), 0);
  EXPECT_EQ(vylo::ams::pushRegisterAlarm("p.Al", "s1_", 0x2000), 0x1000);
  EXPECT_EQ(listText(), "Palarm://,0000000000002000,p.Al,s1_,0000\n");
  // A time of 0 removes the alarm and still returns the old time.
  EXPECT_EQ(vylo::ams::pushRegisterAlarm("p.Al", "s1_", 0), 0x2000);
  EXPECT_EQ(listText(), "");
  // The comma would split the class name into two fields of the saved line.
  EXPECT_EQ(vylo::ams::pushRegisterAlarm("p.Al,x", "s1_", 5), vylo::ams::kPushIllegalArgument);

  ASSERT_EQ(vylo::ams::pushRegisterAlarm("p.Al", "s1_", 0x3000), 0);
  // The socket entry and the earlier alarm are gone by now, so the front of the list is this
  // alarm.
  vylo::ams::PushEntry* alarm = vylo::ams::pushEntryOf(vylo::ams::pushListAll().front());
  vylo::ams::pushMarkLaunched(alarm);  // fired: gone from the file
  EXPECT_EQ(listText(), "");
}

// A due entry whose suite is gone leaves the list.
TEST_F(PushRegistration, LaunchDoneRemovesAnEntryOfAGoneSuite) {
  ASSERT_EQ(pushRegister({"sms://:5000", "*", "p.Sms", "s7_", "0000"}, false), vylo::ams::kPushOk);
  vylo::ams::pushRemoveSuite("s7_", false, true);
  EXPECT_EQ(listText(), "");  // a failed permission check drops it
  ASSERT_EQ(pushRegister({"sms://:5000", "*", "p.Sms", "s7_", "0000"}, false), vylo::ams::kPushOk);
  vylo::ams::pushMarkSuite("s7_", true);
  // Confirms that the entry really is in the file, so that the empty file below proves a removal.
  ASSERT_EQ(listText(), "Psms://:5000,*,p.Sms,s7_,0000\n");
  // Passing true drops the entry for good, from the file and from memory; the watch tests pass
  // false, which keeps it and arms it again.
  vylo::ams::pushLaunchDone(vylo::ams::pushEntryOf(vylo::ams::pushListAll().front()), true);
  EXPECT_EQ(listText(), "");
  EXPECT_TRUE(vylo::ams::pushListAll().empty());
}

}  // namespace
