// One runtime per user: the first instance holds an flock on "vylo.lock" in
// the home directory and listens on the AF_UNIX socket "vylo.socket" beside
// it (mode 0600). A second instance sends its request there and ends.
//
// A request is a header of two 32-bit words (kind, byte length) and the
// bytes; the first instance answers one byte, 1 accepted or 0 refused. It
// accepts only peers of its own uid and at most kMaxPayload bytes without a
// zero byte, so a forwarded URL stays one argument.
#pragma once

#include <pthread.h>

#include <cstdint>
#include <string>

namespace vylo::platform {

class SingleInstance {
 public:
  static constexpr uint32_t kMaxPayload = 4096;
  static constexpr int kRetryMillis = 1000;  // a second look before giving up

  enum class Role { kFirst, kSecond, kUnreachable, kFailed };
  // Called on the listener thread for each accepted request.
  using Receiver = void (*)(uint32_t kind, const std::string& payload, void* user);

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
  // Second instance: sends one request; true when the first accepted it.
  bool send(uint32_t kind, const std::string& payload);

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
