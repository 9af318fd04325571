/*
 * Finds a text by number in the language module and falls back to the caller's English when there
 * is no module, no entry, or an entry that does not convert from UTF-8.
 */
#include "native/form/module_text.h"

#include "host/host_locale.h"
#include "platform/file_paths.h"

namespace vylo::form {

std::u16string moduleText(int32_t number, const char* english) {
  const platform::StringTableFile* module = OPL_res_languageModule();
  const std::string* text = module != nullptr ? module->find(number) : nullptr;
  if (text != nullptr) {
    if (std::optional<std::u16string> wide = platform::utf16FromUtf8(*text)) return *wide;
  }
  std::u16string out;
  // Each byte becomes one UTF-16 unit, so the English text must be plain ASCII or Latin-1.
  for (const char* c = english; *c != 0; c++) out.push_back(static_cast<unsigned char>(*c));
  return out;
}

std::u16string softkeyText(int32_t number) {
  switch (number) {
    case kMenuKeyText: return moduleText(number, "Menu");
    case kSubmenuAText: return moduleText(number, "Applications");
    case kSubmenuBText: return moduleText(number, "Settings");
    case kToggleText: return moduleText(number, "Run in background");
    default: return moduleText(number, "");
  }
}

}  // namespace vylo::form
