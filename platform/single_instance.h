// One runtime per user: the first instance holds an flock on "vylo.lock" in
// the home directory and listens on the AF_UNIX socket "vylo.socket" beside
// it (mode 0600). A second instance sends its request there and ends.
//
// A request is a header of two 32-bit words (kind, byte length) and the
// bytes; the first instance answers one byte once its receiver has decided,
// 1 taken or 0 refused. It hears only peers of its own uid and at most
// kMaxPayload bytes without a zero byte, so a forwarded URL stays one
// argument. The connect and every read and write on either side give up
// after kIoTimeoutSeconds, so a second instance waits a bounded time for
// its answer and a silent first cannot hold it.
#pragma once

#include <pthread.h>

#include <cstdint>
#include <string>

namespace vylo::platform {

class SingleInstance {
 public:
  static constexpr uint32_t kMaxPayload = 4096;
  static constexpr int kRetryMillis = 1000;  // a second look before giving up
  static constexpr int kIoTimeoutSeconds = 5;

  enum class Role { kFirst, kSecond, kUnreachable, kFailed };
  // What a second instance hears back: kNoAnswer when the connection, the
  // request or the answer failed or timed out.
  enum class Answer { kTaken, kRefused, kNoAnswer };
  // Called on the listener thread for each well-formed request; true when
  // the instance took it, which is the answer the sender gets.
  using Receiver = bool (*)(uint32_t kind, const std::string& payload, void* user);

  explicit SingleInstance(std::string directory);
  ~SingleInstance();  // stops listening, removes the socket, drops the lock
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // kFirst: this process holds the lock (a stale socket was removed).
  // kSecond: another instance holds it and answers on its socket.
  // kUnreachable: another holds the lock but did not answer, also after a
  // retry kRetryMillis later. kFailed: no lock file.
  Role acquire();
  // First instance: starts the listener thread; false when the socket
  // cannot be made.
  bool listen(Receiver receiver, void* user);
  // Second instance: sends one request and waits for the first's answer.
  Answer send(uint32_t kind, const std::string& payload);

  std::string socketPath() const { return directory_ + "/vylo.socket"; }
  std::string lockPath() const { return directory_ + "/vylo.lock"; }

 private:
  static void* listenLoop(void* self);
  void serve(int connection);
  bool tryLock();
  int connectToFirst();

  std::string directory_;
  int lockFd_ = -1;
  int listenFd_ = -1;
  int stopPipe_[2] = {-1, -1};
  bool listening_ = false;
  pthread_t listener_{};
  Receiver receiver_ = nullptr;
  void* user_ = nullptr;
};

}  // namespace vylo::platform
