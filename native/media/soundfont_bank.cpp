#include "native/media/soundfont_bank.h"

#include <algorithm>
#include <cstring>

namespace vylo::media {
namespace {

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

struct Chunk {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  bool found = false;
};

std::string fourcc(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p), 4); }

std::string name20(const uint8_t* p) {
  size_t n = 0;
  while (n < 20 && p[n] != 0) n++;
  return std::string(reinterpret_cast<const char*>(p), n);
}

// The sub-chunks of a chunk's body; false when one runs past the body.
template <typename Visit>
bool eachChunk(const uint8_t* body, uint32_t size, Visit visit) {
  uint32_t at = 0;
  while (size - at >= 8) {
    uint32_t length = le32(body + at + 4);
    if (length > size - at - 8) return false;
    visit(fourcc(body + at), body + at + 8, length);
    at += 8 + length;
    if ((length & 1) != 0 && at < size) at++;
  }
  return true;
}

// The value an instrument zone takes when neither it nor its instrument's
// global zone sets the generator.
int32_t defaultAmount(int gen) {
  switch (gen) {
    case 8:
      return 13500;
    case 21: case 23: case 25: case 26: case 27: case 28: case 30:
    case sf2gen::kDelayVolEnv: case sf2gen::kAttackVolEnv: case sf2gen::kHoldVolEnv: case sf2gen::kDecayVolEnv:
    case sf2gen::kReleaseVolEnv:
      return -12000;
    case sf2gen::kKeynum: case sf2gen::kVelocity: case sf2gen::kRootKey:
      return -1;
    case sf2gen::kScaleTuning:
      return 100;
    default:
      return 0;
  }
}

// Generators a preset may not offset: sample addresses, modes and the
// ones that pick keys, velocities and roots.
bool presetMayOffset(int gen) {
  switch (gen) {
    case 0: case 1: case 2: case 3: case 4: case 12: case 45: case 50:
    case sf2gen::kInstrument: case sf2gen::kKeyRange: case sf2gen::kVelRange: case sf2gen::kKeynum:
    case sf2gen::kVelocity: case sf2gen::kSampleId: case sf2gen::kSampleModes: case sf2gen::kExclusiveClass:
    case sf2gen::kRootKey:
      return false;
    default:
      return true;
  }
}

}  // namespace

// The reading of one bank: the RIFF structure, then the nine tables of
// the preset data with every index checked against the table it names.
class SoundFontReader {
 public:
  SoundFontReader(const uint8_t* data, size_t length) : data_(data), length_(length) {}

  std::unique_ptr<SoundFontBank> read(std::string* error) {
    std::string why = structure();
    if (why.empty()) why = tables();
    if (!why.empty()) {
      *error = why;
      return nullptr;
    }
    return std::move(bank_);
  }

 private:
  std::string structure() {
    if (length_ < 12 || fourcc(data_) != "RIFF") return "not a RIFF file";
    if (fourcc(data_ + 8) != "sfbk") return "not a SoundFont 2 bank (the RIFF form is not sfbk)";
    uint32_t size = le32(data_ + 4);
    if (size < 4 || size > length_ - 8) return "the file is shorter than its RIFF chunk says";
    bool inside = eachChunk(data_ + 12, size - 4, [this](const std::string& id, const uint8_t* body, uint32_t n) {
      if (id != "LIST" || n < 4) return;
      std::string type = fourcc(body);
      if (type == "sdta" || type == "pdta") {
        bool ok = eachChunk(body + 4, n - 4, [this](const std::string& sub, const uint8_t* b, uint32_t m) {
          Chunk* c = slot(sub);
          if (c != nullptr && !c->found) *c = {b, m, true};
        });
        if (!ok) broken_ = type;
      }
    });
    if (!inside) return "a chunk runs past the end of the bank";
    if (!broken_.empty()) return "a chunk runs past the end of the " + broken_ + " list";
    if (!smpl_.found) return "no sample data (smpl chunk)";
    const char* names[] = {"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"};
    for (const char* n : names) {
      if (!slot(n)->found) return std::string("no ") + n + " chunk";
    }
    return "";
  }

  Chunk* slot(const std::string& id) {
    if (id == "smpl") return &smpl_;
    if (id == "phdr") return &phdr_;
    if (id == "pbag") return &pbag_;
    if (id == "pmod") return &pmod_;
    if (id == "pgen") return &pgen_;
    if (id == "inst") return &inst_;
    if (id == "ibag") return &ibag_;
    if (id == "imod") return &imod_;
    if (id == "igen") return &igen_;
    if (id == "shdr") return &shdr_;
    return nullptr;
  }

  static bool records(const Chunk& c, uint32_t size, uint32_t least, uint32_t* count) {
    if (c.size % size != 0 || c.size / size < least) return false;
    *count = c.size / size;
    return true;
  }

  std::string tables() {
    bank_ = std::make_unique<SoundFontBank>();
    uint32_t phdrs, pbags, pmods, pgens, insts, ibags, imods, igens, shdrs;
    if (!records(phdr_, 38, 2, &phdrs)) return "the preset headers (phdr) are damaged";
    if (!records(pbag_, 4, 1, &pbags)) return "the preset zones (pbag) are damaged";
    if (!records(pmod_, 10, 0, &pmods)) return "the preset modulators (pmod) are damaged";
    if (!records(pgen_, 4, 0, &pgens)) return "the preset generators (pgen) are damaged";
    if (!records(inst_, 22, 2, &insts)) return "the instruments (inst) are damaged";
    if (!records(ibag_, 4, 1, &ibags)) return "the instrument zones (ibag) are damaged";
    if (!records(imod_, 10, 0, &imods)) return "the instrument modulators (imod) are damaged";
    if (!records(igen_, 4, 0, &igens)) return "the instrument generators (igen) are damaged";
    if (!records(shdr_, 46, 1, &shdrs)) return "the sample headers (shdr) are damaged";
    (void)pmods;  // the modulators are checked for shape only: the synthesizer applies the standard ones
    (void)imods;

    // Samples: the 16-bit data, copied so that it is aligned.
    bank_->samples_.resize(smpl_.size / 2);
    std::memcpy(bank_->samples_.data(), smpl_.data, bank_->samples_.size() * 2);
    uint32_t count = static_cast<uint32_t>(bank_->samples_.size());
    for (uint32_t i = 0; i + 1 < shdrs; i++) {
      const uint8_t* r = shdr_.data + i * 46;
      SoundFontSample s;
      s.name = name20(r);
      s.start = le32(r + 20);
      s.end = le32(r + 24);
      s.loopStart = le32(r + 28);
      s.loopEnd = le32(r + 32);
      s.rate = le32(r + 36);
      s.key = r[40] <= 127 ? r[40] : 60;
      s.correction = static_cast<int8_t>(r[41]);
      uint16_t type = le16(r + 44);
      s.usable = (type & 0x8000) == 0 && s.start < s.end && s.end <= count && s.rate >= 400 && s.rate <= 192000;
      bank_->sampleHeaders_.push_back(s);
    }

    // Instruments, then presets: each names a run of zones, each zone a run of generators.
    for (uint32_t i = 0; i + 1 < insts; i++) {
      SoundFontInstrument instrument;
      instrument.name = name20(inst_.data + i * 22);
      uint32_t first = le16(inst_.data + i * 22 + 20), last = le16(inst_.data + (i + 1) * 22 + 20);
      std::string why = zones(first, last, ibag_, ibags, igen_, igens, sf2gen::kSampleId, shdrs - 1, &instrument.global,
                              &instrument.zones);
      if (!why.empty()) return "instrument " + std::to_string(i) + ": " + why;
      bank_->instruments_.push_back(std::move(instrument));
    }
    for (uint32_t i = 0; i + 1 < phdrs; i++) {
      const uint8_t* r = phdr_.data + i * 38;
      SoundFontPreset preset;
      preset.name = name20(r);
      preset.program = le16(r + 20);
      preset.bank = le16(r + 22);
      uint32_t first = le16(r + 24), last = le16(r + 38 + 24);
      std::string why = zones(first, last, pbag_, pbags, pgen_, pgens, sf2gen::kInstrument, insts - 1, &preset.global,
                              &preset.zones);
      if (!why.empty()) return "preset " + std::to_string(i) + ": " + why;
      if (preset.program <= 127) bank_->presets_.push_back(std::move(preset));
    }
    if (bank_->presets_.empty()) return "no presets";
    const auto& headers = bank_->sampleHeaders_;
    if (std::none_of(headers.begin(), headers.end(), [](const SoundFontSample& s) { return s.usable; }))
      return "no playable sample: each sample header has impossible bounds or rate, or names ROM data";
    if (!bank_->anyZoneSounds()) return "no preset leads to a playable sample";
    std::stable_sort(bank_->presets_.begin(), bank_->presets_.end(), [](const auto& a, const auto& b) {
      return a.bank != b.bank ? a.bank < b.bank : a.program < b.program;
    });
    return "";
  }

  // Zones [first, last) of the bag table; a first zone that links nothing is the global one.
  static std::string zones(uint32_t first, uint32_t last, const Chunk& bags, uint32_t bagCount, const Chunk& gens,
                           uint32_t genCount, int linkGen, uint32_t linkCount, SoundFontZone* global,
                           std::vector<SoundFontZone>* out) {
    if (first > last || last >= bagCount) return "its zones are out of range";
    for (uint32_t b = first; b < last; b++) {
      uint32_t from = le16(bags.data + b * 4), to = le16(bags.data + (b + 1) * 4);
      if (from > to || to > genCount) return "the generators of a zone are out of range";
      SoundFontZone zone;
      for (uint32_t g = from; g < to; g++) {
        const uint8_t* r = gens.data + g * 4;
        uint16_t oper = le16(r);
        if (oper >= sf2gen::kCount) continue;
        if (oper == sf2gen::kKeyRange || oper == sf2gen::kVelRange) {
          uint8_t low = std::min<uint8_t>(r[2], 127), high = std::min<uint8_t>(r[3], 127);
          (oper == sf2gen::kKeyRange ? zone.keyLow : zone.velLow) = low;
          (oper == sf2gen::kKeyRange ? zone.keyHigh : zone.velHigh) = high;
        } else if (oper == linkGen) {
          uint16_t link = le16(r + 2);
          if (link >= linkCount) return "a zone names a missing " + std::string(linkGen == sf2gen::kSampleId ? "sample" : "instrument");
          zone.link = link;
        }
        zone.amount[oper] = static_cast<int16_t>(le16(r + 2));
        zone.given |= uint64_t{1} << oper;
      }
      if (zone.link >= 0) {
        out->push_back(zone);
      } else if (b == first) {
        *global = zone;
      }
    }
    return "";
  }

  const uint8_t* data_;
  size_t length_;
  std::string broken_;
  Chunk smpl_, phdr_, pbag_, pmod_, pgen_, inst_, ibag_, imod_, igen_, shdr_;
  std::unique_ptr<SoundFontBank> bank_;
};

std::unique_ptr<SoundFontBank> SoundFontBank::read(const uint8_t* data, size_t length, std::string* error) {
  if (data == nullptr) length = 0;
  return SoundFontReader(data, length).read(error);
}

const SoundFontPreset* SoundFontBank::preset(int32_t bank, int32_t program) const {
  auto at = std::lower_bound(presets_.begin(), presets_.end(), std::make_pair(bank, program),
                             [](const SoundFontPreset& p, const std::pair<int32_t, int32_t>& k) {
                               return p.bank != k.first ? p.bank < k.first : p.program < k.second;
                             });
  return at != presets_.end() && at->bank == bank && at->program == program ? &*at : nullptr;
}

const SoundFontPreset& SoundFontBank::choose(int32_t bank, int32_t program) const {
  const SoundFontPreset* p = preset(bank, program);
  if (p == nullptr && bank == 128) p = preset(128, 0);
  if (p == nullptr) p = preset(0, program);
  return p != nullptr ? *p : presets_.front();
}

int32_t SoundFontBank::regions(const SoundFontPreset& preset, int32_t key, int32_t velocity, SoundFontRegion* out,
                               int32_t max) const {
  int32_t n = 0;
  for (const SoundFontZone& pz : preset.zones) {
    if (!pz.covers(key, velocity) || pz.link < 0 || pz.link >= static_cast<int32_t>(instruments_.size())) continue;
    const SoundFontInstrument& instrument = instruments_[pz.link];
    for (const SoundFontZone& iz : instrument.zones) {
      if (n >= max) return n;
      if (iz.covers(key, velocity) && region(preset.global, pz, instrument, iz, &out[n])) n++;
    }
  }
  return n;
}

bool SoundFontBank::anyZoneSounds() const {
  auto meet = [](const SoundFontZone& a, const SoundFontZone& b) {
    return std::max(a.keyLow, b.keyLow) <= std::min(a.keyHigh, b.keyHigh) &&
           std::max(a.velLow, b.velLow) <= std::min(a.velHigh, b.velHigh);
  };
  SoundFontRegion unused;
  for (const SoundFontPreset& preset : presets_) {
    for (const SoundFontZone& pz : preset.zones) {
      if (pz.link < 0 || pz.link >= static_cast<int32_t>(instruments_.size())) continue;
      const SoundFontInstrument& instrument = instruments_[pz.link];
      for (const SoundFontZone& iz : instrument.zones) {
        if (meet(pz, iz) && region(preset.global, pz, instrument, iz, &unused)) return true;
      }
    }
  }
  return false;
}

bool SoundFontBank::region(const SoundFontZone& presetGlobal, const SoundFontZone& presetZone,
                           const SoundFontInstrument& instrument, const SoundFontZone& zone,
                           SoundFontRegion* out) const {
  if (zone.link < 0 || zone.link >= static_cast<int32_t>(sampleHeaders_.size())) return false;
  const SoundFontSample& s = sampleHeaders_[zone.link];
  if (!s.usable) return false;
  SoundFontRegion r;
  for (int g = 0; g < sf2gen::kCount; g++) {
    int32_t value = zone.has(g) ? zone.amount[g] : instrument.global.has(g) ? instrument.global.amount[g] : defaultAmount(g);
    if (presetMayOffset(g)) {
      value += presetZone.has(g) ? presetZone.amount[g] : presetGlobal.has(g) ? presetGlobal.amount[g] : 0;
    }
    r.gen[g] = value;
  }
  auto offset = [&](uint32_t base, int fine, int coarse) {
    return static_cast<int64_t>(base) + r.gen[fine] + 32768LL * r.gen[coarse];
  };
  int64_t start = std::max<int64_t>(offset(s.start, sf2gen::kStartOffset, sf2gen::kStartCoarse), 0);
  int64_t end = std::min<int64_t>(offset(s.end, sf2gen::kEndOffset, sf2gen::kEndCoarse), samples_.size());
  if (start >= end) return false;
  int64_t loopStart = offset(s.loopStart, sf2gen::kLoopStartOffset, sf2gen::kLoopStartCoarse);
  int64_t loopEnd = offset(s.loopEnd, sf2gen::kLoopEndOffset, sf2gen::kLoopEndCoarse);
  r.mode = r.gen[sf2gen::kSampleModes] & 3;
  if (r.mode == 2) r.mode = 0;
  if (r.mode != 0 && !(start <= loopStart && loopStart < loopEnd && loopEnd <= end)) r.mode = 0;
  r.start = static_cast<uint32_t>(start);
  r.end = static_cast<uint32_t>(end);
  r.loopStart = r.mode != 0 ? static_cast<uint32_t>(loopStart) : r.start;
  r.loopEnd = r.mode != 0 ? static_cast<uint32_t>(loopEnd) : r.end;
  r.rate = s.rate;
  int32_t root = r.gen[sf2gen::kRootKey];
  r.rootKey = root >= 0 && root <= 127 ? root : s.key;
  r.correction = s.correction;
  *out = r;
  return true;
}

}  // namespace vylo::media
