// Watching registrations: an SMS port's queue keeps the newest 20 messages
// its filter admits, and an arrival wakes the watcher; a socket registration accepts a peer its filter admits,
// holds it as input until the launch is done, and refuses other peers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "native/net/socket_layer.h"
#include "native/wma/wma.h"
#include "native/wma/wma_internal.h"
#include "platform/sms_store.h"
#include "tests/unit/push_home.h"

namespace {

using vylo::ams::PushEntry;

void injectSms(const std::string& home, int32_t index, const std::string& sender, int32_t port) {
  vylo::platform::SmsSegment segment;
  segment.number = sender;
  segment.coding = 1;
  segment.header = vylo::wma::buildUserDataHeader(port, 0, -1, 1, 1);
  segment.data = {static_cast<uint8_t>(index)};
  segment.time = 1765862883 + index;
  char name[32];
  std::snprintf(name, sizeof name, "/sms/in/m%02d.sms", index);
  std::ofstream out(home + name, std::ios::binary);
  out << vylo::platform::formatSmsSegment(segment);
}

class PushWatch : public vylo::test::PushHome {
 protected:
  void TearDown() override {
    freePushRegistry();
    OPL_wma_resetListeners();
    PushHome::TearDown();
  }

  // The committed registration's entry, watched.
  static PushEntry* watch(const vylo::ams::PushFields& fields) {
    EXPECT_EQ(vylo::ams::pushRegister(fields, false), vylo::ams::kPushOk);
    vylo::ams::pushRemoveSuite(fields.storage, true, false);
    for (int32_t id : vylo::ams::pushListAll()) {
      PushEntry* e = vylo::ams::pushEntryOf(id);
      if (e->fields.connection == fields.connection) return e;
    }
    return nullptr;
  }

  // A watched SMS registration with two messages queued.
  PushEntry* queuedTwo(const std::string& filter) {
    PushEntry* e = watch({"sms://:5000", filter, "p.Sms", "s1_", "0000"});
    if (e == nullptr) return nullptr;
    injectSms(home_, 1, "+15550101", 5000);
    injectSms(home_, 2, "+15550102", 5000);
    vylo::ams::pushPollSms();
    EXPECT_EQ(e->messages.size(), 2u);
    return e;
  }

  // Serves the native timers until done() holds; false when it never did.
  static bool serveUntil(const std::function<bool()>& done) { return serveUntilRounds(500, done); }
  static bool serveUntilRounds(int rounds, const std::function<bool()>& done) {
    for (int i = 0; i < rounds; i++) {
      if (done()) return true;
      Vylo_runTimers();
      usleep(10000);
    }
    return done();
  }
};


TEST_F(PushWatch, SmsQueueKeepsTheNewestTwentyItsFilterAdmits) {
  PushEntry* e = watch({"sms://:5000", "+1555*", "p.Sms", "s1_", "0000"});
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->state, vylo::ams::push_state::kArmed);
  for (int32_t i = 1; i <= 21; i++) injectSms(home_, i, "+1555010" + std::to_string(i), 5000);
  injectSms(home_, 22, "+4477000", 5000);   // refused by the filter
  injectSms(home_, 23, "+15550999", 5001);  // another port
  vylo::ams::pushPollSms();
  ASSERT_EQ(e->state, vylo::ams::push_state::kInputWaiting);
  ASSERT_EQ(e->messages.size(), vylo::ams::kSmsQueueCapacity);
  for (size_t k = 0; k < e->messages.size(); k++) {
    int32_t index = static_cast<int32_t>(k) + 2;  // the first gave way
    EXPECT_EQ(e->messages[k]->body[0], index);
    EXPECT_EQ(std::string(e->messages[k]->address), "+1555010" + std::to_string(index));
  }
  // The queued ones stay in the store until received; the one that gave
  // way and the one the filter refused leave it, the other port's stays.
  vylo::platform::SmsStore store;
  ASSERT_TRUE(store.open(home_ + "/sms"));
  std::string senders;
  for (const auto& in : store.incoming()) senders += in.segment.number + " ";
  std::string kept;
  for (int32_t i = 2; i <= 21; i++) kept += "+1555010" + std::to_string(i) + " ";
  EXPECT_EQ(senders, kept + "+15550999 ");
  // Refused: the queue is emptied, its messages leave the store, and the
  // port is armed again.
  vylo::ams::pushLaunchDone(e, false);
  EXPECT_TRUE(e->messages.empty());
  EXPECT_EQ(e->state, vylo::ams::push_state::kArmed);
  auto left = store.incoming();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].segment.number, "+15550999");
}

// The queue lives as long as the process: one that ends before the
// messages were received leaves them in the store, and the next start
// queues each of them once again.
TEST_F(PushWatch, QueuedMessagesOutliveTheProcess) {
  PushEntry* e = queuedTwo("*");
  ASSERT_NE(e, nullptr);
  freePushRegistry();  // the process ends
  OPL_wma_resetListeners();
  loadPushRegistry(1);  // the next one starts
  vylo::ams::pushPollSms();
  std::vector<int32_t> ids = vylo::ams::pushListAll();
  ASSERT_EQ(ids.size(), 1u);
  e = vylo::ams::pushEntryOf(ids[0]);
  ASSERT_EQ(e->state, vylo::ams::push_state::kInputWaiting);
  std::string senders;
  for (auto* m : e->messages) senders += std::string(m->address) + " ";
  EXPECT_EQ(senders, "+15550101 +15550102 ");
  vylo::ams::pushPollSms();  // claimed: not queued twice
  EXPECT_EQ(e->messages.size(), 2u);
}

// With no alarm set the watcher sleeps without a time-out, however many
// ports it watches, and a message landing in the inbox wakes it.
TEST_F(PushWatch, WatcherSleepsUntilAMessageLands) {
  PushEntry* e = watch({"sms://:5000", "*", "p.Sms", "s1_", "0000"});
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(OPL_wma_inboxWatched());
  static std::atomic<int> wakes{0};
  wakes = 0;
  vylo::AsyncCallRecord record{};
  record.words[vylo::async_word::kCompletion] = reinterpret_cast<uint32_t>(+[](vylo::AsyncCallRecord*) { wakes++; });
  ASSERT_EQ(vylo::ams::pushWait(&record), vylo::kAsyncPending);
  EXPECT_EQ(record.words[vylo::async_word::kTimeout], 0u);
  injectSms(home_, 1, "+15550101", 5000);
  for (int i = 0; i < 1000 && wakes == 0; i++) usleep(10000);
  EXPECT_EQ(wakes, 1);
  // Woken, it looks again and is handed the entry.
  record.words[vylo::async_word::kState] = vylo::async_state::kSignalled;
  EXPECT_EQ(vylo::ams::pushWait(&record), e->id);
  reinterpret_cast<vylo::AsyncCallback>(record.words[vylo::async_word::kEnd])(&record);
}

// A run's end stops the inbox's watch; the next run's start watches it
// again for the ports the list kept, so an arrival still wakes the watcher.
TEST_F(PushWatch, TheNextRunWatchesTheInboxAgain) {
  ASSERT_NE(watch({"sms://:5000", "*", "p.Sms", "s1_", "0000"}), nullptr);
  ASSERT_TRUE(OPL_wma_inboxWatched());
  resetPushRegistry();
  OPL_wma_resetListeners();
  EXPECT_FALSE(OPL_wma_inboxWatched());
  pollPushRegistry();
  EXPECT_TRUE(OPL_wma_inboxWatched());
  vylo::AsyncCallRecord record{};
  ASSERT_EQ(vylo::ams::pushWait(&record), vylo::kAsyncPending);
  EXPECT_EQ(record.words[vylo::async_word::kTimeout], 0u);  // no polling
  reinterpret_cast<vylo::AsyncCallback>(record.words[vylo::async_word::kEnd])(&record);
}

// An entry handed to the watcher waits for its launch (a question on the
// screen): the watcher sleeps without a time-out meanwhile, and the launch's
// outcome wakes it.
TEST_F(PushWatch, WatcherSleepsWhileAHandedEntryWaitsForItsLaunch) {
  PushEntry* e = watch({"sms://:5000", "*", "p.Sms", "s1_", "0000"});
  ASSERT_NE(e, nullptr);
  injectSms(home_, 1, "+15550101", 5000);
  vylo::AsyncCallRecord first{};
  ASSERT_EQ(vylo::ams::pushWait(&first), e->id);
  static std::atomic<int> wakes{0};
  wakes = 0;
  vylo::AsyncCallRecord record{};
  record.words[vylo::async_word::kCompletion] = reinterpret_cast<uint32_t>(+[](vylo::AsyncCallRecord*) { wakes++; });
  ASSERT_EQ(vylo::ams::pushWait(&record), vylo::kAsyncPending);
  EXPECT_EQ(record.words[vylo::async_word::kTimeout], 0u);
  vylo::ams::pushLaunchDone(e, false);  // the user said no
  EXPECT_GE(wakes, 1);
  record.words[vylo::async_word::kState] = vylo::async_state::kSignalled;
  EXPECT_EQ(vylo::ams::pushWait(&record), 0);  // nothing more due: it comes again
  reinterpret_cast<vylo::AsyncCallback>(record.words[vylo::async_word::kEnd])(&record);
  injectSms(home_, 2, "+15550102", 5000);
  vylo::AsyncCallRecord next{};
  EXPECT_EQ(vylo::ams::pushWait(&next), e->id);  // free for the next message
  vylo::ams::pushLaunchDone(e, false);
}

// The running suite opening its watched SMS port takes the queue: the
// messages come out oldest first, unfiltered while it holds the port, and
// the port goes back to the list when it lets go.
TEST_F(PushWatch, SmsPortIsHandedOverToItsOwnSuiteOnly) {
  PushEntry* e = queuedTwo("+1555*");
  ASSERT_NE(e, nullptr);

  vylo::ams::pushSetRunningSuite("s2_");
  EXPECT_EQ(pushSmsPortRefused(5000), 1);
  EXPECT_EQ(pushFindSmsEntry(5000), nullptr);
  vylo::ams::pushSetRunningSuite("s1_");
  EXPECT_EQ(pushSmsPortRefused(5000), 0);
  EXPECT_EQ(pushSmsPortRefused(5001), 0);  // no registration: free to open
  ASSERT_EQ(pushFindSmsEntry(5000), e);
  EXPECT_TRUE(e->handedOver);
  EXPECT_EQ(pushSmsPortRefused(5000), 1);  // held already

  injectSms(home_, 3, "+4477000", 5000);  // the filter is the push list's, not the application's
  std::string senders;
  while (auto* m = static_cast<vylo::wma::SmsMessageRecord*>(pushTakeSmsMessage(e))) {
    senders += std::string(m->address) + " ";
    OPL_wma_dropMessage(m);  // received: it leaves the store
  }
  EXPECT_EQ(senders, "+15550101 +15550102 +4477000 ");
  EXPECT_EQ(e->state, vylo::ams::push_state::kArmed);

  EXPECT_EQ(pushMarkPending(e), 1);  // the run ended
  EXPECT_FALSE(e->handedOver);
  EXPECT_EQ(e->state, vylo::ams::push_state::kRecheck);
  pollPushRegistry();
  EXPECT_EQ(e->state, vylo::ams::push_state::kArmed);
}

int32_t freePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t length = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
  close(s);
  return ntohs(a.sin_port);
}

int connectTo(int32_t port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(s);
    return -1;
  }
  return s;
}

TEST_F(PushWatch, SocketAcceptsAnAdmittedPeerUntilTheLaunchIsDone) {
  int32_t port = freePort();
  PushEntry* e = watch({"socket://:" + std::to_string(port), "127.0.0.*", "p.Echo", "s1_", "0000"});
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(serveUntil([e] { return e->state == vylo::ams::push_state::kListening; }));
  int32_t address = 0;
  int32_t localPort = 0;
  ASSERT_EQ(pushSocketAddress(e, &address, &localPort), 0);
  EXPECT_EQ(localPort, port);

  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    int client = connectTo(port);
    ASSERT_GE(client, 0);
    ASSERT_EQ(write(client, "hi", 2), 2);
    ASSERT_TRUE(serveUntil([e] { return e->state == vylo::ams::push_state::kInputWaiting; }));
    ASSERT_GE(e->acceptedSocket, 0);
    char bytes[8] = {};
    int32_t n = vylo::net::kPending;
    ASSERT_TRUE(serveUntil([&] {
      n = OPL_net_recv(e->acceptedSocket, bytes, sizeof bytes);
      return n != vylo::net::kPending;
    }));
    EXPECT_EQ(std::string(bytes, n > 0 ? n : 0), "hi");
    vylo::ams::pushMarkLaunched(e);
    vylo::ams::pushLaunchDone(e, false);  // the launch ended: listen again
    EXPECT_EQ(e->acceptedSocket, -1);
    EXPECT_EQ(e->state, vylo::ams::push_state::kListening);
    EXPECT_EQ(read(client, bytes, sizeof bytes), 0);  // the input was closed
    close(client);
  }
}

TEST_F(PushWatch, SocketRefusesAPeerOutsideItsFilter) {
  int32_t port = freePort();
  PushEntry* e = watch({"socket://:" + std::to_string(port), "10.*", "p.Echo", "s1_", "0000"});
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(serveUntil([e] { return e->state == vylo::ams::push_state::kListening; }));
  int client = connectTo(port);
  ASSERT_GE(client, 0);
  char byte = 0;
  ssize_t n = 1;
  ASSERT_TRUE(serveUntil([&] {
    n = recv(client, &byte, 1, MSG_DONTWAIT);
    return n <= 0 && !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
  }));
  EXPECT_LE(n, 0);  // aborted
  close(client);
  EXPECT_EQ(e->state, vylo::ams::push_state::kListening);
  EXPECT_EQ(e->acceptedSocket, -1);
}

// The running suite's server connection takes the watched port: its first
// accept is the connection that arrived before, the machine accepts no
// more meanwhile, and the give-back lets the machine accept again.
TEST_F(PushWatch, SocketIsHandedOverToTheRunningSuiteAndGivenBack) {
  int32_t port = freePort();
  PushEntry* e = watch({"socket://:" + std::to_string(port), "*", "p.Echo", "s1_", "0000"});
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(serveUntil([e] { return e->state == vylo::ams::push_state::kListening; }));
  int first = connectTo(port);
  ASSERT_GE(first, 0);
  ASSERT_EQ(write(first, "one", 3), 3);
  ASSERT_TRUE(serveUntil([e] { return e->state == vylo::ams::push_state::kInputWaiting; }));

  vylo::ams::pushSetRunningSuite("s2_");
  EXPECT_EQ(vylo::ams::pushTakeSocketEntry(port), vylo::ams::kPushIOException);  // not its port
  vylo::ams::pushSetRunningSuite("s1_");
  EXPECT_EQ(vylo::ams::pushTakeSocketEntry(port + 1 == 65536 ? 1 : port + 1), 0);
  ASSERT_EQ(vylo::ams::pushTakeSocketEntry(port), e->id);
  EXPECT_TRUE(e->handedOver);
  EXPECT_EQ(vylo::ams::pushTakeSocketEntry(port), vylo::ams::kPushIOException);  // held already
  int32_t accepted = vylo::ams::pushTakeAccepted(e);
  ASSERT_GE(accepted, 0);
  EXPECT_EQ(vylo::ams::pushTakeAccepted(e), -1);  // once
  char bytes[8] = {};
  int32_t n = vylo::net::kPending;
  ASSERT_TRUE(serveUntil([&] {
    n = OPL_net_recv(accepted, bytes, sizeof bytes);
    return n != vylo::net::kPending;
  }));
  EXPECT_EQ(std::string(bytes, n > 0 ? n : 0), "one");
  OPL_net_close(accepted);

  int second = connectTo(port);  // waits in the backlog: the application accepts, not the machine
  ASSERT_GE(second, 0);
  EXPECT_FALSE(serveUntilRounds(20, [e] { return e->acceptedSocket >= 0; }));
  EXPECT_EQ(pushMarkPending(e), 1);  // the application closed its server connection
  EXPECT_FALSE(e->handedOver);
  EXPECT_EQ(pushMarkPending(e), 0);
  ASSERT_TRUE(serveUntil([e] { return e->state == vylo::ams::push_state::kInputWaiting; }));
  EXPECT_GE(e->acceptedSocket, 0);
  close(first);
  close(second);

  // Held again when the run ends: the reset gives it back as well.
  vylo::ams::pushLaunchDone(e, false);
  ASSERT_EQ(vylo::ams::pushTakeSocketEntry(port), e->id);
  resetPushRegistry();
  EXPECT_FALSE(e->handedOver);
  int third = connectTo(port);
  ASSERT_GE(third, 0);
  EXPECT_TRUE(serveUntil([e] { return e->state == vylo::ams::push_state::kInputWaiting; }));
  close(third);
}

}  // namespace
