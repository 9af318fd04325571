// Posts and sends between threads: every direction among three UI threads,
// sends that cross back, a send whose window goes before it is served,
// ReplyMessage, and TranslateMessage's characters.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "platform/wsys/input.h"
#include "platform/wsys/input_dispatch.h"
#include "platform/wsys/message_queue.h"
#include "platform/wsys/window_tree.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::testing {
namespace {

// Exercises messages between real threads, each with its own queue and loop. Test bodies hand work
// to a UI thread either with run, which waits for its result, or with runPosted, which returns at
// once, and then compare answers and logged messages. A ping's answer encodes the thread that
// served it, so a result proves where the procedure ran. Results cross threads through atomics or
// are read after a join. The races are staged with flags and spins, so the order in which those
// flags are set matters as much as the calls between them.
constexpr UINT kPing = WM_APP + 1;     // answered with thread id * 1000 + wParam
constexpr UINT kPosted = WM_APP + 2;   // only logged

// Thread 7 answers a ping carrying 2 with 7002, so a test can tell from the number alone who
// served it and with which argument. An empty optional leaves the message to the default handling.
Handler pingAnswer() {
  return [](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (msg == kPing) return static_cast<LRESULT>(GetCurrentThreadId() * 1000 + wParam);
    if (msg == kPosted) return 0;
    return std::nullopt;
  };
}

// Polls every 10 ms for about ten seconds at most, so a lost message fails a test instead of
// hanging it. The condition is asked once more for the result, so it must be repeatable and free
// of side effects.
bool waitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}

TEST(WsysMessages, PostsAndSendsBetweenThreeThreadsInEveryDirection) {
  MessageLog log;
  Behaviour b{&log, pingAnswer()};
  std::vector<std::unique_ptr<UiThread>> t;
  for (int i = 0; i < 3; ++i) t.push_back(std::make_unique<UiThread>(&b));
  for (WPARAM i = 0; i < 3; ++i) {
    for (WPARAM j = 0; j < 3; ++j) {
      if (i == j) continue;
      HWND to = t[j]->window();
      // The closure may capture by reference because run hands back the send's result and so has
      // finished with it.
      EXPECT_EQ(t[i]->run([&] { return SendMessage(to, kPing, i, 0); }), static_cast<LRESULT>(t[j]->id() * 1000 + i))
          << i << " sends to " << j;
      t[i]->run([&] { return PostMessage(to, kPosted, i, 0); });
    }
  }
  // Posting does not wait for the procedure, so the log is polled until the posts have arrived: 3
  // threads times 2 others makes 6.
  ASSERT_TRUE(log.waitFor([](const std::vector<Seen>& seen) {
    return std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return s.message == kPosted; }) == 6;
  }));
  for (size_t j = 0; j < 3; ++j) {
    std::vector<WPARAM> from;
    for (const Seen& s : log.of(t[j]->window(), {kPosted})) {
      EXPECT_EQ(s.thread, t[j]->id()) << "served by the owner";
      from.push_back(s.wParam);
    }
    // Sorted so that the check is about which senders got through, not about their order.
    std::sort(from.begin(), from.end());
    std::vector<WPARAM> others;
    for (WPARAM i = 0; i < 3; ++i)
      if (i != j) others.push_back(i);
    EXPECT_EQ(from, others) << "posts to " << j;
  }
}

TEST(WsysMessages, TwoThreadsSendingToEachOtherAtOnceBothComplete) {
  Behaviour b{nullptr, pingAnswer()};
  UiThread a(&b), c(&b);
  std::atomic<int> arrived{0};
  std::atomic<LRESULT> fromA{-1}, fromC{-1};
  // The returned closure runs after this call has ended, so the window, argument and result
  // pointer are copied. The counter is shared by reference, since both closures must see the same
  // one.
  auto sendTo = [&](HWND to, WPARAM arg, std::atomic<LRESULT>* out) {
    return [&, to, arg, out] {
      ++arrived;
      while (arrived.load() < 2) std::this_thread::yield();  // both are about to send
      out->store(SendMessage(to, kPing, arg, 0));
    };
  };
  // Both go through runPosted: with run, the first closure would spin for the second, which would
  // not have been handed over yet.
  a.runPosted(sendTo(c.window(), 1, &fromA));
  c.runPosted(sendTo(a.window(), 2, &fromC));
  // -1 marks a send that has not come back; an answer of thread id * 1000 plus 1 or 2 cannot be
  // mistaken for it.
  ASSERT_TRUE(waitUntil([&] { return fromA.load() != -1 && fromC.load() != -1; }));
  EXPECT_EQ(fromA.load(), static_cast<LRESULT>(c.id() * 1000 + 1));
  EXPECT_EQ(fromC.load(), static_cast<LRESULT>(a.id() * 1000 + 2));
}

TEST(WsysMessages, ASendChainFromAToBBackToACompletes) {
  MessageLog log;
  Behaviour b{&log, pingAnswer()};
  UiThread a(&b), c(&b);
  // Three levels deep: A waits for C's closure, which in turn sends to A. With A's id 4 the ping
  // answers 4007 and the closure returns 4008. If A did not serve incoming sends while it waits,
  // this would never return.
  LRESULT r = a.run([&] { return c.run([&] { return SendMessage(a.window(), kPing, 7, 0) + 1; }); });
  EXPECT_EQ(r, static_cast<LRESULT>(a.id() * 1000 + 7 + 1));
  auto pings = log.of(a.window(), {kPing});
  ASSERT_EQ(pings.size(), 1u);
  EXPECT_EQ(pings[0].thread, a.id()) << "A served it while blocked in its own send";
}

TEST(WsysMessages, ASendToAWindowDestroyedBeforeItIsServedReturnsZeroAtOnce) {
  MessageLog log;
  Behaviour b{&log, pingAnswer()};
  UiThread owner(&b);
  // Created inside the owner's thread because a window belongs to the thread that makes it. The
  // handle travels back as the LRESULT that run returns.
  HWND target = reinterpret_cast<HWND>(owner.run([&] {
    return static_cast<LRESULT>(reinterpret_cast<uintptr_t>(makeWindow(&b, Rect{0, 0, 5, 5}, nullptr, 0)));
  }));
  std::atomic<bool> ownerBusy{false}, aboutToSend{false}, senderReturned{false};
  std::atomic<bool> returnedWhileOwnerBusy{false}, ownerDone{false};
  std::atomic<LRESULT> result{-1};
  owner.runPosted([&] {  // keeps the owner from its loop until the sender has returned
    ownerBusy = true;
    while (!aboutToSend.load()) std::this_thread::yield();
    // The lock is held just for the look at the queue. It is released at the end of the body,
    // before the yield, so the sender can get in to queue its message.
    for (bool queued = false; !queued; std::this_thread::yield()) {  // the send waits in this thread's queue
      std::lock_guard<std::mutex> held(windowSystem().lock);
      queued = !currentQueue()->incoming.empty();
    }
    // At this point the send is queued but unserved, so destroying the window has to complete it
    // with 0.
    DestroyWindow(target);
    // Still inside the posted work, so the owner's loop cannot run. If the sender needed that
    // loop, this wait would time out and store false.
    returnedWhileOwnerBusy = waitUntil([&] { return senderReturned.load(); });
    ownerDone = true;
  });
  std::thread sender([&] {
    // A send queued before the owner takes the posted work would be served first.
    while (!ownerBusy.load()) std::this_thread::yield();
    aboutToSend = true;
    result = SendMessage(target, kPing, 1, 0);
    senderReturned = true;
  });
  sender.join();
  // Joining the sender does not show that the owner has stored its finding; ownerDone is set after
  // it, so it is the flag to wait for.
  ASSERT_TRUE(waitUntil([&] { return ownerDone.load(); }));
  EXPECT_EQ(result.load(), 0);
  EXPECT_TRUE(returnedWhileOwnerBusy.load()) << "the sender did not wait for the owner's loop";
  EXPECT_TRUE(log.of(target, {kPing}).empty());
  EXPECT_EQ(SendMessage(target, kPing, 1, 0), 0) << "a window already gone";
}

TEST(WsysMessages, TheWindowOfAThreadThatEndedNeitherAnswersNorServesAsTheUiThread) {
  MessageLog log;
  Behaviour b{&log, pingAnswer()};
  HWND orphan = nullptr;
  // The join ends the creating thread before the window is used, which leaves a window whose owner
  // can no longer serve anything.
  std::thread([&] { orphan = makeWindow(&b, Rect{0, 0, 5, 5}, nullptr, 0); }).join();
  ASSERT_TRUE(IsWindow(orphan));
  EXPECT_EQ(SendMessage(orphan, kPing, 1, 0), 0);
  EXPECT_TRUE(log.of(orphan, {kPing}).empty());
  HWND mine = makeWindow(&b, Rect{0, 0, 5, 5}, nullptr, 0);  // newer than the orphan
  installWindowInput();
  inputSink()->rotate(90);
  EXPECT_EQ(wsysOrientation(), 0) << "the rotation waits for this thread's loop";
  pump();
  EXPECT_EQ(wsysOrientation(), 90);
  // Puts the orientation back so that later tests in the process start from 0.
  inputSink()->rotate(0);
  pump();
  DestroyWindow(mine);
  DestroyWindow(orphan);
}

TEST(WsysMessages, ReplyMessageFreesTheSenderBeforeTheProcedureReturns) {
  constexpr UINT kReply = WM_APP + 3;
  std::atomic<bool> senderGot{false}, sawSenderFreed{false};
  std::atomic<int> inSend{-1};
  Behaviour b{nullptr, [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                if (msg != kReply) return std::nullopt;
                inSend = InSendMessage();
                ReplyMessage(42);
                // Keeps the procedure from returning until the sender reports that it is free.
                // Without an early reply both sides would wait for each other until the timeout,
                // and the flag would stay false.
                sawSenderFreed = waitUntil([&] { return senderGot.load(); });
                return 7;
              }};
  UiThread owner(&b);
  // The sender gets the replied 42; the 7 returned later is dropped.
  EXPECT_EQ(SendMessage(owner.window(), kReply, 0, 0), 42);
  senderGot = true;
  // The owner can take this empty task once the procedure is over, so the flag read next has its
  // final value.
  owner.run([] { return 0; });  // the procedure has returned
  EXPECT_TRUE(sawSenderFreed.load());
  EXPECT_EQ(inSend.load(), 1) << "sent from another thread";
  int sameThread = -1;
  Behaviour local{nullptr, [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                    if (msg != kReply) return std::nullopt;
                    sameThread = InSendMessage();
                    // Turns ReplyMessage's own result into the answer: 1 if it replied, 2 if it
                    // refused.
                    return ReplyMessage(5) ? 1 : 2;
                  }};
  HWND mine = makeWindow(&local, Rect{0, 0, 5, 5}, nullptr, 0);
  EXPECT_EQ(SendMessage(mine, kReply, 0, 0), 2) << "ReplyMessage does nothing on the same thread";
  EXPECT_EQ(sameThread, 0);
  DestroyWindow(mine);
}

TEST(WsysMessages, PostThreadMessageAndQuitReachTheThreadsLoop) {
  std::atomic<DWORD> id{0};
  std::vector<UINT> got;
  int exitCode = -1;
  std::thread t([&] {
    MSG m;
    PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    // Published after the queue exists, because the main thread starts posting as soon as it sees
    // a nonzero id.
    id = GetCurrentThreadId();
    while (GetMessage(&m, nullptr, 0, 0)) got.push_back(m.message);
    exitCode = static_cast<int>(m.wParam);
  });
  ASSERT_TRUE(waitUntil([&] { return id.load() != 0; }));
  EXPECT_TRUE(PostThreadMessage(id, WM_APP + 5, 0, 0));
  EXPECT_TRUE(PostThreadMessage(id, WM_APP + 6, 0, 0));
  EXPECT_TRUE(PostThreadMessage(id, WM_QUIT, 3, 0));
  // got and exitCode are plain variables, so they are read after the join. WM_QUIT ends the loop
  // and is not logged itself; its wParam 3 becomes the exit code.
  t.join();
  EXPECT_EQ(got, (std::vector<UINT>{WM_APP + 5, WM_APP + 6}));
  EXPECT_EQ(exitCode, 3);
  EXPECT_FALSE(PostThreadMessage(9999, WM_APP, 0, 0));
}

TEST(WsysMessages, PeekMessageLeavesOrRemovesAndFiltersByRange) {
  HWND w = makeWindow(nullptr, Rect{0, 0, 5, 5}, nullptr, 0);
  PostMessage(w, WM_APP + 1, 0, 0);
  PostMessage(w, WM_APP + 2, 0, 0);
  MSG m;
  // The range skips the earlier message, and PM_NOREMOVE leaves both queued, so the next
  // unfiltered peek still finds WM_APP + 1 first.
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_APP + 2, WM_APP + 2, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_APP + 2);
  ASSERT_TRUE(PeekMessage(&m, w, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_APP + 1);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_APP + 2);
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  DestroyWindow(w);
}

TEST(WsysMessages, QueuesAreIdleOnlyWhenEveryLoopWaitsWithNothingLeft) {
  Behaviour b{nullptr, pingAnswer()};
  UiThread ui(&b);
  ASSERT_TRUE(waitUntil([] { return wsysQueuesIdle(); }));
  std::atomic<bool> release{false};
  // Holds the UI thread inside a procedure, so the message posted next cannot be taken until
  // release is set.
  ui.runPosted([&] {
    while (!release.load()) std::this_thread::yield();
  });
  PostMessage(ui.window(), kPosted, 0, 0);
  EXPECT_FALSE(wsysQueuesIdle()) << "a procedure runs and a message waits";
  release = true;
  EXPECT_TRUE(waitUntil([] { return wsysQueuesIdle(); }));
  HWND mine = makeWindow(nullptr, Rect{0, 0, 5, 5});
  EXPECT_FALSE(wsysQueuesIdle()) << "a window waits for WM_PAINT";
  pump();
  EXPECT_TRUE(wsysQueuesIdle());
  DestroyWindow(mine);
  pump();
}

}  // namespace
}  // namespace vylo::testing
