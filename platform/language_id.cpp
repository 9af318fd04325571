#include "platform/language_id.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace vylo::platform {

namespace {
struct LocaleName {
  const char* name;
  int32_t id;
};
// Full names first; a bare language falls back to its first row.
constexpr LocaleName kLocaleNames[] = {
    {"en_US", 0x409}, {"en_GB", 0x809}, {"fr_FR", 0x40c}, {"fr_BE", 0x80c}, {"fr_CA", 0xc0c},
    {"fr_CH", 0x100c}, {"de_DE", 0x407}, {"de_CH", 0x807}, {"de_AT", 0xc07}, {"it_IT", 0x410},
    {"it_CH", 0x810}, {"nn_NO", 0x814}, {"nb_NO", 0x414}, {"nl_NL", 0x413}, {"nl_BE", 0x813},
    {"sv_SE", 0x41d}, {"sv_FI", 0x81d}, {"da_DK", 0x406}, {"es_ES", 0xc0a}, {"es_MX", 0x80a},
    {"ru_RU", 0x419}, {"zh_CN", 0x804}, {"zh_HK", 0xc04}, {"zh_SG", 0x1004}, {"zh_MO", 0x1404},
    {"zh_TW", 0x404}, {"pt_PT", 0x816}, {"pt_BR", 0x416}, {"ko_KR", 0x412}, {"ja_JP", 0x411},
    {"cs_CZ", 0x405}, {"el_GR", 0x408}, {"pl_PL", 0x415}, {"fi_FI", 0x40b}, {"hu_HU", 0x40e},
    {"ro_RO", 0x418}, {"sk_SK", 0x41b}, {"tr_TR", 0x41f},
};
}  // namespace

int32_t languageIdOfLocaleName(const char* name) {
  std::string locale(name, std::strcspn(name, ".@"));
  for (const LocaleName& entry : kLocaleNames) {
    if (locale == entry.name) return entry.id;
  }
  for (const LocaleName& entry : kLocaleNames) {
    if (locale.size() >= 2 && std::strncmp(entry.name, locale.c_str(), 2) == 0 &&
        (locale.size() == 2 || locale[2] == '_')) {
      return entry.id;
    }
  }
  return 0;
}

int32_t defaultLanguageId() {
  if (const char* forced = std::getenv("VYLO_LANGID"); forced != nullptr && *forced != '\0') {
    long id = std::strtol(forced, nullptr, 16);
    if (id > 0 && id <= 0xffff) return static_cast<int32_t>(id);
  }
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    int32_t id = languageIdOfLocaleName(value);
    return id != 0 ? id : 0x409;
  }
  return 0x409;
}

}  // namespace vylo::platform
