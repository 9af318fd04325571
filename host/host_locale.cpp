/*
 * Picks locale and encoding from the device's language identifier, loads the matching string table
 * once and serves strings from it. OPL_res_loadLanguageModule drives this: it finds the table row,
 * sets the two properties, then tries the module files and falls back to the built-in English
 * texts. Later calls share the table it keeps.
 */
#include "host/host_locale.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "classes/utf8.h"
#include "host/host_properties.h"
#include "platform/home_dir.h"
#include "platform/language_id.h"
#include "vm/upcalls.h"

namespace vylo::host {

namespace {
// index, identifier, locale, encoding
#define VYLO_LOCALES(X)              \
  X(0, 0x409, "en-US", "ISO8859-1")  \
  X(1, 0x40c, "fr-FR", "ISO8859-1")  \
  X(2, 0x407, "de-DE", "ISO8859-1")  \
  X(3, 0x410, "it-IT", "ISO8859-1")  \
  X(4, 0x814, "nn-NO", "ISO8859-1")  \
  X(5, 0x413, "nl-NL", "ISO8859-1")  \
  X(6, 0x41d, "sv-SE", "ISO8859-1")  \
  X(7, 0x406, "da-DK", "ISO8859-1")  \
  X(8, 0xc0a, "es-ES", "ISO8859-1")  \
  X(9, 0x419, "ru-RU", "ISO8859-1")  \
  X(10, 0x804, "zh-CN", "GB2312")    \
  X(11, 0x404, "zh-TW", "BIG5")      \
  X(12, 0x816, "pt-PT", "ISO8859-1") \
  X(13, 0x412, "ko-KR", "CP949")     \
  X(14, 0x411, "ja-JP", "CP932")     \
  X(15, 0x405, "cs-CZ", "ISO8859-1") \
  X(16, 0x408, "el-GR", "ISO8859-1") \
  X(17, 0x415, "pl-PL", "ISO8859-1") \
  X(18, 0x40b, "fi_FI", "ISO8859-1") \
  X(19, 0x40e, "hu_HU", "ISO8859-1") \
  X(20, 0x418, "ro-RO", "ISO8859-1") \
  X(21, 0x41b, "sk_SK", "ISO8859-1") \
  X(22, 0x41f, "tr-TR", "ISO8859-1")
#define VYLO_LOCALE_ROW(index, id, locale, encoding) {id, locale, encoding},
// The index column is dropped here, so a row's position is its index. Rows must stay in order,
// because kAliases and kSpanishIndex refer to them by number.
constexpr LocaleEntry kLocales[kLocaleCount] = {VYLO_LOCALES(VYLO_LOCALE_ROW)};
#undef VYLO_LOCALE_ROW

struct Alias {
  int32_t id;
  int32_t index;
};
// Further identifiers of languages in the table: 0x80c shares its low byte with 0x40c and so takes
// row 1, fr-FR.
constexpr Alias kAliases[] = {
    {0x80c, 1}, {0xc0c, 1}, {0x100c, 1}, {0x140c, 1}, {0x180c, 1}, {0x807, 2}, {0xc07, 2},
    {0x1007, 2}, {0x1407, 2}, {0x810, 3}, {0x414, 4}, {0x813, 5}, {0x81d, 6}, {0xc04, 10},
    {0x1004, 10}, {0x1404, 10}, {0x416, 12},
};
constexpr int32_t kSpanishIndex = 8;

int32_t chosenIndex = -1;
// Owned here and null until the first load; callers get the bare pointer and must not delete it.
platform::StringTableFile* module = nullptr;
}  // namespace

// The index is not checked: it must lie from 0 to kLocaleCount - 1.
const LocaleEntry& localeEntry(int32_t index) { return kLocales[index]; }

// Compares without case, '-' and '_', so "ISO8859-1" and "iso_8859-1" both become ISO88591.
bool hasConverter(const char* encoding) {
  std::string name;
  for (const char* p = encoding; *p != '\0'; p++) {
    if (*p != '-' && *p != '_') name += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  }
  return name == "ISO88591" || name == "USASCII" || name == "UTF8";
}

// Group 2 with id 15 looks up key 2015; an id must stay below 1000 to remain in its group. On
// false, text is left as it was.
bool languageString(const platform::StringTableFile& table, int32_t group, int32_t id, std::string& text) {
  if (group != 2 && group != 3 && group != 4 && group != 6 && group != 7) return false;
  const std::string* found = table.find(group * 1000 + id);
  if (found == nullptr) return false;
  // Cut after 511 characters, never inside a UTF-8 sequence.
  size_t end = 0;
  // Counts characters, not bytes: 511 two-byte characters keep 1022 bytes.
  for (int chars = 0; end < found->size() && chars < kMaxStringChars; chars++) {
    end = Utf8::nextChar(found->c_str() + end) - found->c_str();
  }
  text = found->substr(0, end);
  return true;
}

std::string englishTexts() { return std::string(reinterpret_cast<const char*>(kEnglishTexts), kEnglishTextsSize); }

// Pointers handed out earlier dangle after this. The next load also sets the locale properties
// again.
void forgetLanguageModuleForTests() {
  delete module;
  module = nullptr;
}

}  // namespace vylo::host

int32_t OPL_res_localeIndex(int32_t languageId) {
  using namespace vylo::host;
  for (int32_t i = 0; i < kLocaleCount; i++) {
    if (kLocales[i].id == languageId) return i;
  }
  for (const Alias& alias : kAliases) {
    if (alias.id == languageId) return alias.index;
  }
  // Spanish variants go by their low byte: 0x80a has no row or alias and gets row 8, while 0x540a
  // is above the limit and gets row 0, en-US.
  if ((languageId & 0xff) == 0x0a && languageId <= 0x500a) return kSpanishIndex;
  return 0;
}

void OPL_res_setLocaleProperties(int32_t, int32_t index) {
  using namespace vylo::host;
  if (index < 0 || index >= kLocaleCount) return;
  chosenIndex = index;
  const LocaleEntry& entry = kLocales[index];
  OPL_os_setProperty("microedition.locale", entry.locale);
  const char* encoding = entry.encoding;
  // The locale stays as chosen and just the encoding is replaced: ja-JP keeps its name but runs
  // with ISO8859-1.
  if (!hasConverter(encoding)) {
    std::fprintf(stderr, "vylo: no converter for %s (locale %s); the default encoding is %s\n", encoding,
                 entry.locale, kFallbackEncoding);
    encoding = kFallbackEncoding;
  }
  OPL_os_setProperty("microedition.encoding", encoding);
}

const vylo::platform::StringTableFile* OPL_res_loadLanguageModule() {
  using namespace vylo::host;
  // Returning early also keeps the properties from being set again, which would overwrite a value
  // given on the command line after the first load.
  if (module != nullptr) return module;
  int32_t index = OPL_res_localeIndex(vylo::platform::defaultLanguageId());
  OPL_res_setLocaleProperties(0, index);
  module = new vylo::platform::StringTableFile();
  char name[32];
  // The file name uses the row's identifier, not the device's: 0x80c leads to row 1 and
  // "vylo.exe.040c.mui", then to the 0409 file.
  for (int32_t id : {kLocales[index].id, 0x409}) {
    std::snprintf(name, sizeof name, "vylo.exe.%04x.mui", id);
    // The module sits beside the runtime's private files, not in the device's file system.
    if (module->load(vylo::platform::homeDirectory() + "/" + name)) return module;
  }
  module->parse(englishTexts());  // no module file: the program's own texts
  return module;
}

const vylo::platform::StringTableFile* OPL_res_languageModule() { return OPL_res_loadLanguageModule(); }

vylo::StringObject* OPL_res_loadString(int32_t, int32_t group, int32_t id) {
  std::string text;
  // An invalid group or a missing string yields this visible placeholder instead of an error.
  if (!vylo::host::languageString(*OPL_res_loadLanguageModule(), group, id, text)) text = "<unknown>";
  return Vylo_NewStringUTF(text.c_str());
}
