// Small SoundFont 2 banks written by the tests: presets and instruments of
// zones (generator lists, a link last) over 16-bit samples, laid out as the
// format has them, terminal records included.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vylo::testing {

// Turns plain descriptions of presets, instruments and samples into the bytes of a SoundFont 2
// bank. soundFontBank is the entry point: it lays the samples end to end, has zoneTables flatten
// the presets and the instruments into index-linked tables, and wraps the result in RIFF chunks
// and lists. Nothing is validated, so links, loop points and chunk names must already make sense.
// Zones refer to instruments and samples by their position in the vectors passed in, so reordering
// those vectors changes what a zone plays.
struct BankZone {
  std::vector<std::pair<uint16_t, int16_t>> gens;  // generator, amount
  int link = -1;                                   // instrument or sample; -1: a global zone
};

struct BankItem {
  std::string name;
  int bank = 0, program = 0;  // presets only
  std::vector<BankZone> zones;
};

// One mono sample; soundFontBank turns the relative loop points into positions within the shared
// sample data.
struct BankSample {
  std::vector<int16_t> data;
  uint32_t loopStart = 0, loopEnd = 0;  // relative to the sample's start
  uint32_t rate = 22050;
  uint8_t key = 60;
};

// Little-endian; bytes past the fourth are zeros.
inline void putLe(std::vector<uint8_t>* out, uint32_t value, int bytes) {
  // The test on i keeps the shift below 32 bits, where it would be undefined, and lets callers use
  // a large count to write a run of zeros.
  for (int i = 0; i < bytes; i++) out->push_back(i < 4 ? static_cast<uint8_t>(value >> (8 * i)) : 0);
}

inline void putName(std::vector<uint8_t>* out, const std::string& name) {
  // Record names fill exactly 20 bytes: shorter ones are padded with zeros, longer ones cut, and a
  // name of 20 characters or more ends without a zero.
  for (size_t i = 0; i < 20; i++) out->push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
}

// The id must have four characters, since it is copied as it stands.
inline std::vector<uint8_t> riffChunk(const std::string& id, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out(id.begin(), id.end());
  putLe(&out, static_cast<uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  // RIFF chunks start at even offsets. The pad byte is not counted in the size: a 5-byte body
  // gives size 5 but 14 bytes in all.
  if (body.size() % 2 != 0) out.push_back(0);
  return out;
}

inline std::vector<uint8_t> riffList(const std::string& type, const std::vector<std::vector<uint8_t>>& chunks) {
  std::vector<uint8_t> body(type.begin(), type.end());
  // The chunks come from riffChunk already padded, so they can be joined directly; the list's size
  // covers the type as well.
  for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
  return riffChunk("LIST", body);
}

// The header, bag, modulator and generator tables of presets or instruments.
struct ZoneTables {
  std::vector<uint8_t> headers, bags, mods, gens;
};

// Flattens items into tables that refer to each other by index. A record stores just the start of
// its range, and the next record's start ends it, which is why a terminal record must close each
// table. For one preset with two zones, the first holding one generator and a link, the second a
// link alone, the bags start at generators 0 and 2, the terminal bag says 3 and the terminal
// header says 2.
inline ZoneTables zoneTables(const std::vector<BankItem>& items, bool presets) {
  ZoneTables t;
  uint32_t bag = 0, gen = 0;
  auto header = [&](const std::string& name, int program, int bank) {
    putName(&t.headers, name);
    if (presets) {
      putLe(&t.headers, static_cast<uint32_t>(program), 2);
      putLe(&t.headers, static_cast<uint32_t>(bank), 2);
    }
    // The index of the item's first bag, so the header must be written before its zones advance
    // the counter.
    putLe(&t.headers, bag, 2);
    if (presets) putLe(&t.headers, 0, 12);
  };
  for (const BankItem& item : items) {
    header(item.name, item.program, item.bank);
    for (const BankZone& zone : item.zones) {
      putLe(&t.bags, gen, 2);
      putLe(&t.bags, 0, 2);
      bag++;
      for (const auto& g : zone.gens) {
        putLe(&t.gens, g.first, 2);
        // Negative amounts go out as two's complement: -1 becomes FF FF.
        putLe(&t.gens, static_cast<uint16_t>(g.second), 2);
        gen++;
      }
      if (zone.link >= 0) {
        // Generator 41 names a preset zone's instrument, 53 an instrument zone's sample. The
        // format wants it last in the zone, hence after the others.
        putLe(&t.gens, presets ? 41 : 53, 2);
        putLe(&t.gens, static_cast<uint32_t>(zone.link), 2);
        gen++;
      }
    }
  }
  header(presets ? "EOP" : "EOI", 0, 0);
  putLe(&t.bags, gen, 2);
  putLe(&t.bags, 0, 2);
  // One all-zero modulator record, the terminal one; the bags all give modulator index 0, so no
  // zone has modulators.
  t.mods.assign(10, 0);
  putLe(&t.gens, 0, 4);
  return t;
}

inline std::vector<uint8_t> soundFontBank(const std::vector<BankItem>& presets, const std::vector<BankItem>& instruments,
                                          const std::vector<BankSample>& samples) {
  std::vector<uint8_t> smpl, shdr;
  for (size_t i = 0; i < samples.size(); i++) {
    const BankSample& s = samples[i];
    // Positions count 16-bit points, not bytes. After a first sample of 100 points and its 46
    // zeros, the second starts at 146.
    auto start = static_cast<uint32_t>(smpl.size() / 2);
    for (int16_t v : s.data) putLe(&smpl, static_cast<uint16_t>(v), 2);
    putLe(&smpl, 0, 2 * 46);  // the zeros after every sample
    putName(&shdr, "sample" + std::to_string(i));
    putLe(&shdr, start, 4);
    // The end is one past the last point and leaves out the zeros that follow.
    putLe(&shdr, start + static_cast<uint32_t>(s.data.size()), 4);
    putLe(&shdr, start + s.loopStart, 4);
    putLe(&shdr, start + s.loopEnd, 4);
    putLe(&shdr, s.rate, 4);
    shdr.push_back(s.key);
    shdr.push_back(0);
    putLe(&shdr, 0, 2);
    putLe(&shdr, 1, 2);  // mono
  }
  putName(&shdr, "EOS");
  // With the 20-byte name this makes 46 bytes, the size of the other sample headers.
  putLe(&shdr, 0, 26);
  ZoneTables p = zoneTables(presets, true), n = zoneTables(instruments, false);
  std::vector<uint8_t> version;
  putLe(&version, 2, 2);
  putLe(&version, 1, 2);
  std::vector<uint8_t> body = {'s', 'f', 'b', 'k'};
  for (const auto& list : {riffList("INFO", {riffChunk("ifil", version), riffChunk("INAM", {'t', 'e', 's', 't', 0, 0})}),
                           riffList("sdta", {riffChunk("smpl", smpl)}),
                           riffList("pdta", {riffChunk("phdr", p.headers), riffChunk("pbag", p.bags),
                                             riffChunk("pmod", p.mods), riffChunk("pgen", p.gens),
                                             riffChunk("inst", n.headers), riffChunk("ibag", n.bags),
                                             riffChunk("imod", n.mods), riffChunk("igen", n.gens),
                                             riffChunk("shdr", shdr)})}) {
    body.insert(body.end(), list.begin(), list.end());
  }
  return riffChunk("RIFF", body);
}

}  // namespace vylo::testing
