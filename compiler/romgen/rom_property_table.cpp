/*
 * Turns a fixed list of property keys and values into String arrays hashed by key, with a table
 * array that points to them. internStrings and write walk the same list: the first interns each
 * text early, and the second interns it again to get the String to refer to.
 */
#include "compiler/romgen/rom_property_table.h"

#include "compiler/romgen/rom_string_table.h"

namespace vylo {
namespace RomPropertyTable {

// Built on the first call and kept, so the reference stays valid. Properties that share a bucket
// keep this order.
const std::vector<std::pair<std::string_view, std::string_view>>& entries() {
  static const std::vector<std::pair<std::string_view, std::string_view>> table = {
      {"microedition.configuration", "CLDC-1.1"},
      {"microedition.profiles", "MIDP-2.0"},
      {"microedition.platform", "Vylo-Kelvane"},
      {"microedition.encoding", "ISO-8859-1"},
      {"microedition.locale", "en-GB"},
      {"microedition.smartcardslots", "0C"},
      {"microedition.io.file.FileConnection.version", "1.0"},
      {"microedition.jtwi.version", "1.0"},
      {"microedition.media.version", "1.1"},
      {"microedition.pim.version", "1.0"},
      {"wireless.messaging.version", "1.1"},
      {"supports.mixing", "true"},
      {"supports.audio.capture", "false"},
      {"supports.video.capture", "false"},
      {"supports.recording", "false"},
      {"file.separator", "/"},
      {"File.basedir", "/Installed/"},
      {"Ams.local-install-dir", "/LocalInstall/"},
      {"Ams.pending-install-dir", "/PendingInstall/"},
      {"com.vylo.midp.MIDPToolkit", "com.vylo.midp.DevSimMidpToolkit"},
  };
  return table;
}

void internStrings(ClassMemory& memory) {
  for (const auto& [key, value] : entries()) {
    memory.internString(key);
    memory.internString(value);
  }
}

uint32_t write(RomObjectWriter& writer, RomImage& image, ClassMemory& memory, const VTable* objectArrayVTable,
               const VTable* stringArrayVTable) {
  std::vector<std::vector<const void*>> buckets(rom::kPropertyBuckets);
  for (const auto& [key, value] : entries()) {
    auto* k = reinterpret_cast<const StringObject*>(memory.internString(key));
    auto* v = reinterpret_cast<const StringObject*>(memory.internString(value));
    // The mask picks a bucket correctly only while the bucket count is a power of two: with 16
    // buckets, hash 0x35 goes to bucket 5.
    auto& bucket = buckets[RomStringTable::hashOf(k) & (rom::kPropertyBuckets - 1)];
    // Key and value go in as a pair, so keys sit at even indices and two properties in one bucket
    // make an array of length 4.
    bucket.push_back(k);
    bucket.push_back(v);
  }
  std::vector<uint32_t> table;
  for (const auto& bucket : buckets) {
    // The bucket arrays must be written before the table, which holds their addresses. An empty
    // bucket is null and takes no array.
    table.push_back(bucket.empty() ? 0 : writer.writeArray(nullptr, stringArrayVTable, bucket));
  }
  uint32_t at = writer.writeArray(objectArrayVTable, table);
  image.exportLabel(at, kLabel);
  return at;
}

}  // namespace RomPropertyTable
}  // namespace vylo
