// The live native players by id. Each entry counts the calls running on its
// player; a player taken off the list is deleted when that count falls to 0.
#pragma once

#include <cstdint>
#include <vector>

#include "native/media/native_player.h"

namespace vylo::media {

class PlayerTable {
 public:
  // Lists the player under a new id; 0 when kMaxPlayers are listed.
  static int32_t add(NativePlayer* player);
  // The listed player with one more running call, or null.
  static NativePlayer* acquire(int32_t id);
  // One call less; deletes the player when it is off the list and unused.
  static void release(NativePlayer* player);
  // Takes the player off the list; it comes back held (release it), or null.
  static NativePlayer* remove(int32_t id);
  // Takes every player off the list, each held.
  static std::vector<NativePlayer*> removeAll();
  static int32_t listed();

  static void setPoisoning(bool on);
  static int32_t touches();
  static void touched();
};

// Holds a player for the length of one entry.
class HeldPlayer {
 public:
  explicit HeldPlayer(int32_t id) : player_(PlayerTable::acquire(id)) {}
  explicit HeldPlayer(NativePlayer* alreadyHeld) : player_(alreadyHeld) {}
  ~HeldPlayer() {
    if (player_ != nullptr) PlayerTable::release(player_);
  }
  HeldPlayer(const HeldPlayer&) = delete;
  HeldPlayer& operator=(const HeldPlayer&) = delete;
  NativePlayer* operator->() const { return player_; }
  NativePlayer* get() const { return player_; }
  explicit operator bool() const { return player_ != nullptr; }

 private:
  NativePlayer* player_;
};

}  // namespace vylo::media
