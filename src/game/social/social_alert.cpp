/*
 * Shows a localized one-button dialog and runs `onClose` whatever the dialog's two flags say; an
 * empty callback is skipped.
 */
#include "game/social/social_alert.h"

#include "game/ui/dialog_box.h"
#include "game/ui/localization.h"

namespace bluff {

void ShowSocialAlert(LKeys body, std::function<void()> onClose) {
  DialogBox::Show(GetLocTxt(LKeys::ALERT), GetLocTxt(body), GetLocTxt(LKeys::OK),
                  [onClose = std::move(onClose)](bool, bool) {
                    if (onClose) onClose();
                  });
}

}  // namespace bluff
