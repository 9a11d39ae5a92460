/*
 * Drives the message panel, the loading overlay and the toast, each as a canvas-group fade with
 * its own tween, so that one can be stopped without the others. Button presses arrive through
 * subscriptions held while the component is enabled, and lead to a fade followed by the stored
 * callback. The showing flags, not the objects' visibility, tell callers what is up, and
 * ForceHideDialog is the common reset for the message and the overlay. A layer without a canvas
 * group skips the fade and changes at once.
 */
#include "game/ui/dialog.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/input.h"
#include "game/ui/localization.h"
#include "game/ui/ui_advert_hooks.h"
#include "game/ui/ui_page_tween.h"

namespace bluff {
namespace {

// Names of the delayed calls. Invoke and CancelInvoke must use the same one for a pending call to
// be found.
constexpr const char* kCancelledInvoke = "LoadingCancelled";
constexpr const char* kHideToastInvoke = "HideToast";

// These helpers accept null, so a scene can leave out parts of the dialog.
void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
void SetActive(MarloUiFramework::UIButton* button, bool active) {
  if (button) button->gameObject()->SetActive(active);
}
void SetText(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

// Works on UTF-8 bytes: é is C3 A9, and A9 - 20 = 89 in hex gives C3 89, É. Each replacement has
// the length of the original, so the reserved size is exact. A lead byte at the very end of the
// text has no partner and is copied as it is.
std::string ToUpperText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < text.size()) {
      // U+00E0..U+00FE are the small letters of U+00C0..U+00DE, except U+00F7 (division sign).
      auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7)
        next = static_cast<unsigned char>(next - 0x20);
      out += static_cast<char>(c);
      out += static_cast<char>(next);
      ++i;
    } else if (c == 0xC5 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) == 0x93) {
      out += "\xC5\x92";  // œ -> Œ
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void Dialog::Awake() {
  if (!dialogPanelAnimatorRect && dialogPanel) dialogPanelAnimatorRect = &dialogPanel->transform();
}

// Buttons that are null at this moment get no handler, so the fields must be set before the
// component is enabled.
void Dialog::OnEnable() {
  auto listen = [this](MarloUiFramework::UIButton* button, std::function<void()> handler) {
    if (button) listening_.push_back(button->onButtonPressAction.Subscribe(std::move(handler)));
  };
  listen(okButton, [this] { OnYes(); });
  listen(yesButton, [this] { OnYes(); });
  listen(noButton, [this] { OnNo(); });
  listen(cancelLoadingButton, [this] { CancelLoading(); });
  if (cancelButton)
    listen(cancelButton->GetComponent<MarloUiFramework::UIButton>(),
           [this] { CloseDialogWithCancelCallback(false); });
  // A toast speaks the language it was shown in: a language change puts it away at once.
  listening_.push_back(LocalizationService().OnLanguageChanged([this](const std::string&) {
    toast_fade_.Kill();
    CancelInvoke(kHideToastInvoke);
    SetActive(toastScreen, false);
  }));
}

void Dialog::OnDisable() {
  // Emptied here so that the next OnEnable does not add a second set of handlers to the first.
  listening_.clear();
}

void Dialog::Update() {
  if (engine::Input::GetKeyUp(engine::Key::Escape) && showingLoading_ && canCancelLoadingScreen_)
    CancelLoading();
}

// --- message -------------------------------------------------------------------------------------

void Dialog::Show(const std::string& titleText, const std::string& bodyText,
                  const std::string& okText, bool autoClose, bool keepDialog) {
  _keepDialog = keepDialog;
  // Must come before the flags below, since it clears showingDialog_ and autoClose_. It also hides
  // the yes and no buttons left from an earlier dialog.
  ForceHideDialog();
  showingDialog_ = true;
  autoClose_ = autoClose;
  skipCallbackDelay_ = false;
  SetText(title, ToUpperText(titleText));
  SetText(body, bodyText);
  SetText(okButtonText, okText);
  // ForceHideDialog leaves the close mark alone, so both Show overloads set it themselves.
  SetActive(cancelButton, false);
  SetActive(okButton, !autoClose);
  ShowPanel();
}

void Dialog::Show(const std::string& titleText, const std::string& bodyText,
                  const std::string& yesText, const std::string& noText, bool showCancelButton,
                  bool skipCallbackDelay, bool keepDialog) {
  _keepDialog = keepDialog;
  ForceHideDialog();
  showingDialog_ = true;
  autoClose_ = false;
  skipCallbackDelay_ = skipCallbackDelay;
  SetText(title, ToUpperText(titleText));
  SetText(body, bodyText);
  SetText(yesButtonText, yesText);
  SetText(noButtonText, noText);
  SetActive(yesButton, true);
  SetActive(noButton, true);
  SetActive(cancelButton, showCancelButton);
  ShowPanel();
}

// Without a canvas group the panel appears at once and only slides. With one, the box is put at
// its starting height before the panel becomes active, so it is not seen at its resting place
// first.
void Dialog::ShowPanel() {
  if (!dialogScreenCanvasGroup) {
    SetActive(dialogPanel, true);
    PlayPanelState(kPanelEntryState);
    return;
  }
  panel_fade_ = TweenAlpha(dialogScreenCanvasGroup, 0, 1, TWEENSPEED, engine::Ease::OutCirc, this)
                    .OnStart([this] {
                      if (dialogPanelAnimatorRect)
                        dialogPanelAnimatorRect->SetAnchoredPosition({0, kPanelEntryY});
                      SetActive(dialogPanel, true);
                      PlayPanelState(kPanelEntryState);
                    });
}

// The entry moves the box from y = 1000 to 0 and the exit from 0 to -1000, so it leaves on the
// side opposite to the one it came from. The state name is recorded even when there is no
// rectangle to move.
void Dialog::PlayPanelState(const char* state) {
  panel_state_ = state;
  engine::RectTransform* rect = dialogPanelAnimatorRect;
  if (!rect) return;
  panel_move_.Kill();
  const bool entry = panel_state_ == kPanelEntryState;
  const engine::Vec2 from = entry ? engine::Vec2{0, kPanelEntryY} : engine::Vec2{0, 0};
  const engine::Vec2 to = entry ? engine::Vec2{0, 0} : engine::Vec2{0, -kPanelEntryY};
  panel_move_ = TweenAnchoredPosition(rect, from, to, TWEENSPEED,
                                      entry ? engine::Ease::OutBack : engine::Ease::InBack, this);
}

// Runs `done` after the fade, or immediately when there is no canvas group. The showing flag is
// left to `done`, so the dialog counts as showing until then.
void Dialog::FadeOutPanel(std::function<void()> done) {
  PlayPanelState(kPanelExitState);
  if (!dialogScreenCanvasGroup) {
    if (done) done();
    return;
  }
  panel_fade_.Kill();
  panel_fade_ = TweenAlpha(dialogScreenCanvasGroup, 1, 0, TWEENSPEED, engine::Ease::InCirc, this)
                    .OnComplete(std::move(done));
}

// A kept dialog reports without a sound or a fade and stays up. Otherwise the answer goes out
// either at once or when the fade ends, as skipCallbackDelay_ says.
void Dialog::OnYes() {
  if (_keepDialog) {
    ButtonCallback(true);
    return;
  }
  PlayPageSound();
  if (skipCallbackDelay_) {
    // Reported before the fade: the report hides the panel at once, and the answer may already
    // have shown the next dialog, which must not be faded out.
    ButtonCallback(true);
    return;
  }
  FadeOutPanel([this] { ButtonCallback(true); });
}

// skipCallbackDelay_ is not consulted here: it speeds up only the yes answer.
void Dialog::OnNo() {
  if (_keepDialog) {
    ButtonCallback(false);
    return;
  }
  PlayPageSound();
  FadeOutPanel([this] { ButtonCallback(false); });
}

void Dialog::ButtonCallback(bool response) {
  // Hidden before the report, so that a dialog opened by the callback is neither dropped by
  // DialogBox as a second one nor hidden afterwards. A kept dialog still counts as showing, and
  // each further press reports again.
  if (!_keepDialog) ForceHideDialog();
  // A copy: the answer may show the next dialog, which sets a new callback.
  if (Callback report = callback) report(response, false);
}

// Takes down the message and the overlay without a fade and without any callback. The stored
// callbacks, the toast and a pending cancel report are left as they are.
void Dialog::ForceHideDialog() {
  showingDialog_ = false;
  showingLoading_ = false;
  autoClose_ = false;
  panel_fade_.Kill();
  panel_move_.Kill();
  loading_fade_.Kill();
  wheel_spin_.Kill();
  SetActive(dialogPanel, false);
  SetActive(okButton, false);
  SetActive(yesButton, false);
  SetActive(noButton, false);
  SetActive(loadingScreen, false);
  UIAdvertHooks::SetNativeAdVisible(false);
}

void Dialog::HideDialog() {
  FadeOutPanel([this] { ForceHideDialog(); });
}

// Reports response false with didCancel true. The forced way clears the state before the report;
// the other has only started the fade when a canvas group is present.
void Dialog::CloseDialogWithCancelCallback(bool forceClose) {
  if (forceClose)
    ForceHideDialog();
  else
    HideDialog();
  if (Callback report = callback) report(false, true);
}

// --- loading overlay -----------------------------------------------------------------------------

void Dialog::ShowLoading(const std::string& status, bool canCancel,
                         std::function<void()> cancelCallback, bool hideLoadingWheel) {
  // A cancel report still waiting from an earlier overlay would otherwise pick up and run the
  // callback stored on the next line.
  CancelInvoke(kCancelledInvoke);
  cancelLoadingScreenCallback = std::move(cancelCallback);
  showingLoading_ = true;
  canCancelLoadingScreen_ = canCancel;
  SetActive(loadingWheel, !hideLoadingWheel);
  SetActive(cancelLoadingButton, canCancel);
  SetText(loadingText, status);
  // Runs at once without a canvas group, otherwise when the fade starts. The wheel turns from 0 to
  // -360 degrees each second; both ends look alike and the speed is constant, so the restart does
  // not show.
  auto start = [this] {
    SetActive(loadingScreen, true);
    wheel_state_ = kLoadingWheelState;
    if (loadingWheel) {
      engine::RectTransform* wheel = &loadingWheel->transform();
      wheel->localRotationZ = 0;
      wheel_spin_.Kill();
      wheel_spin_ =
          engine::TweenTo<float>([wheel] { return wheel->localRotationZ; },
                                 [wheel](float z) { wheel->localRotationZ = z; }, -360.f, 1.f)
              .SetEase(engine::Ease::Linear)
              .SetLoops(-1, engine::LoopType::Restart)
              .SetTarget(this);
    }
  };
  loading_fade_.Kill();
  if (!loadingScreenCanvasGroup) {
    start();
    return;
  }
  loading_fade_ =
      TweenAlpha(loadingScreenCanvasGroup, 0, 1, TWEENSPEED, engine::Ease::OutCirc, this)
          .OnStart(start);
}

void Dialog::UpdateLoadingScreenText(const std::string& status) {
  SetText(loadingText, status);
}

void Dialog::HideLoading() {
  // Only the overlay's own state: a message dialog shown meanwhile stays up and counted.
  if (!showingLoading_) return;
  // Cleared before the fade, so a second hide or cancel during it returns early.
  showingLoading_ = false;
  loading_fade_.Kill();
  auto done = [this] {
    wheel_spin_.Kill();
    SetActive(loadingScreen, false);
  };
  if (!loadingScreenCanvasGroup) {
    done();
    return;
  }
  // Starts at the present alpha, so hiding during the fade-in does not make the overlay jump to
  // full strength.
  loading_fade_ = TweenAlpha(loadingScreenCanvasGroup, loadingScreenCanvasGroup->alpha, 0,
                             TWEENSPEED, engine::Ease::InCirc, this)
                      .OnComplete(done);
}

// The callback waits for TWEENSPEED, the length of the overlay's fade, so it runs once the overlay
// is gone.
void Dialog::CancelLoading() {
  if (!showingLoading_ || !canCancelLoadingScreen_) return;
  HideLoading();
  Invoke(kCancelledInvoke, TWEENSPEED, [this] {
    // Moved out and cleared before the call, so it runs once and a new callback stored by the
    // cancelled work is not wiped.
    auto cancelled = std::move(cancelLoadingScreenCallback);
    cancelLoadingScreenCallback = nullptr;
    if (cancelled) cancelled();
  });
}

// --- toast ---------------------------------------------------------------------------------------

void Dialog::ShowToast(const std::string& message, float showDuration) {
  SetText(toastText, message);
  toast_fade_.Kill();
  if (toastScreenCanvasGroup) {
    // A toast still showing keeps its alpha and only gets the new text and a fresh timer.
    const float from = toastScreen && toastScreen->activeSelf() ? toastScreenCanvasGroup->alpha : 0;
    toast_fade_ =
        TweenAlpha(toastScreenCanvasGroup, from, 1, TWEENSPEED, engine::Ease::OutCirc, this)
            .OnStart([this] { SetActive(toastScreen, true); });
  } else {
    SetActive(toastScreen, true);
  }
  // The timer starts with the request, not after the fade-in: with a duration of 2 s, the toast
  // takes 0.5 s to appear, starts to fade at 2 s and is gone at 2.5 s.
  CancelInvoke(kHideToastInvoke);
  Invoke(kHideToastInvoke, showDuration, [this] { HideToast(); });
}

void Dialog::HideToast() {
  toast_fade_.Kill();
  if (!toastScreenCanvasGroup) {
    SetActive(toastScreen, false);
    return;
  }
  // The toast object stays active during this fade, which lets ShowToast take over from the alpha
  // reached.
  toast_fade_ = TweenAlpha(toastScreenCanvasGroup, toastScreenCanvasGroup->alpha, 0, TWEENSPEED,
                           engine::Ease::InCirc, this)
                    .OnComplete([this] { SetActive(toastScreen, false); });
}

}  // namespace bluff
