// The socket layer on green threads: parking against the network watcher's
// readiness (direct, and through the main window), listen/accept/abort as
// the push registry uses them, forced wakes, stale readiness after a
// descriptor's reuse, and host lookups through c-ares.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host/host_loop.h"
#include "native/net/socket_layer.h"
#include "native/ui/main_window.h"
#include "platform/event.h"
#include "platform/tcp_socket.h"
#include "tests/unit/thread_fixture.h"
#include "vm/async_call.h"

namespace vylo::testing {
namespace {

constexpr int32_t kLoopback = 0x7F000001;

// A plain blocking listening socket on loopback for the far ends.
struct Listener {
  int fd = -1;
  uint16_t port = 0;
  Listener() {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd, 16);
    socklen_t size = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    port = ntohs(a.sin_port);
  }
  ~Listener() { close(fd); }
  int acceptOne() const { return accept(fd, nullptr, nullptr); }
};

bool writeAll(int fd, const uint8_t* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n <= 0) return false;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

uint32_t hashOf(const std::vector<uint8_t>& bytes) {
  uint32_t h = 2166136261u;
  for (uint8_t b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

// The Java wrapper of an asynchronous native.
int32_t callAsync(const std::function<int32_t()>& native) {
  int32_t result = -1;
  while (AsyncCalls::step()) result = native();
  return result;
}

class NetSocketLayer : public ThreadTest {
 protected:
  void SetUp() override {
    ThreadTest::SetUp();
    host::createWakeupEvent();
    platform::Event::find("vylowakeup")->reset();
    ASSERT_EQ(OPL_net_startup(), 0);
  }
  void TearDown() override {
    if (withMainWindow_) OPL_ui_shutdown();
    ThreadTest::TearDown();
  }

  // Readiness through the main window's message 0x4C9, as in a run.
  void startMainWindow() {
    setenv("VYLO_HEADLESS", "1", 1);
    OPL_ui_startUIThread();
    ASSERT_NE(ui::uiWindowState().mainWindow.load(), nullptr);
    withMainWindow_ = true;
  }

  // The host loop until every thread ended; false when that took too long.
  bool runToEnd(int32_t limitMillis = 60000) {
    int64_t start = Scheduler::now();
    for (;;) {
      int32_t r = Scheduler::runForHost(host::kStepMillis);
      if (r == Scheduler::kRunEnded) return true;
      if (millisSince(start) > limitMillis) return false;
      if (r > 0) OPL_os_waitForWakeup(std::min(r, 200));
    }
  }
  // Until every thread is parked or done.
  void runUntilStuck() {
    for (;;) {
      int32_t r = Scheduler::runForHost(host::kStepMillis);
      if (r == Scheduler::kForever || r == Scheduler::kRunEnded) return;
    }
  }

  // A connection of the layer to a plain socket of the test's.
  int32_t connectTo(const Listener& listener, int* peer) {
    int32_t handle = -1, result = 99;
    startThread([&] { result = callAsync([&] { return OPL_net_connect(kLoopback, listener.port, 0, &handle); }); });
    EXPECT_TRUE(runToEnd());
    EXPECT_EQ(result, 0);
    *peer = listener.acceptOne();
    return handle;
  }

  void echoRace();

  bool withMainWindow_ = false;
};

// Green threads echo what peer pthreads write in random pieces with random
// pauses, while other pthreads read the echo: readiness races parking in
// both directions; every byte must come back, and nothing may hang.
void NetSocketLayer::echoRace() {
  constexpr int kConnections = 5;
  constexpr size_t kBytes = 200000;
  Listener listener;
  std::vector<int32_t> handles(kConnections);
  std::vector<int> peers(kConnections);
  for (int i = 0; i < kConnections; i++) handles[i] = connectTo(listener, &peers[i]);
  std::vector<uint32_t> sentHash(kConnections), echoedHash(kConnections);
  std::vector<std::thread> pthreads;
  for (int i = 0; i < kConnections; i++) {
    pthreads.emplace_back([&, i] {
      std::mt19937 random(i);
      std::vector<uint8_t> data(kBytes);
      for (uint8_t& b : data) b = static_cast<uint8_t>(random());
      sentHash[i] = hashOf(data);
      for (size_t at = 0; at < kBytes;) {
        size_t piece = std::min<size_t>(kBytes - at, 1 + random() % 6000);
        writeAll(peers[i], &data[at], piece);
        at += piece;
        if (random() % 8 == 0) std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
      }
    });
    pthreads.emplace_back([&, i] {
      std::vector<uint8_t> back;
      uint8_t buffer[4096];
      while (back.size() < kBytes) {
        ssize_t n = read(peers[i], buffer, sizeof buffer);
        if (n <= 0) break;
        back.insert(back.end(), buffer, buffer + n);
      }
      echoedHash[i] = hashOf(back);
    });
  }
  std::vector<size_t> echoed(kConnections);
  for (int i = 0; i < kConnections; i++) {
    startThread([&, i] {
      uint8_t buffer[3000];
      while (echoed[i] < kBytes) {
        int32_t n = callAsync([&] { return OPL_net_recv(handles[i], buffer, sizeof buffer); });
        if (n <= 0) return;
        for (int32_t done = 0; done < n;) {
          int32_t k = callAsync([&] { return OPL_net_send(handles[i], buffer + done, n - done); });
          if (k <= 0) return;
          done += k;
        }
        echoed[i] += static_cast<size_t>(n);
      }
    });
  }
  EXPECT_TRUE(runToEnd()) << "a wait was lost";
  for (std::thread& t : pthreads) t.join();
  for (int i = 0; i < kConnections; i++) {
    EXPECT_EQ(echoed[i], kBytes) << i;
    EXPECT_EQ(echoedHash[i], sentHash[i]) << i;
    EXPECT_EQ(OPL_net_close(handles[i]), 0);
    close(peers[i]);
  }
  EXPECT_EQ(net::dataConnectionReferences(), 0);
}

TEST_F(NetSocketLayer, ReadinessRacesParkingWithoutLosingAWait) {
  for (bool mainWindow : {false, true}) {
    if (mainWindow) startMainWindow();
    echoRace();
  }
}

TEST_F(NetSocketLayer, ConnectsOrAnswersRefused) {
  int32_t closedPort;
  {
    Listener gone;
    closedPort = gone.port;
  }
  int32_t handle = -1, result = 0;
  startThread([&] { result = callAsync([&] { return OPL_net_connect(kLoopback, closedPort, 0, &handle); }); });
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(result, net::kRefused);
  EXPECT_EQ(platform::tcp::descriptorOf(handle), -1) << "a refused socket is closed";
  EXPECT_EQ(net::dataConnectionReferences(), 0);
}

// The push registry listens, accepts when a client comes, and drops its
// sockets with abort; an accept parked on a socket that is aborted ends.
TEST_F(NetSocketLayer, ListenAcceptAndAbortAsThePushRegistryUsesThem) {
  int32_t listening = -1;
  ASSERT_EQ(OPL_net_listen(0, &listening), 0);
  int32_t address = 0;
  uint16_t port = 0;
  ASSERT_EQ(OPL_net_getLocalAddress(listening, &address, &port), 0);
  EXPECT_NE(port, 0);
  EXPECT_NE(address, 0) << "a socket bound to any address names an interface of the host";

  int32_t accepted = -1, peerAddress = 0, acceptResult = 99;
  uint16_t peerPort = 0;
  char received[3] = {};
  startThread([&] {
    acceptResult = callAsync([&] { return OPL_net_accept(listening, &peerAddress, &peerPort, &accepted); });
    callAsync([&] { return OPL_net_recv(accepted, received, 2); });
  });
  runUntilStuck();
  EXPECT_EQ(net::waitingMask(listening), net::kEventAccept | net::kEventClose);
  int client = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  ASSERT_TRUE(writeAll(client, reinterpret_cast<const uint8_t*>("hi"), 2));
  ASSERT_TRUE(runToEnd());
  sockaddr_in mine{};
  socklen_t size = sizeof mine;
  getsockname(client, reinterpret_cast<sockaddr*>(&mine), &size);
  EXPECT_EQ(acceptResult, 0);
  EXPECT_EQ(peerAddress, kLoopback);
  EXPECT_EQ(peerPort, ntohs(mine.sin_port));
  EXPECT_STREQ(received, "hi");
  EXPECT_EQ(net::dataConnectionReferences(), 2) << "the listening and the accepted socket";

  int32_t secondResult = 99;
  startThread([&] {
    int32_t h;
    secondResult = callAsync([&] { return OPL_net_accept(listening, &peerAddress, &peerPort, &h); });
  });
  runUntilStuck();
  EXPECT_EQ(OPL_net_abort(listening), 0);
  EXPECT_EQ(OPL_net_abort(accepted), 0);
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(secondResult, -1) << "the forced wake let the accept see its socket gone";
  EXPECT_EQ(net::dataConnectionReferences(), 0);
  char byte;
  EXPECT_EQ(read(client, &byte, 1), 0) << "the client sees the end";
  close(client);
}

// For the input script's idle: a thread parked in a read or a connect is
// work under way; one parked in an accept waits for a caller to come.
TEST_F(NetSocketLayer, ReadsCountAsWorkUnderWayAcceptsDoNot) {
  Listener listener;
  int peer = -1;
  int32_t connected = connectTo(listener, &peer);
  int32_t listening = -1;
  ASSERT_EQ(OPL_net_listen(0, &listening), 0);
  EXPECT_EQ(OPL_net_callsInFlight(), 0);
  startThread([&] {
    int32_t accepted, address;
    uint16_t port;
    callAsync([&] { return OPL_net_accept(listening, &address, &port, &accepted); });
  });
  runUntilStuck();
  EXPECT_EQ(OPL_net_callsInFlight(), 0) << "an accept waits for a caller";
  char byte = 0;
  std::atomic<bool> read{false};
  startThread([&] {
    callAsync([&] { return OPL_net_recv(connected, &byte, 1); });
    read = true;
  });
  runUntilStuck();
  EXPECT_EQ(OPL_net_callsInFlight(), 1) << "a read waits for an answer under way";
  ASSERT_TRUE(writeAll(peer, reinterpret_cast<const uint8_t*>("x"), 1));
  while (!read) {
    int32_t r = Scheduler::runForHost(host::kStepMillis);
    if (r > 0) OPL_os_waitForWakeup(std::min(r, 200));
  }
  EXPECT_EQ(byte, 'x');
  EXPECT_EQ(OPL_net_callsInFlight(), 0);
  EXPECT_EQ(OPL_net_abort(listening), 0);
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(OPL_net_close(connected), 0);
  close(peer);
}

// A reader and a writer (its buffers full) parked on one socket; what
// closing or shutting down from another thread does to each.
TEST_F(NetSocketLayer, ForcedWakesAtCloseAndShutdown) {
  struct Case {
    const char* name;
    std::function<int32_t(int32_t)> act;
    int32_t readerResult, writerResult;  // 1: still parked afterwards
  } cases[] = {
      {"close", [](int32_t h) { return OPL_net_close(h); }, -1, -1},
      {"abort", [](int32_t h) { return OPL_net_abort(h); }, -1, -1},
      {"shutdown input", [](int32_t h) { return OPL_net_shutdown(h, 1); }, 0, 1},
      {"shutdown output", [](int32_t h) { return OPL_net_shutdown(h, 2); }, 1, -1},
  };
  Listener listener;
  for (const Case& c : cases) {
    int peer;
    int32_t handle = connectTo(listener, &peer);
    int small = 4096;
    setsockopt(peer, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    platform::tcp::setIntOption(handle, SOL_SOCKET, SO_SNDBUF, small);
    int32_t readerResult = 99, writerResult = 99;
    startThread([&] {
      uint8_t byte;
      readerResult = callAsync([&] { return OPL_net_recv(handle, &byte, 1); });
    });
    startThread([&] {
      std::vector<uint8_t> chunk(16384, 7);
      for (;;) {
        writerResult = callAsync([&] { return OPL_net_send(handle, chunk.data(), static_cast<int32_t>(chunk.size())); });
        if (writerResult < 0) return;
      }
    });
    runUntilStuck();
    ASSERT_EQ(net::waitingMask(handle), net::kEventRead | net::kEventWrite | net::kEventClose) << c.name;
    EXPECT_EQ(c.act(handle), 0) << c.name;
    runUntilStuck();
    uint32_t left = (c.readerResult == 1 ? net::kEventRead | net::kEventClose : 0) |
                    (c.writerResult == 1 ? net::kEventWrite | net::kEventClose : 0);
    EXPECT_EQ(net::waitingMask(handle), left) << c.name;
    if (c.readerResult != 1) {
      EXPECT_EQ(readerResult, c.readerResult) << c.name;
    }
    if (c.writerResult != 1) {
      EXPECT_EQ(writerResult, c.writerResult) << c.name;
    }
    close(peer);  // with bytes unread: a reset, which lets whoever still waits go
    EXPECT_TRUE(runToEnd()) << c.name;
    OPL_net_close(handle);
  }
  EXPECT_EQ(net::dataConnectionReferences(), 0);
}

// A readiness message for a closed socket arrives after its descriptor went
// to a new socket that now waits: it must not complete the new waiter.
TEST_F(NetSocketLayer, AStaleReadinessMessageCannotCompleteANewSocketsWaiter) {
  Listener listener;
  int firstPeer, secondPeer;
  int32_t first = connectTo(listener, &firstPeer);
  ASSERT_EQ(OPL_net_close(first), 0);
  int32_t second = connectTo(listener, &secondPeer);
  ASSERT_EQ(second & 0xFFFF, first & 0xFFFF) << "the descriptor was reused";
  ASSERT_NE(second, first);
  char received[4] = {};
  int32_t result = 99;
  startThread([&] { result = callAsync([&] { return OPL_net_recv(second, received, 3); }); });
  runUntilStuck();
  OPL_net_onSocketEvent(first, static_cast<int32_t>(net::kEventRead | net::kEventClose));
  EXPECT_EQ(net::waitingMask(second), net::kEventRead | net::kEventClose) << "the stale message completed the new waiter";
  ASSERT_TRUE(writeAll(secondPeer, reinterpret_cast<const uint8_t*>("new"), 3));
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(result, 3);
  EXPECT_STREQ(received, "new");
  OPL_net_close(second);
  close(firstPeer);
  close(secondPeer);
}

// A readiness message that reaches a connect still under way (one that
// outlived its socket and names this one's handle, or any spurious wake)
// makes the repeated call look at the socket itself: it parks again.
TEST_F(NetSocketLayer, AConnectWokenBeforeItsSocketIsConnectedWaitsOn) {
  Listener listener;
  listen(listener.fd, 0);
  std::vector<int> queued;  // fill the accept queue: further handshakes wait
  for (int i = 0; i < 3; i++) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(listener.port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
    queued.push_back(fd);
  }
  int32_t handle = -1, result = 99;
  startThread([&] { result = callAsync([&] { return OPL_net_connect(kLoopback, listener.port, 0, &handle); }); });
  runUntilStuck();
  ASSERT_EQ(net::waitingMask(handle), net::kEventConnect) << "the connect did not wait";
  OPL_net_onSocketEvent(handle, static_cast<int32_t>(net::kEventConnect));
  runUntilStuck();
  EXPECT_EQ(result, 99);
  EXPECT_EQ(net::waitingMask(handle), net::kEventConnect) << "the connect took the message for its end";
  std::vector<int> accepted;
  std::atomic<bool> stop{false};
  std::thread drain([&] {  // makes room, so the handshake goes through
    while (!stop) {
      pollfd p{listener.fd, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) accepted.push_back(listener.acceptOne());
    }
  });
  EXPECT_TRUE(runToEnd());
  stop = true;
  drain.join();
  EXPECT_EQ(result, 0);
  OPL_net_close(handle);
  for (int fd : queued) close(fd);
  for (int fd : accepted) {
    if (fd >= 0) close(fd);
  }
}

// ------------------------------------------------------------------ lookups

// A DNS responder on loopback: A records for "*.vylo.test" names listed
// here, NXDOMAIN for other names, and no answer at all for "silent.vylo.test".
struct Responder {
  int fd = -1;
  uint16_t port = 0;
  std::atomic<bool> stop{false};
  std::thread thread;

  Responder() {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    port = ntohs(a.sin_port);
    thread = std::thread([this] { serve(); });
  }
  ~Responder() {
    stop = true;
    thread.join();
    close(fd);
  }

  static std::string nameOf(const uint8_t* q, size_t length, size_t* end) {
    std::string name;
    size_t at = 12;
    while (at < length && q[at] != 0) {
      if (!name.empty()) name += '.';
      name.append(reinterpret_cast<const char*>(q + at + 1), q[at]);
      at += 1 + q[at];
    }
    *end = at + 5;  // the root label, type and class
    return name;
  }

  void serve() {
    uint8_t q[512];
    while (!stop) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      sockaddr_in from{};
      socklen_t size = sizeof from;
      ssize_t n = recvfrom(fd, q, sizeof q, 0, reinterpret_cast<sockaddr*>(&from), &size);
      if (n < 17) continue;
      size_t end;
      std::string name = nameOf(q, static_cast<size_t>(n), &end);
      if (name == "silent.vylo.test") continue;
      const uint8_t* address = name == "a.vylo.test" ? reinterpret_cast<const uint8_t*>("\x0a\x01\x02\x03") : nullptr;
      std::vector<uint8_t> r(q, q + end);
      r[2] = 0x81;
      r[3] = address != nullptr ? 0x80 : 0x83;  // NXDOMAIN
      r[6] = 0, r[7] = address != nullptr ? 1 : 0;
      r[8] = r[9] = r[10] = r[11] = 0;
      if (address != nullptr) {
        const uint8_t answer[] = {0xC0, 12, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4};
        r.insert(r.end(), answer, answer + sizeof answer);
        r.insert(r.end(), address, address + 4);
      }
      sendto(fd, r.data(), r.size(), 0, reinterpret_cast<sockaddr*>(&from), size);
    }
  }
};

int32_t lookUp(const char* name, int32_t* address) {
  std::u16string chars(name, name + std::strlen(name));
  return callAsync([&] {
    return OPL_net_getHostByName(reinterpret_cast<const uint16_t*>(chars.data()), static_cast<int32_t>(chars.size()),
                                 address);
  });
}

TEST_F(NetSocketLayer, LookupsParkOnlyTheirThread) {
  Responder responder;
  std::string servers = "127.0.0.1:" + std::to_string(responder.port);
  setenv("VYLO_DNS_SERVERS", servers.c_str(), 1);
  setenv("VYLO_DNS_TIMEOUT_MS", "600", 1);
  Scheduler::start();  // the slice timer: the busy thread below yields when it runs out
  struct Case {
    const char* name;
    int32_t result, address;
  } cases[] = {
      {"localhost", 0, kLoopback},  // from the hosts file
      {"a.vylo.test", 0, 0x0A010203},
      {"missing.vylo.test", -1, 0},
      {"silent.vylo.test", -1, 0},  // the resolver's time-out
  };
  for (const Case& c : cases) {
    int32_t result = 99, address = 0;
    std::atomic<bool> done{false};
    int ticks = 0;
    startThread([&] {
      result = lookUp(c.name, &address);
      done = true;
    });
    const bool silent = std::strcmp(c.name, "silent.vylo.test") == 0;
    if (silent) {
      runUntilStuck();
      EXPECT_EQ(OPL_net_callsInFlight(), 1) << "an unanswered lookup is work under way";
    }
    startThread([&] {
      while (!done) {
        ticks++;
        Scheduler::checkReschedule();
      }
    });
    ASSERT_TRUE(runToEnd()) << c.name;
    EXPECT_EQ(OPL_net_callsInFlight(), 0) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
    if (c.result == 0) {
      EXPECT_EQ(address, c.address) << c.name;
    }
    if (silent) {
      EXPECT_GT(ticks, 1) << "another thread ran while it waited";
    }
  }
  EXPECT_EQ(net::dataConnectionReferences(), 0);
  unsetenv("VYLO_DNS_SERVERS");
  unsetenv("VYLO_DNS_TIMEOUT_MS");
}

}  // namespace
}  // namespace vylo::testing
