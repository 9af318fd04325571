/*
 * Plays sample streams against a clock from one detached thread, which leaves once no output is
 * open and the mix is idle. Each pass of serve() fixes one instant, lets advance() send the frames
 * due by then to the sinks, and then runs the owners' callbacks with the lock released. Bytes come
 * in through queue() or, for a pulling output, through fill() and takeFill(). One lock guards the
 * output list, the driven time and the playing state.
 */
#include "platform/pcm_output.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/pcm_mix.h"

namespace vylo::platform {
namespace {

constexpr int64_t kNanos = 1000000000;
constexpr auto kTick = std::chrono::milliseconds(5);
constexpr int64_t kTickNanos = 5000000;

std::atomic<bool> driven{false};
int64_t drivenNanos = 0;  // under the outputs' lock

int64_t monotonicNanos() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * kNanos + t.tv_nsec;
}

// Under the outputs' lock.
int64_t nowNanos() { return driven.load(std::memory_order_acquire) ? drivenNanos : monotonicNanos(); }

// The audio thread runs while some output is open or the mix has work.
std::mutex lock;
std::condition_variable changed;
std::vector<PcmOutput*> outputs;
bool running = false;

struct Work {
  PcmOutput* output;
  PcmOutput::Due due;
  uint32_t generation;  // the fill's, which the owner may replace
  uint32_t endedGeneration;
  int32_t fillBytes;
};

// The driven clock's next step: as far as every playing output has frames
// for, at most a tick; 0 while one of them waits for bytes. With nothing
// playing it moves only to play out what the mix still holds.
int64_t drivenStep() {
  // With one output ready for 3 ms and another for 8 ms the step is 3 ms; one that reports 0 stops
  // the clock until its bytes come.
  int64_t step = kTickNanos;
  bool anyPlaying = false;
  for (PcmOutput* output : outputs) {
    int64_t ready = output->readyNanos();
    if (ready < 0) continue;
    anyPlaying = true;
    step = std::min(step, ready);
  }
  if (!anyPlaying) return mixPending() ? kTickNanos : 0;
  return step;
}

void serve() {
  std::unique_lock<std::mutex> held(lock);
  std::vector<Work> work;
  std::vector<uint8_t> buffer;
  while (!outputs.empty() || mixBusy()) {
    int64_t now = nowNanos();
    work.clear();
    // emit() writes to the sinks inside advance(), so the mix step must begin before the first
    // output advances and end after the last.
    mixBegin(now);
    for (PcmOutput* output : outputs) {
      PcmOutput::Due due = output->advance(now);
      if (due.chunksDone == 0 && !due.wantsFill && !due.ended) continue;
      // Set before the lock is released: close() waits on this flag, which keeps the output alive
      // through the unlocked callbacks below.
      output->inCallback = true;
      work.push_back({output, due, output->generationLocked(), output->generationLocked(), output->fillWanted()});
    }
    mixEnd();
    if (!work.empty()) {
      held.unlock();
      for (Work& w : work) {
        PcmOutput::Owner* owner = w.output->owner();
        for (int32_t i = 0; i < w.due.chunksDone; i++) owner->chunkDone();
        if (w.due.wantsFill && w.fillBytes > 0) {
          buffer.resize(static_cast<size_t>(w.fillBytes));
          // Runs unlocked, so a reset may come meanwhile; takeFill() compares the generation under
          // the lock again and drops samples made before it.
          int32_t got = owner->fill(buffer.data(), w.fillBytes, &w.generation);
          std::lock_guard<std::mutex> again(lock);
          w.output->takeFill(buffer.data(), std::min(got, w.fillBytes), w.generation);
        }
        if (w.due.ended) owner->ended(w.endedGeneration);
      }
      held.lock();
      for (Work& w : work) w.output->inCallback = false;
      changed.notify_all();
      // A fill may have new samples due at once; an end may follow a last fill.
      continue;
    }
    if (driven.load(std::memory_order_acquire)) {
      int64_t step = drivenStep();
      if (step > 0) {
        drivenNanos += step;
        continue;
      }
    }
    changed.wait_for(held, kTick);
  }
  // Cleared under the same lock that saw the list empty, so an open() that follows starts a new
  // thread rather than relying on this one.
  running = false;
}

}  // namespace

PcmOutput::PcmOutput(const PcmFormat& format, std::unique_ptr<PcmSink> sink, Owner* owner, bool pulls)
    : format_(format), sink_(std::move(sink)), owner_(owner), pulls_(pulls) {}

PcmOutput* PcmOutput::open(const PcmFormat& format, std::unique_ptr<PcmSink> sink, Owner* owner, bool pulls) {
  if (!format.valid() || owner == nullptr) return nullptr;
  auto* output = new PcmOutput(format, std::move(sink), owner, pulls);
  std::lock_guard<std::mutex> held(lock);
  output->lastNanos_ = nowNanos();
  outputs.push_back(output);
  if (!running) {
    // A thread that saw the list empty has left serve() holding nothing.
    running = true;
    std::thread(serve).detach();
  }
  changed.notify_all();
  return output;
}

// Must not be called from this output's own callbacks: inCallback is cleared only after they
// return, so the wait would never end. Leaving the list first keeps a new pass from picking the
// output up, and the sink's destructor runs outside the lock.
void PcmOutput::close() {
  {
    std::unique_lock<std::mutex> held(lock);
    outputs.erase(std::remove(outputs.begin(), outputs.end(), this), outputs.end());
    changed.wait(held, [this] { return !inCallback; });
    changed.notify_all();
  }
  delete this;
}

void setDrivenAudioClock(bool on) {
  std::lock_guard<std::mutex> held(lock);
  if (on == driven.load()) return;
  // Both clocks go on from the same instant, so outputs playing across the
  // switch neither jump nor go back.
  drivenNanos = monotonicNanos();
  driven.store(on, std::memory_order_release);
  changed.notify_all();
}

bool drivenAudioClock() { return driven.load(std::memory_order_acquire); }

int32_t livePcmOutputs() {
  std::lock_guard<std::mutex> held(lock);
  return static_cast<int32_t>(outputs.size());
}

// chunkEnds_ holds offsets in the stream since the last reset, not lengths: chunks of 3 and 5
// bytes give the ends 3 and 8.
void PcmOutput::queue(const uint8_t* data, int32_t length) {
  if (length <= 0) return;
  std::lock_guard<std::mutex> held(lock);
  bytes_.insert(bytes_.end(), data, data + length);
  bytesIn_ += length;
  chunkEnds_.push_back(bytesIn_);
  finished_ = false;
  changed.notify_all();
}

void PcmOutput::finish() {
  std::lock_guard<std::mutex> held(lock);
  finished_ = true;
  changed.notify_all();
}

void PcmOutput::play() {
  std::lock_guard<std::mutex> held(lock);
  if (!playing_) lastNanos_ = nowNanos();
  playing_ = true;
  hold();
  changed.notify_all();
}

void PcmOutput::hold() {
  if (sink_ != nullptr) sink_->setHolding(pulls_ && playing_ && !sourceDone_);
}

void PcmOutput::pause() {
  std::lock_guard<std::mutex> held(lock);
  // Frames due since the last pass go out before the stop. Chunks they complete are reported by
  // the next advance(), which checks chunk ends in a paused output too.
  if (playing_) {
    account(nowNanos());
    int64_t target = playedNanos_ * format_.rate / kNanos;
    int64_t ready = (bytesIn_ - bytesPlayed_) / format_.frameBytes();
    emit(static_cast<int32_t>(std::min(target - frames_, ready)) * format_.frameBytes());
  }
  playing_ = false;
  hold();
}

bool PcmOutput::playing() {
  std::lock_guard<std::mutex> held(lock);
  return playing_;
}

void PcmOutput::reset(int64_t frames) {
  std::lock_guard<std::mutex> held(lock);
  bytes_.clear();
  head_ = 0;
  bytesIn_ = bytesPlayed_ = 0;
  chunkEnds_.clear();
  generation_++;
  sourceDone_ = endedSent_ = finished_ = false;
  baseFrames_ = frames;
  frames_ = 0;
  playedNanos_ = 0;
  lastNanos_ = nowNanos();
  hold();
  changed.notify_all();
}

uint32_t PcmOutput::generation() {
  std::lock_guard<std::mutex> held(lock);
  return generation_;
}

int64_t PcmOutput::positionFrames() {
  std::lock_guard<std::mutex> held(lock);
  return baseFrames_ + frames_;
}

int32_t PcmOutput::positionMillis() { return static_cast<int32_t>(positionFrames() * 1000 / format_.rate); }

void PcmOutput::setVolume(int32_t volume) {
  std::lock_guard<std::mutex> held(lock);
  volume_ = std::clamp(volume, 0, 100);
}

int32_t PcmOutput::queuedBytes() {
  std::lock_guard<std::mutex> held(lock);
  return static_cast<int32_t>(bytesIn_ - bytesPlayed_);
}

void PcmOutput::account(int64_t now) {
  if (playing_ && now > lastNanos_) playedNanos_ += now - lastNanos_;
  lastNanos_ = now;
}

// Plays bytes (whole frames) from the front of the stream.
void PcmOutput::emit(int32_t bytes) {
  if (bytes <= 0) return;
  const uint8_t* from = bytes_.data() + head_;
  if (volume_ == 100) {
    sink_->write(from, static_cast<size_t>(bytes));
  } else {
    scaled_.assign(from, from + bytes);
    if (format_.bits == 8) {
      // Unsigned samples rest at 128, so scaling works on the distance from it: at volume 50 a 200
      // becomes 72 * 50 / 100 + 128 = 164.
      for (uint8_t& b : scaled_) b = static_cast<uint8_t>((b - 128) * volume_ / 100 + 128);
    } else {
      for (int32_t i = 0; i + 1 < bytes; i += 2) {
        auto s = static_cast<int16_t>(scaled_[i] | scaled_[i + 1] << 8);
        int32_t v = s * volume_ / 100;
        scaled_[i] = static_cast<uint8_t>(v);
        scaled_[i + 1] = static_cast<uint8_t>(v >> 8);
      }
    }
    sink_->write(scaled_.data(), scaled_.size());
  }
  head_ += static_cast<size_t>(bytes);
  bytesPlayed_ += bytes;
  frames_ += bytes / format_.frameBytes();
  if (head_ > 65536 && head_ * 2 > bytes_.size()) {
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
}

PcmOutput::Due PcmOutput::advance(int64_t now) {
  Due due;
  int32_t frameBytes = format_.frameBytes();
  if (playing_) {
    account(now);
    // Counted from the total playing time, so rounding does not add up: at 11025 Hz, 5 ms gives 55
    // frames, 10 ms 110 and 40 ms exactly 441.
    int64_t target = playedNanos_ * format_.rate / kNanos;
    int64_t ready = (bytesIn_ - bytesPlayed_) / frameBytes;
    int64_t n = std::min(target - frames_, ready);
    // The count can be -1 after a dry run, because the time set back below rounds down: 50 frames
    // at 11025 Hz become 4535147 ns, which give 49 frames. emit() ignores it.
    emit(static_cast<int32_t>(n) * frameBytes);
    // Ran dry: the clock waits for the next bytes.
    if (target > frames_) playedNanos_ = frames_ * kNanos / format_.rate;
  }
  // Ends are rounded down to whole frames: with 4-byte frames a chunk ending at byte 6 is done at
  // byte 4, and the 2 left over play with the next chunk.
  while (!chunkEnds_.empty() && chunkEnds_.front() / frameBytes * frameBytes <= bytesPlayed_) {
    chunkEnds_.pop_front();
    due.chunksDone++;
  }
  due.wantsFill = fillWanted() > 0;
  if (pulls_ && playing_ && sourceDone_ && !endedSent_ && (bytesIn_ - bytesPlayed_) < frameBytes) {
    endedSent_ = true;
    due.ended = true;
  }
  return due;
}

int64_t PcmOutput::readyNanos() const {
  if (!playing_) return -1;
  int64_t ready = (bytesIn_ - bytesPlayed_) / format_.frameBytes();
  if (ready == 0) return finished_ || (pulls_ && sourceDone_) ? -1 : 0;
  // The longest step whose target frame count (rounded down) stays within
  // the queued frames, so the output never runs dry on a step.
  int64_t limit = (frames_ + ready + 1) * kNanos - 1;
  // At 1000 Hz with 5 frames queued and none played the result is 5999999 ns, which still rounds
  // down to 5 frames.
  return std::max<int64_t>(0, limit / format_.rate - playedNanos_);
}

// Tops the queue up to the lead, paused or not, in whole frames: 16-bit mono at 11025 Hz has a
// lead of 2205 bytes, so with 1000 queued it asks for 1204.
int32_t PcmOutput::fillWanted() const {
  if (!pulls_ || sourceDone_) return 0;
  int64_t lead = static_cast<int64_t>(format_.byteRate()) * kLeadMs / 1000;
  int64_t wanted = lead - (bytesIn_ - bytesPlayed_);
  if (wanted <= 0) return 0;
  return static_cast<int32_t>(wanted / format_.frameBytes() * format_.frameBytes());
}

// Called with the lock held. An empty fill marks the source done until a reset, and filled bytes
// get no chunk end of their own, so they are not reported through chunkDone().
void PcmOutput::takeFill(const uint8_t* data, int32_t length, uint32_t generation) {
  if (generation != generation_) return;  // a reset came between
  if (length <= 0) {
    sourceDone_ = true;
    hold();
    return;
  }
  bytes_.insert(bytes_.end(), data, data + length);
  bytesIn_ += length;
}

}  // namespace vylo::platform
