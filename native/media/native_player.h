// The native player behind a Java media engine: one object per player, made
// by format code, driven by the numbered commands of the media natives.
// Operations answer -1 for a failure; calls that may wait take the calling
// thread's asynchronous call record.
#pragma once

#include <cstdint>
#include <string>

#include "vm/async_call.h"

namespace vylo::media {

class NativePlayer {
 public:
  static constexpr uint32_t kAlive = 0x504c4159;  // checked by the entries; poisoned players fail it
  virtual ~NativePlayer() = default;

  virtual int32_t play() = 0;
  virtual int32_t pause() = 0;
  virtual int32_t stop() = 0;
  virtual int32_t rewind() = 0;
  virtual void shutdown() = 0;
  virtual int32_t realize() = 0;  // 0 success
  // After a failed realize: why, in words for the application's exception.
  virtual std::string refusal() const { return "cannot open the media"; }
  virtual int32_t close() = 0;
  virtual int32_t getMediaTime() = 0;
  virtual int32_t setMediaTime(int32_t ms) = 0;
  virtual int32_t getVolume() = 0;
  virtual int32_t setVolume(int32_t volume) = 0;
  virtual int32_t getDuration() = 0;
  virtual int32_t streamWrite(const void* data, int32_t length, int32_t endFlag, AsyncCallRecord* caller) = 0;
  virtual int32_t setData(const void* data, int32_t length) = 0;
  virtual int32_t waitDrained(AsyncCallRecord* caller) = 0;

  uint32_t magic = kAlive;
  int32_t id = 0;  // the handle Java holds; 0 until listed
};

}  // namespace vylo::media
