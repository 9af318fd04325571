#include "platform/storage_cards.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/home_dir.h"
#include "platform/registry_file.h"

namespace vylo::platform {

namespace {

bool present(const std::string& root, const std::string& card) { return pathKind(root + "/" + card) == 2; }

struct Watch {
  std::thread thread;
  int notify = -1;
  int stopRead = -1, stopWrite = -1;
  std::string root;
  std::vector<std::string> cards;
  std::vector<bool> seen;  // presence last reported, per card
  DriveHandler handler = nullptr;
};

std::mutex watchLock;    // start and stop
Watch* watch = nullptr;  // never destroyed while its thread may run

void closeAll(Watch* w) {
  for (int fd : {w->notify, w->stopRead, w->stopWrite}) {
    if (fd >= 0) close(fd);
  }
}

// Reports the card at index i when its presence changed. The directory is
// looked at, not the event's kind: a card made and removed again before its
// events are read is not reported at all.
void check(Watch* w, size_t i) {
  bool now = present(w->root, w->cards[i]);
  if (now == w->seen[i]) return;
  w->seen[i] = now;
  w->handler(now ? kDriveAdded : kDriveRemoved, w->cards[i].c_str());
}

// Cards in the order the events name them; after a lost queue, every card.
void report(Watch* w, const char* events, ssize_t length) {
  for (ssize_t at = 0; at < length;) {
    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    if (event->mask & IN_Q_OVERFLOW) {
      for (size_t i = 0; i < w->cards.size(); i++) check(w, i);
      continue;
    }
    if (event->len == 0) continue;
    auto card = std::find(w->cards.begin(), w->cards.end(), event->name);
    if (card != w->cards.end()) check(w, static_cast<size_t>(card - w->cards.begin()));
  }
}

void run(Watch* w) {
  alignas(inotify_event) char buffer[4096];  // room for at least one event with the longest name
  for (;;) {
    pollfd fds[2] = {{w->notify, POLLIN, 0}, {w->stopRead, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;  // nothing more can be watched
    }
    if (fds[1].revents != 0) return;
    if (fds[0].revents == 0) continue;
    for (ssize_t length; (length = read(w->notify, buffer, sizeof buffer)) > 0;) report(w, buffer, length);
  }
}

}  // namespace

std::vector<std::string> parseStorageCardList(const std::string& value) {
  std::vector<std::string> cards;
  size_t start = 0;
  while (start <= value.size()) {
    size_t end = value.find(';', start);
    if (end == std::string::npos) end = value.size();
    std::string name = value.substr(start, end - start);
    bool usable = !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
    if (usable && std::find(cards.begin(), cards.end(), name) == cards.end()) cards.push_back(name);
    start = end + 1;
  }
  return cards;
}

std::vector<std::string> configuredStorageCards() {
  RegistryFile registry(RegistryFile::defaultPath());
  if (registry.openKey(kStorageCardsKey, false) != RegistryFile::Open::kExisted) return {};
  const RegistryFile::Value* folders = registry.find("Folders");
  if (folders == nullptr || folders->binary) return {};
  return parseStorageCardList(folders->data);
}

std::vector<std::string> presentStorageCards() {
  std::string root = fileRootDirectory();
  std::vector<std::string> cards;
  if (root.empty()) return cards;
  for (const std::string& card : configuredStorageCards()) {
    if (present(root, card)) cards.push_back(card);
  }
  return cards;
}

bool StorageCardWatcher::start(DriveHandler handler) {
  std::lock_guard<std::mutex> guard(watchLock);
  if (watch != nullptr) return true;
  auto* w = new Watch;
  w->root = fileRootDirectory();
  w->cards = configuredStorageCards();
  w->handler = handler;
  int stopPipe[2] = {-1, -1};
  bool ready = handler != nullptr && !w->root.empty() && !w->cards.empty() && pipe2(stopPipe, O_CLOEXEC) == 0;
  w->stopRead = stopPipe[0];
  w->stopWrite = stopPipe[1];
  if (ready) w->notify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ready = ready && w->notify >= 0 &&
          inotify_add_watch(w->notify, w->root.c_str(),
                            IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF) >= 0;
  if (!ready) {
    closeAll(w);
    delete w;
    return false;
  }
  // The presence after the watch exists: a change from here on is queued.
  for (const std::string& card : w->cards) w->seen.push_back(present(w->root, card));
  w->thread = std::thread(run, w);
  watch = w;
  return true;
}

void StorageCardWatcher::stop() {
  std::lock_guard<std::mutex> guard(watchLock);
  if (watch == nullptr) return;
  char byte = 0;
  while (write(watch->stopWrite, &byte, 1) < 0 && errno == EINTR) {
  }
  watch->thread.join();
  closeAll(watch);
  delete watch;
  watch = nullptr;
}

bool StorageCardWatcher::running() {
  std::lock_guard<std::mutex> guard(watchLock);
  return watch != nullptr;
}

}  // namespace vylo::platform
