#include "native/media/media_player_table.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "native/media/media_natives.h"

namespace vylo::media {
namespace {

struct Entry {
  NativePlayer* player;
  int32_t id;
  int32_t calls;
  bool listed;
};

std::mutex tableLock;
std::vector<Entry> entries;  // listed players and unlisted ones still in use
int32_t lastId = 0;
bool poisoning = false;
std::vector<NativePlayer*> quarantine;
std::atomic<int32_t> touchCount{0};

constexpr uint32_t kPoison = 0xa5a5a5a5u;

Entry* find(NativePlayer* player) {
  for (Entry& e : entries) {
    if (e.player == player) return &e;
  }
  return nullptr;
}

// Under the table lock; the player's own locks are free (no call runs on it).
void destroy(NativePlayer* player) {
  if (!poisoning) {
    delete player;
    return;
  }
  player->~NativePlayer();
  // A later virtual call through the poisoned table faults; a field read
  // finds the magic gone.
  player->magic = kPoison;
  *reinterpret_cast<uint32_t*>(player) = kPoison;
  quarantine.push_back(player);
}

}  // namespace

int32_t PlayerTable::add(NativePlayer* player) {
  std::lock_guard<std::mutex> held(tableLock);
  if (std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.listed; }) >= kMaxPlayers) return 0;
  if (++lastId <= 0) lastId = 1;
  player->id = lastId;
  entries.push_back({player, lastId, 0, true});
  return lastId;
}

NativePlayer* PlayerTable::acquire(int32_t id) {
  if (id <= 0) return nullptr;
  std::lock_guard<std::mutex> held(tableLock);
  for (Entry& e : entries) {
    if (e.listed && e.id == id) {
      if (e.player->magic != NativePlayer::kAlive) touched();
      e.calls++;
      return e.player;
    }
  }
  return nullptr;
}

void PlayerTable::release(NativePlayer* player) {
  NativePlayer* gone = nullptr;
  {
    std::lock_guard<std::mutex> held(tableLock);
    Entry* e = find(player);
    if (e == nullptr) return;
    if (--e->calls == 0 && !e->listed) {
      gone = e->player;
      entries.erase(entries.begin() + (e - entries.data()));
    }
    // Deleted outside the list's lock: a destructor may wait for the audio thread.
    if (gone != nullptr && poisoning) {
      destroy(gone);
      return;
    }
  }
  if (gone != nullptr) delete gone;
}

NativePlayer* PlayerTable::remove(int32_t id) {
  if (id <= 0) return nullptr;
  std::lock_guard<std::mutex> held(tableLock);
  for (Entry& e : entries) {
    if (e.listed && e.id == id) {
      e.listed = false;
      e.calls++;
      return e.player;
    }
  }
  return nullptr;
}

std::vector<NativePlayer*> PlayerTable::removeAll() {
  std::lock_guard<std::mutex> held(tableLock);
  std::vector<NativePlayer*> all;
  for (Entry& e : entries) {
    if (!e.listed) continue;
    e.listed = false;
    e.calls++;
    all.push_back(e.player);
  }
  return all;
}

int32_t PlayerTable::listed() {
  std::lock_guard<std::mutex> held(tableLock);
  return static_cast<int32_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.listed; }));
}

void PlayerTable::setPoisoning(bool on) {
  std::lock_guard<std::mutex> held(tableLock);
  poisoning = on;
  touchCount = 0;
}

int32_t PlayerTable::touches() { return touchCount.load(); }
void PlayerTable::touched() { touchCount++; }

void reportFreedPlayerTouched() { PlayerTable::touched(); }
void poisonFreedPlayers(bool on) { PlayerTable::setPoisoning(on); }
int32_t freedPlayerTouches() { return PlayerTable::touches(); }
int32_t livePlayers() { return PlayerTable::listed(); }

}  // namespace vylo::media
