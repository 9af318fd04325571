// The user's default language as a language identifier (0x409 en-US,
// 0xc04 zh-HK...). $VYLO_LANGID (hexadecimal) overrides; otherwise the
// locale environment (LC_ALL, LC_MESSAGES, LANG: "fr_FR.UTF-8") is mapped;
// anything unknown is 0x409.
#pragma once

#include <cstdint>

namespace vylo::platform {

int32_t defaultLanguageId();
// "ll_CC" or "ll" (an encoding or modifier after it is ignored); 0 when unknown.
int32_t languageIdOfLocaleName(const char* name);

}  // namespace vylo::platform
