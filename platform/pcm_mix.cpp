#include "platform/pcm_mix.h"

#include <algorithm>
#include <mutex>

namespace vylo::platform {
namespace {

constexpr uint64_t kOne = uint64_t{1} << 32;
constexpr int64_t kNanos = 1000000000;

}  // namespace

void PcmMix::setOutput(const std::string& key, Opener open, bool live) {
  if (sink_ != nullptr && key == key_) return;
  closeOutput();
  key_ = key;
  open_ = std::move(open);
  live_ = live;
  sink_ = open_ ? open_() : nullptr;
  restart_ = true;
}

void PcmMix::closeOutput() {
  int64_t until = written_;
  for (const Lane& lane : lanes_) {
    if (lane.placed) until = std::max(until, lane.next + lane.queued());
  }
  mixUntil(until);
  sink_.reset();
  key_.clear();
  restart_ = true;
}

PcmMix::Lane* PcmMix::find(int32_t id) {
  for (Lane& lane : lanes_) {
    if (lane.id == id) return &lane;
  }
  return nullptr;
}

int32_t PcmMix::addLane(const PcmFormat& format) {
  Lane lane;
  lane.id = ++lastId_;
  lane.format = format;
  lane.step = static_cast<uint64_t>(format.rate) * kOne / kRate;
  lanes_.push_back(std::move(lane));
  return lastId_;
}

// Every mix frame whose time in the source has come: between the previous
// source frame and this one, at this one's time included.
void PcmMix::push(Lane& lane, int32_t l, int32_t r) {
  if (!lane.primed) {
    lane.frames.push_back(static_cast<int16_t>(l));
    lane.frames.push_back(static_cast<int16_t>(r));
    lane.previous[0] = l;
    lane.previous[1] = r;
    lane.primed = true;
    lane.phase = lane.step;
    return;
  }
  while (lane.phase <= kOne) {
    auto fraction = static_cast<int32_t>(lane.phase >> 17);  // 0..32768
    lane.frames.push_back(static_cast<int16_t>(lane.previous[0] + ((l - lane.previous[0]) * fraction >> 15)));
    lane.frames.push_back(static_cast<int16_t>(lane.previous[1] + ((r - lane.previous[1]) * fraction >> 15)));
    lane.phase += lane.step;
  }
  lane.phase -= kOne;
  lane.previous[0] = l;
  lane.previous[1] = r;
}

bool PcmMix::anyPlaced() const {
  return std::any_of(lanes_.begin(), lanes_.end(), [](const Lane& l) { return l.placed; });
}

void PcmMix::write(int32_t id, const uint8_t* data, size_t length) {
  Lane* lane = find(id);
  if (lane == nullptr || lane->closed) return;
  const PcmFormat& f = lane->format;
  size_t frameBytes = static_cast<size_t>(f.frameBytes());
  int64_t before = lane->queued();
  for (size_t at = 0; at + frameBytes <= length; at += frameBytes) {
    int32_t values[2];
    for (int32_t c = 0; c < f.channels; c++) {
      const uint8_t* p = data + at + static_cast<size_t>(c * f.bits / 8);
      values[c] = f.bits == 8 ? (p[0] - 128) * 256 : static_cast<int16_t>(p[0] | p[1] << 8);
    }
    push(*lane, values[0], values[f.channels - 1]);
  }
  int64_t added = lane->queued() - before;
  if (added <= 0 || lane->placed) return;
  if (!live_ && !anyPlaced()) {
    // A file gets no stretch in which nothing played: the clock starts here,
    // with the frames the lane brought already due, so that the lane is ahead
    // of it by the lag only, however late they came, and a lane placed by the
    // clock later neither overlaps it nor leaves a gap.
    clockFrames_ = target_ = written_ + added;
    clockNanos_ = nowNanos_;
  }
  lane->placed = true;
  lane->next = std::max(written_, target_ - added) + kLagFrames;
}

void PcmMix::setHolding(int32_t id, bool holding) {
  if (Lane* lane = find(id)) lane->holding = holding && !lane->closed;
}

void PcmMix::closeLane(int32_t id) {
  Lane* lane = find(id);
  if (lane == nullptr) return;
  lane->closed = true;
  lane->holding = false;
  if (lane->queued() == 0) lanes_.erase(lanes_.begin() + (lane - lanes_.data()));
}

bool PcmMix::busy() const {
  if (sink_ != nullptr && live_) return true;
  return std::any_of(lanes_.begin(), lanes_.end(), [](const Lane& l) { return l.queued() > 0 || l.holding; });
}

bool PcmMix::pending() const {
  return std::any_of(lanes_.begin(), lanes_.end(), [](const Lane& l) { return l.queued() > 0; });
}

void PcmMix::begin(int64_t nowNanos) {
  nowNanos_ = nowNanos;
  if (restart_ || !busy() || nowNanos < clockNanos_) {
    restart_ = false;
    clockFrames_ = written_;
    clockNanos_ = nowNanos;
  }
  target_ = clockFrames_ + (nowNanos - clockNanos_) * kRate / kNanos;
}

void PcmMix::end() {
  int64_t until = target_;
  for (const Lane& lane : lanes_) {
    if (lane.holding && lane.placed) until = std::min(until, lane.next + lane.queued());
  }
  if (until < target_) {
    // A pulling lane is behind: the clock waits for it.
    clockFrames_ = std::max(until, written_);
    clockNanos_ = nowNanos_;
  }
  if (!live_) {
    int64_t dataEnd = written_;
    for (const Lane& lane : lanes_) {
      if (lane.placed) dataEnd = std::max(dataEnd, lane.next + lane.queued());
    }
    until = std::min(until, dataEnd);
  }
  mixUntil(until);
}

void PcmMix::mixUntil(int64_t until) {
  if (until > written_) {
    auto frames = static_cast<size_t>(until - written_);
    sum_.assign(frames * 2, 0);
    for (Lane& lane : lanes_) {
      if (!lane.placed) continue;
      if (lane.next < written_) {  // never placed in the past; dropped if it were
        int64_t late = std::min(written_ - lane.next, lane.queued());
        lane.head += static_cast<size_t>(late) * 2;
        lane.next += late;
      }
      int64_t from = std::max(written_, lane.next), to = std::min(until, lane.next + lane.queued());
      for (int64_t f = from; f < to; f++) {
        size_t out = static_cast<size_t>(f - written_) * 2;
        sum_[out] += lane.frames[lane.head];
        sum_[out + 1] += lane.frames[lane.head + 1];
        lane.head += 2;
      }
      if (to > from) lane.next = to;
    }
    bytes_.resize(frames * 4);
    for (size_t i = 0; i < frames * 2; i++) {
      int32_t v = std::clamp(sum_[i], -32768, 32767);
      bytes_[2 * i] = static_cast<uint8_t>(v);
      bytes_[2 * i + 1] = static_cast<uint8_t>(v >> 8);
    }
    if (sink_ == nullptr && open_) sink_ = open_();
    if (sink_ != nullptr) sink_->write(bytes_.data(), bytes_.size());
    written_ = until;
  }
  for (auto it = lanes_.begin(); it != lanes_.end();) {
    if (it->head > 0 && (it->head * 2 > it->frames.size() || it->queued() == 0)) {
      it->frames.erase(it->frames.begin(), it->frames.begin() + static_cast<std::ptrdiff_t>(it->head));
      it->head = 0;
    }
    if (it->queued() == 0 && !it->holding) it->placed = false;
    if (it->queued() == 0 && it->closed) {
      it = lanes_.erase(it);
    } else {
      ++it;
    }
  }
}

namespace {

std::mutex mixLock;
PcmMix& theMix() {
  static auto* mix = new PcmMix();  // lives as long as the process
  return *mix;
}

class LaneSink : public PcmSink {
 public:
  explicit LaneSink(int32_t id) : id_(id) {}
  ~LaneSink() override {
    std::lock_guard<std::mutex> held(mixLock);
    theMix().closeLane(id_);
  }
  void write(const uint8_t* data, size_t length) override {
    std::lock_guard<std::mutex> held(mixLock);
    theMix().write(id_, data, length);
  }
  void setHolding(bool holding) override {
    std::lock_guard<std::mutex> held(mixLock);
    theMix().setHolding(id_, holding);
  }

 private:
  int32_t id_;
};

}  // namespace

std::unique_ptr<PcmSink> openMixLane(const std::string& key, PcmMix::Opener open, bool live, const PcmFormat& format) {
  std::lock_guard<std::mutex> held(mixLock);
  theMix().setOutput(key, std::move(open), live);
  return std::make_unique<LaneSink>(theMix().addLane(format));
}

void mixBegin(int64_t nowNanos) {
  std::lock_guard<std::mutex> held(mixLock);
  theMix().begin(nowNanos);
}

void mixEnd() {
  std::lock_guard<std::mutex> held(mixLock);
  theMix().end();
}

bool mixBusy() {
  std::lock_guard<std::mutex> held(mixLock);
  return theMix().busy();
}

bool mixPending() {
  std::lock_guard<std::mutex> held(mixLock);
  return theMix().pending();
}

void closeMixedOutput() {
  std::lock_guard<std::mutex> held(mixLock);
  theMix().closeOutput();
}

}  // namespace vylo::platform
