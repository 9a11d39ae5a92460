/*
 * Wraps sound, advert and dialog calls for the title scene; sound and advert calls do nothing
 * without a manager instance, and alert texts are looked up when shown.
 */
#include "game/scenes/title_feedback.h"

#include "game/economy/ads_manager.h"
#include "game/ui/dialog_box.h"
#include "game/ui/localization.h"
#include "game/ui/sound_manager.h"

namespace bluff {

void PlayTapSound() {
  if (SoundManager* sound = SoundManager::instance())
    sound->PlayOneShot(AudioClips::ButtonTap, 1.f);
}

void HideBannerAd() {
  if (AdsManager* ads = AdsManager::instance()) ads->HideBanner();
}

void ShowAlert(LKeys body) {
  DialogBox::Show(GetLocTxt(LKeys::ALERT), GetLocTxt(body), GetLocTxt(LKeys::OK));
}

}  // namespace bluff
