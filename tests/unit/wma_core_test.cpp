// The messaging core over the loopback store: what sends write to "out/",
// which stored messages the listeners take and in what order, hostile
// headers and senders, and the receive wait woken by the store's watch.
#include <dirent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "host_home.h"
#include "native/wma/wma.h"
#include "native/wma/wma_internal.h"

using namespace vylo;
using namespace vylo::wma;
using platform::SmsSegment;

namespace {

// Collects names with at least one character before ".sms" and sorts them, as readdir promises no
// order. A directory that cannot be opened gives an empty list, so a test that has written nothing
// yet reads as no records. A name such as "0009.sms.bad" fails the suffix check and is left out.
std::vector<std::string> recordsIn(const std::string& dir) {
  std::vector<std::string> names;
  DIR* handle = opendir(dir.c_str());
  if (handle == nullptr) return names;
  while (dirent* entry = readdir(handle)) {
    std::string name = entry->d_name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".sms") == 0) names.push_back(name);
  }
  closedir(handle);
  std::sort(names.begin(), names.end());
  return names;
}

// Writes two lowercase digits per byte, so 0x0a gives "0a"; the buffer's third char holds the
// terminator.
std::string hexOf(const std::vector<uint8_t>& bytes) {
  std::string hex;
  char two[3];
  for (uint8_t b : bytes) {
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  return hex;
}

// The inverse of hexOf: digits are read in pairs, so an odd last digit is dropped, and std::stoi
// throws on a pair that does not start with a hex digit.
std::vector<uint8_t> bytesOf(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Decodes by the lead byte, which tells how many continuation bytes follow and how many of its own
// bits count. The euro sign E2 82 AC starts as 2, becomes 0x82 and then 0x20AC. Input must be
// whole sequences of at most three bytes, since one char16_t is written per character.
std::u16string utf16(const std::string& utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    auto c = static_cast<uint8_t>(utf8[i]);
    uint32_t code = c;
    int extra = c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra > 0) code = c & (extra == 2 ? 0x0F : 0x1F);
    for (int k = 1; k <= extra; k++) code = code << 6 | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    out += static_cast<char16_t>(code);
    i += 1 + extra;
  }
  return out;
}

// The pointer borrows the string's storage. A temporary passed here lives to the end of the full
// expression, which is long enough for the send call it is an argument of.
const uint16_t* units(const std::u16string& s) { return reinterpret_cast<const uint16_t*>(s.data()); }

// Listeners outlive a test object, so they are reset on both sides of each test, while the store's
// files live in a scratch home of the test's own. Registry listeners are not covered by the reset:
// a test that adds one with kPushOwned removes it itself.
class WmaCore : public ::testing::Test {
 protected:
  void SetUp() override { OPL_wma_resetListeners(); }
  void TearDown() override { OPL_wma_resetListeners(); }

  std::string inDir() const { return home_.path() + "/sms/in"; }
  std::string outDir() const { return home_.path() + "/sms/out"; }

  // The "out/" records in the order written.
  std::vector<SmsSegment> sent() const {
    std::vector<SmsSegment> segments;
    for (const std::string& name : recordsIn(outDir())) {
      std::ifstream file(outDir() + "/" + name);
      std::stringstream text;
      text << file.rdbuf();
      SmsSegment s;
      std::string error;
      // A record that does not parse fails the test but is still appended, so positions in the
      // result keep matching the files.
      EXPECT_TRUE(platform::parseSmsSegment(text.str(), 0, &s, &error)) << error;
      segments.push_back(s);
    }
    return segments;
  }

  // A record in "in/"; names sort in injection order.
  void inject(const std::string& number, const std::string& headerHex, int32_t coding, const std::string& dataHex,
              int64_t time = 1000) {
    platform::SmsStore store;
    // Opened for its directories: the stream below creates none, and the hostile-header test
    // deletes "in/" before it injects.
    ASSERT_TRUE(store.open(home_.path() + "/sms"));
    SmsSegment s;
    s.number = number;
    s.coding = coding;
    s.header = bytesOf(headerHex);
    s.data = bytesOf(dataHex);
    s.time = time;
    char name[32];
    // Four padded digits keep name order equal to injection order up to 9999. The counter runs on
    // for the whole test, so a name is not reused even after the directory was deleted.
    std::snprintf(name, sizeof name, "/%04d.sms", injected_++);
    // The stream is a temporary, closed at the end of this statement, so the record is completely
    // written when inject returns.
    std::ofstream(inDir() + name) << platform::formatSmsSegment(s);
  }

  // The next message handed to Java, delivered and, unless only delivered,
  // received by the application (acknowledged); false when none waits.
  bool receive(SmsMessageRecord* copy, bool acknowledged = true) {
    AsyncCallRecord record{};
    // The unary plus turns the captureless lambda into a plain function pointer, which then has to
    // fit in one 32-bit word of the record.
    record.words[async_word::kCompletion] = reinterpret_cast<uint32_t>(+[](AsyncCallRecord*) {});
    const SmsMessageRecord* message = nullptr;
    // Without a message the call parks itself on this record. The record is on this function's
    // stack, so the wait has to be ended before returning, or it would point at a dead frame.
    if (OPL_wma_receive(&record, &message) != 1) {
      // The parked call ends here: its wait is forgotten.
      if (auto end = reinterpret_cast<AsyncCallback>(record.words[async_word::kEnd])) end(&record);
      return false;
    }
    // Everything a test looks at is copied out before messageDelivered, after which the message is
    // not touched again. The body goes to body_ and not into the copy, whose own body pointer is
    // left as it was.
    copy->addressLength = message->addressLength;
    // The whole fixed-size array is copied, terminator included, so tests can read the address as
    // a C string as well as by its length.
    std::memcpy(copy->address, message->address, sizeof copy->address);
    body_.assign(message->body, message->body + message->bodyLength);
    copy->provider = message->provider;
    copy->sourcePort = message->sourcePort;
    copy->destinationPort = message->destinationPort;
    copy->receiveTime = message->receiveTime;
    copy->reference = message->reference;
    copy->sequence = message->sequence;
    copy->total = message->total;
    copy->receipt = message->receipt;
    OPL_wma_messageDelivered(message);
    if (acknowledged) OPL_wma_acknowledge(copy->receipt);
    return true;
  }

  vylo::testing::ScratchHome home_;
  // The body of the last message received; a receive that finds nothing leaves the earlier one
  // here.
  std::vector<uint8_t> body_;
  int injected_ = 0;
};

std::string repeat(const char* unit, int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += unit;
  return s;
}

}  // namespace

// Checks segment sizes against a table, then each segment's header byte for byte. GSM data is
// stored one septet per byte, so 160 letters give 160 data bytes, while UCS-2 takes two bytes per
// unit: 70 units fill 140 bytes, and 71 need 142 and are split into 132 and 10.
TEST_F(WmaCore, TextSendsSplitBySeptetsWithTheirHeaders) {
  struct Case {
    std::string text;
    int32_t encoding;
    int32_t port;
    std::vector<int> dataBytes;    // per segment
    // In "05041388ffff0003" the port element 05 of length 04 holds destination 0x1388, which is
    // 5000, then source ffff, as the source port is passed as -1. 0003 opens the concatenation
    // element, present only when the text is split.
    std::string headerBeforeRef;   // the header's first bytes (ref, total, seq follow when split)
  };
  const Case cases[] = {
      {repeat("a", 300), kCodingGsm, 5000, {145, 145, 10}, "05041388ffff0003"},
      {repeat("\xD0\x96", 70), kCodingUcs2, -1, {140}, ""},
      {repeat("\xD0\x96", 71), kCodingUcs2, -1, {132, 10}, "0003"},
      // An escape and its character never part: the euro moves to segment two.
      {repeat("a", 151) + "\xE2\x82\xAC" + repeat("b", 10), kCodingGsm, -1, {151, 12}, "0003"},
      {repeat("a", 144) + "{" + repeat("b", 10), kCodingGsm, 5000, {144, 12}, "05041388ffff0003"},
      {repeat("a", 160), kCodingGsm, -1, {160}, ""},
  };
  for (const Case& c : cases) {
    OPL_wma_resetListeners();
    (void)!std::system(("rm -rf '" + outDir() + "'").c_str());
    std::u16string text = utf16(c.text);
    // Read before the send, because the send moves the reference on.
    int32_t reference = OPL_wma_currentReference();
    std::string error;
    ASSERT_EQ(OPL_wma_sendSms(units(u"+15555550100"), 12, -1, c.port, c.encoding, units(text),
                              static_cast<int32_t>(text.size()), &error), 1) << error;
    std::vector<SmsSegment> segments = sent();
    ASSERT_EQ(segments.size(), c.dataBytes.size()) << c.text;
    int total = static_cast<int>(segments.size());
    for (int i = 0; i < total; i++) {
      const SmsSegment& s = segments[i];
      EXPECT_EQ(s.number, "+15555550100");
      EXPECT_EQ(s.coding, c.encoding);
      EXPECT_EQ(static_cast<int>(s.data.size()), c.dataBytes[i]) << c.text << " segment " << i;
      std::string header = c.headerBeforeRef;
      // Completes the concatenation element: segment 2 of 3 with reference 9 ends in "090302". A
      // single segment has no such element, and without a port its header is empty.
      if (total > 1) header += hexOf({static_cast<uint8_t>(reference), static_cast<uint8_t>(total), static_cast<uint8_t>(i + 1)});
      EXPECT_EQ(hexOf(s.header), header);
    }
    // The two-segment GSM cases are the ones where an escaped character falls on the boundary. The
    // second segment must open with the escape, followed by its character and ten letters: 12
    // septets.
    if (total == 2 && c.encoding == kCodingGsm) {
      EXPECT_EQ(segments[1].data[0], kGsmEscape);
    }
  }
}

TEST_F(WmaCore, ReferencesRunFrom1To254) {
  std::string error;
  // Single-segment sends advance the reference as well, so short messages bring it to 254 from
  // wherever earlier tests left it.
  while (OPL_wma_currentReference() != 254) {
    ASSERT_EQ(OPL_wma_sendSms(units(u"1"), 1, -1, -1, kCodingGsm, units(u"x"), 1, &error), 1);
  }
  // 161 letters are one more than a single segment holds, so each of the two sends writes two
  // segments.
  std::u16string longText = utf16(repeat("a", 161));
  for (int i = 0; i < 2; i++) {
    ASSERT_EQ(OPL_wma_sendSms(units(u"1"), 1, -1, -1, kCodingGsm, units(longText), 161, &error), 1);
  }
  std::vector<SmsSegment> segments = sent();
  // A lower bound, since the number of short sends before the long ones depends on the starting
  // reference.
  ASSERT_GE(segments.size(), 4u);
  // Counting from the end, the fourth last record is the first half of the first long send, with
  // reference 0xfe, or 254. The last record is the second half of the next send, with reference 1:
  // the values 255 and 0 are passed over.
  EXPECT_EQ(hexOf(segments[segments.size() - 4].header), "0003fe0201");
  EXPECT_EQ(hexOf(segments[segments.size() - 1].header), "0003010202");
}

TEST_F(WmaCore, LongBinarySendsAreJoinedDatagrams) {
  std::vector<uint8_t> payload(141);
  // The 141 bytes are all different, so a lost, repeated or swapped byte shows when the joined
  // segments are compared with the payload.
  for (size_t i = 0; i < payload.size(); i++) payload[i] = static_cast<uint8_t>(i);
  int32_t reference = OPL_wma_currentReference();
  std::string error;
  ASSERT_EQ(OPL_wma_sendWdp(units(u"5550100"), 7, 4000, 5000, kCoding8Bit, payload.data(), 141, &error), 1);
  std::vector<SmsSegment> segments = sent();
  ASSERT_EQ(segments.size(), 2u);
  std::vector<uint8_t> joined;
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(segments[i].service, "wdp");
    EXPECT_EQ(segments[i].coding, kCoding8Bit);
    // The destination comes first in the port element: 1388 is 5000, then 0fa0 is the source port
    // 4000. Both segments repeat the ports, so either can be routed by itself.
    EXPECT_EQ(hexOf(segments[i].header), "050413880fa00003" + hexOf({static_cast<uint8_t>(reference), 2, static_cast<uint8_t>(i + 1)}));
    joined.insert(joined.end(), segments[i].data.begin(), segments[i].data.end());
  }
  // The remaining 14 of the 141 bytes travel in the second segment.
  EXPECT_EQ(segments[0].data.size(), 127u);
  EXPECT_EQ(joined, payload);
  // A number past the datagram address gives the IOException's message.
  std::u16string longNumber(64, u'1');
  EXPECT_EQ(OPL_wma_sendWdp(units(longNumber), 64, -1, 5000, kCoding8Bit, payload.data(), 1, &error), -1);
  EXPECT_EQ(error, "Number too long");
}

TEST_F(WmaCore, ClaimedMessagesComeOldestFirstAndOthersStayInTheStore) {
  inject("+1", "", kCoding8Bit, "01");                 // no port
  inject("+2", "050417700000", kCoding8Bit, "02");     // port 6000: nobody listens
  inject("+3", "050413880000", kCoding8Bit, "03", 2000);
  inject("+4", "050413880000", kCoding8Bit, "04", 1500);
  // A part of a longer message is handed over by itself, without waiting for segments 1 and 3.
  inject("+5", "0504138800000003070302", kCodingGsm, "481b65");  // segment 2 of 3, reference 7
  std::ofstream(inDir() + "/0009.sms") << "coding 0\nheader 050413880000\ndata 80\n";  // no septet
  ASSERT_EQ(OPL_wma_addListener(5000, 0), 0);
  SmsMessageRecord m{};
  std::vector<std::string> senders;
  while (receive(&m)) senders.push_back(m.address);
  // Order follows the stored time, not the file name: "+5" has the default time 1000, "+4" has
  // 1500 and "+3" has 2000.
  EXPECT_EQ(senders, (std::vector<std::string>{"+5", "+4", "+3"}));
  EXPECT_EQ(recordsIn(inDir()), (std::vector<std::string>{"0000.sms", "0001.sms"}));
  EXPECT_TRUE(std::ifstream(inDir() + "/0009.sms.bad").good());  // set aside, not lost
}

// A message stays in the store until Java acknowledges it: delivered only,
// it is not read again in the same run, and the next run reads it again.
TEST_F(WmaCore, AMessageLeavesTheStoreOnlyWhenReceived) {
  inject("+1", "050413880000", kCoding8Bit, "01");
  ASSERT_EQ(OPL_wma_addListener(5000, 0), 0);
  SmsMessageRecord m{};
  ASSERT_TRUE(receive(&m, false));
  EXPECT_NE(m.receipt, 0);
  EXPECT_EQ(recordsIn(inDir()).size(), 1u);
  EXPECT_FALSE(receive(&m));  // claimed while Java holds it
  OPL_wma_resetListeners();   // the run ended before the application received it
  EXPECT_EQ(recordsIn(inDir()).size(), 1u);
  ASSERT_EQ(OPL_wma_addListener(5000, 0), 0);
  // Received without the helper's acknowledgement, so that the call below is what empties the
  // store.
  ASSERT_TRUE(receive(&m, false));
  EXPECT_STREQ(m.address, "+1");
  OPL_wma_acknowledge(m.receipt);
  EXPECT_TRUE(recordsIn(inDir()).empty());
  OPL_wma_acknowledge(m.receipt);  // once only: nothing else goes
  OPL_wma_acknowledge(0);
}

// The push registry's take leaves the files in the store, claimed; a drop
// takes its file, a free leaves it for a later claim.
TEST_F(WmaCore, ThePushRegistrysMessagesStayInTheStoreUntilDropped) {
  inject("+1", "050413880000", kCoding8Bit, "01");
  inject("+2", "050413880000", kCoding8Bit, "02");
  ASSERT_EQ(OPL_wma_addListener(5000, kPushOwned), 0);
  SmsMessageRecord* taken = OPL_wma_takeMessages(5000);
  ASSERT_NE(taken, nullptr);
  ASSERT_NE(taken->next, nullptr);
  EXPECT_EQ(taken->next->next, nullptr);
  EXPECT_EQ(recordsIn(inDir()).size(), 2u);
  EXPECT_EQ(OPL_wma_takeMessages(5000), nullptr);  // both claimed
  // The link is read before the first record is dropped, as the record must not be used
  // afterwards.
  SmsMessageRecord* second = taken->next;
  OPL_wma_dropMessage(taken);
  EXPECT_EQ(recordsIn(inDir()).size(), 1u);
  OPL_wma_freeMessage(second);
  EXPECT_EQ(recordsIn(inDir()).size(), 1u);
  taken = OPL_wma_takeMessages(5000);  // free again to claim
  ASSERT_NE(taken, nullptr);
  EXPECT_STREQ(taken->address, "+2");
  OPL_wma_freeMessage(taken);
  // A reset would leave this listener in place, and later tests that use port 5000 would find it.
  OPL_wma_removeListener(5000);
}

TEST_F(WmaCore, ReceivedRecordsCarryBodyPortsAndConcatenation) {
  inject("+41", "050413880fa0", kCodingGsm, "481b65", 1765862883);              // "H€"
  inject("+41", "0504138800000804012c0302", kCodingUcs2, "00480416", 1000);   // 16-bit reference 300
  inject("+41", "050413880000", kCoding8Bit, "00ff", 1000);
  ASSERT_EQ(OPL_wma_addListener(5000, 0), 0);
  SmsMessageRecord m{};
  ASSERT_TRUE(receive(&m));  // time 1000, injected second
  EXPECT_EQ(javaEncoding(m), 2);
  // Bodies reach Java as UTF-16 with the low byte first, so the stored 0048 0416 arrives as 4800
  // 1604.
  EXPECT_EQ(hexOf(body_), "48001604");
  EXPECT_EQ(m.reference, 300);
  EXPECT_EQ(m.sequence, 2);
  EXPECT_EQ(m.total, 3);
  ASSERT_TRUE(receive(&m));
  EXPECT_EQ(javaEncoding(m), 1);
  EXPECT_EQ(hexOf(body_), "00ff");
  // Without a concatenation element the reference is -1 and the message counts as one segment of
  // one.
  EXPECT_EQ(m.reference, -1);
  EXPECT_EQ(m.total, 1);
  ASSERT_TRUE(receive(&m));
  // Septet 48 is "H", and the pair 1b 65 is the escaped euro sign, U+20AC: three septets become
  // two UTF-16 units.
  EXPECT_EQ(hexOf(body_), "4800ac20");
  EXPECT_EQ(m.sourcePort, 4000);
  EXPECT_EQ(m.destinationPort, 5000);
  // The store keeps seconds and Java gets milliseconds, which no longer fit in 32 bits.
  EXPECT_EQ(javaTimestamp(m), 1765862883000LL);
}

TEST_F(WmaCore, HostileHeadersAndSendersNeverReadPastTheirBytes) {
  // Type byte, length byte 0x84 and 132 zero bytes make 134. With the 6-byte port element after it
  // the header is exactly 140 bytes, and the ports at its very end must still be found. The next
  // filler is 4 bytes longer, so its header has 144 bytes and yields no port.
  std::string filler134 = "70" + std::string("84") + std::string(264, '0');  // an element of 132 bytes
  std::string filler138 = "70" + std::string("88") + std::string(272, '0');  // 136 bytes
  struct Case {
    const char* what;
    std::string number;
    std::string header;
    int32_t destinationPort;  // -1: left in the store
    int32_t sourcePort;
  };
  // An element whose length runs past the header ends the search, but ports found before it stay
  // valid. In the "short element" row the two-byte 05 element is skipped by its length, and of the
  // two whole port elements after it the last one counts: 04 02 ff 02, with one byte per port,
  // gives 255 and 2.
  const Case cases[] = {
      {"element past the end", "+1", "05041388000000050102", 5000, 0},
      {"port element past the end", "+1", "0506138800", -1, -1},
      {"header length 0", "+1", "", -1, -1},
      {"header of 140 bytes", "+1", filler134 + "05041388abcd", 5000, 0xabcd},
      {"header past the 140 bytes", "+1", filler138 + "05041388abcd", -1, -1},
      {"16-bit port element of 2 bytes", "+1", "05021388", -1, -1},
      {"short element, then a whole one", "+1", "050213880504138800010402ff02", 0xff, 2},
      {"sender of 0 bytes", "", "050413880000", 5000, 0},
      {"sender of 16 bytes", std::string(16, '7'), "050413880000", 5000, 0},
      {"sender of 40 bytes", std::string(40, '8'), "050413880000", 5000, 0},
      {"sender past the address area", std::string(300, '9'), "050413880000", 5000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPL_wma_resetListeners();
    (void)!std::system(("rm -rf '" + inDir() + "'").c_str());
    inject(c.number, c.header, kCoding8Bit, "2a");
    ASSERT_EQ(OPL_wma_addListener(5000, 0), 0);
    // Needed by the row whose last port element names port 255; without this listener its message
    // would stay in the store.
    ASSERT_EQ(OPL_wma_addListener(255, 0), 0);
    SmsMessageRecord m{};
    bool taken = receive(&m);
    EXPECT_EQ(taken, c.destinationPort >= 0);
    EXPECT_EQ(recordsIn(inDir()).size(), taken ? 0u : 1u);
    if (!taken) continue;
    EXPECT_EQ(m.destinationPort, c.destinationPort);
    EXPECT_EQ(m.sourcePort, c.sourcePort);
    // A long sender is cut so that the terminator still fits. The 300-digit one is compared with
    // its first kAddressCapacity - 1 digits, and shorter ones pass through whole.
    std::string sender = c.number.substr(0, kAddressCapacity - 1);
    EXPECT_EQ(m.addressLength, static_cast<int32_t>(sender.size()));
    EXPECT_EQ(std::string(m.address), sender);
  }
}

// A port the push registry and an application both listen on: each side's
// removal takes its own listener, whichever was added first.
TEST_F(WmaCore, EachSideRemovesOnlyItsOwnListenerOfAPort) {
  // The two removals differ in whose listener they take: removeListener the registry's,
  // closeReceiver the application's. The first half removes the registry's and the second half the
  // application's, each time with the registry's added first.
  ASSERT_EQ(OPL_wma_addListener(5000, kPushOwned), 0);
  ASSERT_EQ(OPL_wma_addListener(5000, 0), 0);
  OPL_wma_removeListener(5000);
  inject("+1", "050413880000", kCoding8Bit, "2a");
  SmsMessageRecord m{};
  ASSERT_TRUE(receive(&m));  // the application's listener still reads the port
  EXPECT_STREQ(m.address, "+1");
  OPL_wma_closeReceiver(5000, 0);

  ASSERT_EQ(OPL_wma_addListener(5000, kPushOwned), 0);
  ASSERT_EQ(OPL_wma_addListener(5000, 0), 0);
  OPL_wma_closeReceiver(5000, 0);
  inject("+2", "050413880000", kCoding8Bit, "2b");
  SmsMessageRecord* taken = OPL_wma_takeMessages(5000);  // the registry's listener still claims for it
  ASSERT_NE(taken, nullptr);
  EXPECT_STREQ(taken->address, "+2");
  // Freed and not dropped, so the message can be claimed again. The last take therefore returns
  // null because the listener is gone, not because the store is empty.
  OPL_wma_freeMessage(taken);
  OPL_wma_removeListener(5000);  // a run's reset keeps the registry's listeners
  EXPECT_EQ(OPL_wma_takeMessages(5000), nullptr);
}

TEST_F(WmaCore, AParkedReceiveIsWokenWhenAMessageLands) {
  ASSERT_EQ(OPL_wma_addListener(5000, 0), 0);
  // Static, because the completion must be a captureless lambda, and atomic, because it may run on
  // another thread than the one polling below. It is set back to 0 for the case that the test is
  // repeated in one process.
  static std::atomic<int> completions{0};
  completions = 0;
  AsyncCallRecord record{};
  record.words[async_word::kCompletion] = reinterpret_cast<uint32_t>(+[](AsyncCallRecord*) { completions++; });
  const SmsMessageRecord* message = nullptr;
  ASSERT_EQ(OPL_wma_receive(&record, &message), kAsyncPending);
  EXPECT_EQ(record.words[async_word::kState], async_state::kWaiting);
  EXPECT_EQ(record.words[async_word::kTimeout], static_cast<uint32_t>(kReceiveParkMs));
  inject("+1", "050413880000", kCoding8Bit, "2a");
  // Polls for at most 1000 times 10 ms, about ten seconds, and stops at the first completion. The
  // check after it then requires that there was just one.
  for (int i = 0; i < 1000 && completions == 0; i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(completions, 1);
  // The test plays the scheduler's part here: it marks the record signalled and makes the same
  // call again with it, which now returns the message.
  record.words[async_word::kState] = async_state::kSignalled;
  ASSERT_EQ(OPL_wma_receive(&record, &message), 1);
  EXPECT_EQ(message->body[0], 0x2a);
  OPL_wma_messageDelivered(message);
  // The end of the call lets the wait go.
  reinterpret_cast<AsyncCallback>(record.words[async_word::kEnd])(&record);
}
