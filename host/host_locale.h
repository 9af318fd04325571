// The host's locale table, language module and language strings.
// The locale table maps a language identifier to locale and encoding; the
// language module is the string table file "vylo.exe.<id>.mui" in the home
// directory, its strings keyed by group * 1000 + id.
//
// Encodings without a converter in the class library (GB2312, BIG5, CP949,
// CP932) would make every default conversion fail: for them
// "microedition.encoding" is "ISO8859-1", and a note says so on stderr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/string_table_file.h"
#include "layout/object_layout.h"

extern "C" {
const vylo::platform::StringTableFile* OPL_res_loadLanguageModule();
const vylo::platform::StringTableFile* OPL_res_languageModule();
int32_t OPL_res_localeIndex(int32_t languageId);
void OPL_res_setLocaleProperties(int32_t ignored, int32_t index);
vylo::StringObject* OPL_res_loadString(int32_t ignored, int32_t group, int32_t id);
}

namespace vylo::host {

struct LocaleEntry {
  int32_t id;
  const char* locale;
  const char* encoding;
};
constexpr int32_t kLocaleCount = 23;
const LocaleEntry& localeEntry(int32_t index);
// False for the encodings the class library has no converter for.
bool hasConverter(const char* encoding);
constexpr const char* kFallbackEncoding = "ISO8859-1";
constexpr int kMaxStringChars = 511;  // 512 with the counted terminator

// The text of group and id, at most 511 characters (UTF-8); false for an
// invalid group or a missing string.
bool languageString(const platform::StringTableFile& table, int32_t group, int32_t id, std::string& text);

// The program's own English texts (host/english_texts.txt, compiled in): the
// language module when the home directory holds none.
extern const unsigned char kEnglishTexts[];
extern const size_t kEnglishTextsSize;
std::string englishTexts();
// Forgets the loaded language module, so the next use loads it again.
void forgetLanguageModuleForTests();

}  // namespace vylo::host
