// The native PIM lists over the file store: commits, exports as the reader
// sees them, enumeration and removal.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "host/host_properties.h"
#include "host_home.h"
#include "native/pim/pim_export.h"
#include "native/pim/pim_list.h"

using namespace vylo::pim;

namespace {

// 2007-08-02 10:00:00 UTC.
constexpr int64_t kAugust2 = 1186048800000LL;

// This builder and the four after it each set only the member that one kind of field uses and
// leave the rest of PimFieldValue at its defaults, so a table row shows just what matters to it.
PimFieldValue text(const std::string& value, int32_t attributes = 0) {
  PimFieldValue v;
  v.text = value;
  v.attributes = attributes;
  return v;
}
PimFieldValue elements(std::vector<std::string> values, int32_t attributes = 0) {
  PimFieldValue v;
  v.elements = std::move(values);
  v.attributes = attributes;
  return v;
}
PimFieldValue date(int64_t millis) {
  PimFieldValue v;
  v.date = millis;
  return v;
}
PimFieldValue number(int32_t value) {
  PimFieldValue v;
  v.number = value;
  return v;
}
PimFieldValue flag(bool value) {
  PimFieldValue v;
  v.flag = value;
  return v;
}

struct Field {
  int32_t id;
  std::vector<PimFieldValue> values;
};

// An empty uid commits a new item, and a uid from an earlier commit addresses that stored item.
// The fields come by value so that their values can be moved into the description. A field listed
// with no values is still passed on, because that is how a commit clears it.
PimItemDescription item(std::vector<Field> fields, const std::string& uid = "") {
  PimItemDescription d;
  d.uid = uid;
  for (Field& f : fields) d.fields.push_back({f.id, std::move(f.values)});
  return d;
}

// Unpacks a commit's answer: eight 0xFF bytes, the uid's characters, then a zero byte. The minimum
// of 10 bytes therefore means a uid of at least one character.
std::string uidOf(const Bytes& result) {
  EXPECT_GE(result.size(), 10u);
  EXPECT_EQ(std::string(result.begin(), result.begin() + 8), std::string(8, '\xFF'));
  EXPECT_EQ(result.back(), 0);
  return std::string(result.begin() + 8, result.end() - 1);
}

// Unpacks an exported record: a length of four bytes, highest byte first, then exactly that many
// bytes of text. A record starting 0, 0, 1, 4 must be followed by 260 bytes.
std::string textOf(const Bytes& record) {
  EXPECT_GE(record.size(), 4u);
  uint32_t length = uint32_t{record[0]} << 24 | uint32_t{record[1]} << 16 | uint32_t{record[2]} << 8 | record[3];
  EXPECT_EQ(length, record.size() - 4);
  return std::string(record.begin() + 4, record.end());
}

class PimBackendTest : public ::testing::Test {
 protected:
  // The scratch home is a member, so it exists before the store is opened here and is removed only
  // after TearDown has closed it. The zone is set again for each test because ExportEdgeCases
  // changes it.
  void SetUp() override {
    ASSERT_EQ(OPL_pim_open(), 0);
    OPL_os_setProperty("com.vylo.system.timezone", "GMT");
  }
  void TearDown() override { OPL_pim_close(); }

  // Commits a new item to a fresh list of the type and answers its export.
  std::string exported(int32_t type, const PimItemDescription& d) {
    std::unique_ptr<PimList> list(createList(type, nullptr));
    Bytes result, record;
    EXPECT_EQ(list->commitItem(d, result), 0);
    // The uid is the item's id in hexadecimal, so "a" is 10. Since itemAfter answers the first
    // item above the id it is given, asking for the one after oid - 1 yields the item just
    // committed.
    uint32_t oid = static_cast<uint32_t>(std::stoul(uidOf(result), nullptr, 16));
    EXPECT_EQ(list->itemAfter(oid - 1, record), 0);
    return textOf(record);
  }

  vylo::testing::ScratchHome home;
};

}  // namespace

// Each row commits one item and looks for one piece of its export. Times follow the row's zone:
// 10:00 UTC becomes 07:30 in GMT-02:30, and an alarm of 900 seconds before a 10:00 start becomes
// 09:45. A long quoted-printable value breaks after 65 characters with "=", so 100 letters split
// into 65 and 35.
TEST_F(PimBackendTest, ExportEdgeCases) {
  struct Case {
    const char* what;
    int32_t type;
    PimItemDescription item;
    const char* zone;
    // The expected text begins and ends with a line break, so only complete lines match; an extra
    // parameter or a longer value makes the search fail.
    std::string line;
  } cases[] = {
      {"mobile only", 1, item({{115, {text("5551234", 16)}}}), "GMT", "\r\nTEL;CELL:5551234\r\n"},
      {"home and work merged", 1, item({{115, {text("555", 8 | 512), text("777", 16)}}}), "GMT",
       "\r\nTEL;HOME;WORK:555\r\nTEL;CELL:777\r\n"},
      {"no attribute is home; a claimed attribute is skipped", 1,
       item({{103, {text("a@x"), text("b@x", 8), text("c@x", 128)}}}), "GMT", "\r\nEMAIL;HOME:a@x\r\nEMAIL;PREF:c@x\r\n"},
      {"fax fills both fax numbers", 1, item({{115, {text("99", 4)}}}), "GMT", "\r\nTEL;FAX:99\r\n"},
      {"address without country", 1, item({{100, {elements({"box", "extra", "1 Main St", "Springfield", "", "", ""}, 8)}}}),
       "GMT", "\r\nADR;HOME:;;1 Main St;Springfield;;;\r\n"},
      {"birthday of date 0", 1, item({{101, {date(0)}}}), "GMT", "\r\nBDAY:19700101\r\n"},
      {"alarm 15 minutes before the start", 2, item({{106, {date(kAugust2)}}, {100, {number(900)}}}), "GMT",
       "\r\nDTSTART:20070802T100000\r\nDALARM:20070802T094500\r\n"},
      {"local time of the Java zone", 2, item({{106, {date(kAugust2)}}}), "GMT-02:30", "\r\nDTSTART:20070802T073000\r\n"},
      {"class", 2, item({{101, {number(200)}}}), "GMT", "\r\nCLASS:CONFIDENTIAL\r\n"},
      {"priority 1 is importance 2", 3, item({{105, {number(1)}}}), "GMT", "\r\nPRIORITY:1\r\n"},
      {"priority 5 is importance 1", 3, item({{105, {number(5)}}}), "GMT", "\r\nPRIORITY:4\r\n"},
      {"completed with its date", 3, item({{101, {flag(true)}}, {102, {date(kAugust2)}}}), "GMT",
       "\r\nSTATUS:COMPLETED\r\nCOMPLETED:20070802T100000\r\n"},
      {"description of 100 letters", 3, item({{104, {text(std::string(100, 'q'))}}}), "GMT",
       "\r\nDESCRIPTION;ENCODING=QUOTED-PRINTABLE:" + std::string(65, 'q') + "=\r\n" + std::string(35, 'q') + "\r\n"},
      // The reader trims plain values and takes a blank after a line break for folding.
      {"blanks at a value's ends", 1, item({{105, {text("  Bob ")}}}), "GMT",
       "\r\nFN;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:=20 Bob=20\r\n"},
      {"blanks at a description's ends", 3, item({{104, {text(" a b\t")}}}), "GMT",
       "\r\nDESCRIPTION;ENCODING=QUOTED-PRINTABLE:=20a b=09\r\n"},
      {"a blank after a soft break", 3, item({{104, {text(std::string(65, 'q') + " r")}}}), "GMT",
       "\r\nDESCRIPTION;ENCODING=QUOTED-PRINTABLE:" + std::string(65, 'q') + "=\r\n=20r\r\n"},
  };
  for (Case& c : cases) {
    // The zone must be in place before the export, which turns stored milliseconds into local
    // time.
    OPL_os_setProperty("com.vylo.system.timezone", c.zone);
    std::string text = exported(c.type, c.item);
    EXPECT_NE(text.find(c.line), std::string::npos) << c.what << ":\n" << text;
  }
}

// Separators and backslashes inside structured elements get a backslash, and a value with line
// breaks is written quoted-printable, so its CR LF becomes =0D=0A and its END:VCARD never starts a
// line. The whole card is compared, since a search for single lines would miss an injected one.
TEST_F(PimBackendTest, HostileValuesStayInsideTheirLines) {
  std::string card = exported(1, item({{106, {elements({"Smith;Jones", "Zo\xC3\xAB", "", "Dr\\", ""})}},
                                       {115, {text("555.123.4567", 8), text("+1 (555) 999-0000", 512)}},
                                       {108, {text("x\r\nEND:VCARD\r\nBEGIN:VCARD")}},
                                       {118, {text("http://x/?a=b")}}}));
  EXPECT_EQ(card,
            "BEGIN:VCARD\r\n"
            "VERSION:2.1\r\n"
            "N:Smith\\;Jones;Zo\xC3\xAB;;Dr\\\\;\r\n"
            "TEL;HOME;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:555=2E123=2E4567\r\n"
            "TEL;WORK:+1 (555) 999-0000\r\n"
            "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:x=0D=0AEND:VCARD=0D=0ABEGIN:VCARD\r\n"
            "URL:http://x/?a=b\r\n"
            "UID:1\r\n"
            "END:VCARD\r\n");
}

TEST_F(PimBackendTest, CommitUpdatesTheSameItemAndEmptyFieldsClear) {
  std::unique_ptr<PimList> contacts(createList(1, "Contacts"));
  Bytes result, record;
  ASSERT_EQ(contacts->commitItem(item({{105, {text("First")}}, {115, {text("1", 8), text("2", 512)}}}), result), 0);
  std::string uid = uidOf(result);
  EXPECT_EQ(uid, "1");
  // A commit replaces a field's whole set of values: the numbers "1" and "2" are both gone
  // afterwards and only "3" is exported.
  ASSERT_EQ(contacts->commitItem(item({{105, {text("Second")}}, {115, {text("3", 16)}}}, uid), result), 0);
  EXPECT_EQ(uidOf(result), uid);
  ASSERT_EQ(contacts->itemAfter(0, record), 0);
  EXPECT_EQ(textOf(record), "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Second\r\nTEL;CELL:3\r\nUID:1\r\nEND:VCARD\r\n");
  // Both fields are present but hold no values, which removes them. The item itself stays and
  // still exports its UID.
  ASSERT_EQ(contacts->commitItem(item({{105, {}}, {115, {}}}, uid), result), 0);
  ASSERT_EQ(contacts->itemAfter(0, record), 0);
  EXPECT_EQ(textOf(record), "BEGIN:VCARD\r\nVERSION:2.1\r\nUID:1\r\nEND:VCARD\r\n");

  // "ff" is well-formed hexadecimal but names no stored item, while "x1" is no number at all. Both
  // are refused instead of creating a new item.
  EXPECT_EQ(contacts->commitItem(item({}, "ff"), result), kPimFailure);
  EXPECT_EQ(contacts->commitItem(item({}, "x1"), result), kPimFailure);
  std::unique_ptr<PimList> events(createList(2, nullptr));
  PimItemDescription weird = item({});
  weird.hasRepeat = true;
  weird.repeat.frequency = 20;
  EXPECT_EQ(events->commitItem(weird, result), kPimFailure);
}

TEST_F(PimBackendTest, ItemAfterSurvivesDeletionAndSkipsDamagedFiles) {
  std::unique_ptr<PimList> tasks(createList(3, nullptr));
  std::unique_ptr<PimList> events(createList(2, nullptr));
  Bytes result, record;
  std::vector<std::string> uids;
  // The lists share one sequence of ids, so the six commits get 1 to 6 and the event takes 3. With
  // 4 removed and 5 damaged below, the tasks left to enumerate are 1, 2 and 6, holding t0, t1 and
  // t5.
  for (int i = 0; i < 6; i++) {
    PimList* list = i == 2 ? events.get() : tasks.get();
    ASSERT_EQ(list->commitItem(item({{107, {text("t" + std::to_string(i))}}}), result), 0);
    uids.push_back(uidOf(result));
  }
  ASSERT_EQ(tasks->removeItem(uids[3]), 0);
  EXPECT_EQ(tasks->removeItem(uids[3]), kPimFailure);
  EXPECT_EQ(tasks->removeItem(""), kPimFailure);
  EXPECT_EQ(tasks->removeItem(uids[2]), kPimFailure);  // an event's id
  // The text lacks its final line feed, so the item file no longer decodes. The temporary stream
  // closes at the end of the statement, before the enumeration reads the file.
  std::ofstream(home.path() + "/pim/Tasks/" + uids[4]) << "Subject=cut";

  struct Case {
    uint32_t after;
    const char* subject;
  } cases[] = {{0, "t0"}, {1, "t1"}, {2, "t5"}, {4, "t5"}, {6, nullptr}};
  testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    int32_t answer = tasks->itemAfter(c.after, record);
    if (c.subject == nullptr) {
      EXPECT_EQ(answer, kPimFailure) << c.after;
      continue;
    }
    // The test stops here on a failure, as the record could still hold the previous row's item.
    ASSERT_EQ(answer, 0) << c.after;
    EXPECT_NE(textOf(record).find(std::string("\r\nSUMMARY:") + c.subject + "\r\n"), std::string::npos) << c.after;
  }
  EXPECT_NE(testing::internal::GetCapturedStderr().find("unreadable"), std::string::npos);
}

TEST(PimBackend, ListsNamesAndTables) {
  struct Case {
    int32_t type;
    const char* name;
    bool made;
  } cases[] = {{1, nullptr, true}, {1, "", true},         {1, "Contacts", true}, {1, "Events", false},
               {2, "Events", true}, {3, "Tasks", true},   {3, "tasks", false},   {4, nullptr, false},
               {0, nullptr, false}};
  // A null or empty name picks the type's default list. Other names must match exactly, case
  // included, and types 0 and 4 have no list.
  for (const Case& c : cases) {
    std::unique_ptr<PimList> list(createList(c.type, c.name));
    EXPECT_EQ(list != nullptr, c.made) << c.type << " " << (c.name ? c.name : "null");
  }
  Bytes record;
  ASSERT_TRUE(listNames(2, record));
  // The record is a count of 1 and the name's length of 6, each in four bytes with the highest
  // first, then the characters.
  EXPECT_EQ(record, (Bytes{0, 0, 0, 1, 0, 0, 0, 6, 'E', 'v', 'e', 'n', 't', 's'}));
  EXPECT_FALSE(listNames(4, record));

  std::unique_ptr<PimList> contacts(createList(1, nullptr));
  EXPECT_EQ(contacts->supportedFields(), (Ints{100, 106, 105, 103, 109, 115, 116, 101, 108, 118, 117}));
  EXPECT_EQ(contacts->maxValues(115), 8);
  EXPECT_EQ(contacts->maxValues(107), 0);
  EXPECT_EQ(contacts->supportedAttributes(103), (Ints{8, 512, 128}));
  // Elements 0 and 1 are not supported, which is why the address row above loses "box" and "extra"
  // on export.
  EXPECT_EQ(contacts->supportedArrayElements(100), (Ints{2, 3, 4, 5, 6}));
  EXPECT_EQ(contacts->supportedRepeatRuleFields(16), Ints{});
  std::unique_ptr<PimList> events(createList(2, nullptr));
  EXPECT_EQ(events->supportedRepeatRuleFields(17), (Ints{32, 128, 64, 2}));
  EXPECT_EQ(events->supportedRepeatRuleFields(20), Ints{});
}

// The offset is hours times 60 plus minutes, with the sign applied to the whole: "GMT+0530" gives
// 5 * 60 + 30 = 330. An hour of 24, a single minute digit, another prefix, a trailing letter or
// null gives 0, the same as GMT.
TEST(PimBackend, ZoneIdsAsTheJavaSideReadsThem) {
  struct Case {
    const char* id;
    int32_t minutes;
  } cases[] = {{"GMT", 0},         {"GMT+2", 120},    {"GMT-05", -300}, {"GMT+0530", 330}, {"GMT+05:30", 330},
               {"GMT+24", 0},      {"GMT+5:3", 0},    {"UTC+1", 0},     {"GMT+1a", 0},     {nullptr, 0}};
  for (const Case& c : cases) EXPECT_EQ(zoneOffsetMinutes(c.id), c.minutes) << (c.id ? c.id : "null");
}
