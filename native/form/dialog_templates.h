// The form window's dialog templates, registered with the window system when
// the form window is made.
#pragma once

#include <cstdint>

namespace vylo::form {

// The popup of a POPUP choice group: a full-screen dialog with no controls
// (its list is made on WM_INITDIALOG), captioned "Popup Choicegroup".
constexpr int32_t kPopupChoiceGroupDialog = 107;

// Registers every template above; later calls do nothing new.
void registerFormDialogTemplates();

}  // namespace vylo::form
