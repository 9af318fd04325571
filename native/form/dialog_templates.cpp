// Our own template table: the dialogs are sized by SHInitDialog, so the
// templates only give the style and the caption.
#include "native/form/dialog_templates.h"

#include "platform/wsys/dialog.h"

namespace vylo::form {

using namespace vylo::wsys;

void registerFormDialogTemplates() {
  DialogTemplate popup;
  popup.style = WS_POPUP | WS_VISIBLE;
  popup.caption = u"Popup Choicegroup";
  RegisterDialogTemplate(kPopupChoiceGroupDialog, popup);
}

}  // namespace vylo::form
