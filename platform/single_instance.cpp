/*
 * Decides by a file lock which process is the first and carries requests to it over a local
 * socket. acquire() comes before the rest: it opens the lock file and tells the role. The first
 * instance then calls listen(), whose single thread accepts a connection, serves it to the end and
 * only then takes the next; a second instance calls send(). The receiver runs on that thread, so
 * it and its user pointer must stay valid until the destructor has joined it.
 */
#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace vylo::platform {

namespace {
bool addressOf(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The path needs room for its terminator. sun_path has 108 bytes on Linux, so 107 is the longest
  // path that fits.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

void setIoTimeout(int fd) {
  // A timeout shows up as a failed read or send with an errno other than EINTR, so readFully() and
  // writeFully() return false.
  timeval tv = {SingleInstance::kIoTimeoutSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool readFully(int fd, void* buffer, size_t n) {
  auto* p = static_cast<uint8_t*>(buffer);
  while (n > 0) {
    ssize_t got = read(fd, p, n);
    if (got < 0 && errno == EINTR) continue;
    // A result of 0 means that the peer closed the connection before all n bytes had come.
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

bool writeFully(int fd, const void* buffer, size_t n) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  while (n > 0) {
    // Without MSG_NOSIGNAL, sending to a peer that has gone would raise SIGPIPE, which ends the
    // process by default.
    ssize_t put = send(fd, p, n, MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

void sleepMillis(int ms) {
  timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
  // nanosleep() stores the time still left in ts, so an interrupted sleep resumes instead of
  // starting over.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}
}  // namespace

SingleInstance::SingleInstance(std::string directory) : directory_(std::move(directory)) {}

SingleInstance::~SingleInstance() {
  if (listening_) {
    char stop = 1;
    (void)!write(stopPipe_[1], &stop, 1);
    // The byte in the pipe wakes poll() in listenLoop(). A request being served is finished first,
    // and the descriptors are closed only once the thread has ended.
    pthread_join(listener_, nullptr);
    close(stopPipe_[0]);
    close(stopPipe_[1]);
  }
  if (listenFd_ >= 0) {
    close(listenFd_);
    // Only an instance that made the socket removes it, so a second instance leaves the first's
    // alone. The lock is released after this; otherwise a new first instance could already have
    // bound a socket that this line would delete.
    unlink(socketPath().c_str());
  }
  if (lockFd_ >= 0) close(lockFd_);  // closing drops the flock
}

bool SingleInstance::tryLock() { return flock(lockFd_, LOCK_EX | LOCK_NB) == 0; }

// Merely tests whether somebody listens. The first instance sees a connection that closes without
// a header, and serve() does not call the receiver for it.
int SingleInstance::connectToFirst() {
  sockaddr_un address;
  if (!addressOf(socketPath(), address)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  close(fd);  // reachable; send() opens its own connection
  return 0;
}

SingleInstance::Role SingleInstance::acquire() {
  if (directory_.empty()) return Role::kFailed;
  lockFd_ = open(lockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0) return Role::kFailed;
  // The holder of the lock may still be on its way to listen(), or may be about to end. The second
  // look therefore tries the lock again as well as the socket.
  for (int look = 0; look < 2; look++) {
    if (tryLock()) {
      unlink(socketPath().c_str());  // left by an instance that died: nobody listens
      return Role::kFirst;
    }
    if (connectToFirst() == 0) return Role::kSecond;
    if (look == 0) sleepMillis(kRetryMillis);
  }
  return Role::kUnreachable;
}

bool SingleInstance::listen(Receiver receiver, void* user) {
  sockaddr_un address;
  if (lockFd_ < 0 || !addressOf(socketPath(), address)) return false;
  listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) return false;
  // The umask belongs to the whole process, so the old one is put back right after bind().
  mode_t old = umask(0177);  // the socket is born 0600
  bool bound = bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  umask(old);
  if (!bound || chmod(socketPath().c_str(), 0600) != 0 || ::listen(listenFd_, 4) != 0 ||
      pipe2(stopPipe_, O_CLOEXEC) != 0) {
    close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  receiver_ = receiver;
  user_ = user;
  // If the thread cannot start, listening_ stays false and the destructor leaves the closed pipe
  // alone. It still closes listenFd_ and removes the socket.
  if (pthread_create(&listener_, nullptr, listenLoop, this) != 0) {
    close(stopPipe_[0]);
    close(stopPipe_[1]);
    return false;
  }
  listening_ = true;
  return true;
}

void* SingleInstance::listenLoop(void* self) {
  auto* instance = static_cast<SingleInstance*>(self);
  pollfd fds[2] = {{instance->listenFd_, POLLIN, 0}, {instance->stopPipe_[0], POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return nullptr;
    }
    // Stop is checked before the socket, so a waiting connection does not delay the end.
    if (fds[1].revents != 0) return nullptr;
    if (fds[0].revents == 0) continue;
    int connection = accept4(instance->listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    instance->serve(connection);
    close(connection);
  }
}

void SingleInstance::serve(int connection) {
  setIoTimeout(connection);
  ucred peer;
  socklen_t size = sizeof peer;
  uint8_t accepted = 0;
  uint32_t header[2];
  // The uid is checked before any byte is read, and the length before any memory is set aside for
  // the payload. Whatever fails, accepted stays 0 and the peer is sent a refusal. The header words
  // are in host byte order, as both ends run on the same machine.
  if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid() &&
      readFully(connection, header, sizeof header) && header[1] <= kMaxPayload) {
    std::string payload(header[1], '\0');
    if (readFully(connection, payload.data(), payload.size()) &&
        payload.find('\0') == std::string::npos) {
      accepted = receiver_(header[0], payload, user_) ? 1 : 0;
    }
  }
  writeFully(connection, &accepted, 1);
}

SingleInstance::Answer SingleInstance::send(uint32_t kind, const std::string& payload) {
  sockaddr_un address;
  if (payload.size() > kMaxPayload || !addressOf(socketPath(), address)) return Answer::kRefused;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Answer::kNoAnswer;
  setIoTimeout(fd);  // bounds the connect as well as the answer
  uint32_t header[2] = {kind, static_cast<uint32_t>(payload.size())};
  uint8_t taken = 0;
  // The steps stop at the first failure. For the payload "hello" 8 header bytes and 5 payload
  // bytes go out, then one byte comes back.
  bool answered = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  writeFully(fd, header, sizeof header) && writeFully(fd, payload.data(), payload.size()) &&
                  readFully(fd, &taken, 1);
  close(fd);
  // No answer does not prove that the request was dropped: the receiver may still be deciding when
  // the wait ends.
  if (!answered) return Answer::kNoAnswer;
  return taken == 1 ? Answer::kTaken : Answer::kRefused;
}

}  // namespace vylo::platform
