// Texts of the language module the form window shows, by resource number,
// with the English text when the module has none.
#pragma once

#include <cstdint>
#include <string>

namespace vylo::form {

constexpr int32_t kMenuKeyText = 4000;
constexpr int32_t kSubmenuAText = 4633;
constexpr int32_t kSubmenuBText = 4235;
constexpr int32_t kToggleText = 46666;

std::u16string moduleText(int32_t number, const char* english);
// The four texts above with their English defaults.
std::u16string softkeyText(int32_t number);

}  // namespace vylo::form
