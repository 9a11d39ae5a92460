/*
 * Routes static dialog requests to the Dialog of the DialogBox that woke last, building that
 * Dialog from its template on first need. Requests pass through Box, which yields null when there
 * is nothing to show them on. Message requests are dropped while another message is showing, and
 * the caller's callback is stored only after that check, so the dialog on screen keeps its own.
 * The auto-close timer lives on the DialogBox, while the state it checks lives in the Dialog.
 */
#include "game/ui/dialog_box.h"

#include <vector>

#include "engine/core/game_object.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_advert_hooks.h"

namespace bluff {
namespace {

void PlayOnce(AudioClips clip) {
  if (SoundManager* sound = SoundManager::instance()) sound->PlayOneShot(clip, 1.f);
}

}  // namespace

// Fifteen words become a line of 7 and a line of 8; fourteen stay on one line. Two spaces in a row
// enclose an empty word, which counts too but keeps the spacing intact when the words are joined
// again.
std::string FormatToastMessage(const std::string& message) {
  std::vector<std::string> words;
  size_t start = 0;
  while (true) {
    const size_t space = message.find(' ', start);
    // For the last word `space` is npos and the count is far too large; substr cuts it at the end
    // of the text.
    words.push_back(message.substr(start, space - start));
    if (space == std::string::npos) break;
    start = space + 1;
  }
  const bool broken = words.size() >= DialogBox::kToastBreakWords;
  std::string out;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += broken && i == DialogBox::kToastBreakAt ? '\n' : ' ';
    out += words[i];
  }
  return out;
}

void DialogBox::Awake() {
  instance_ = this;
}

void DialogBox::OnDestroy() {
  // When a newer DialogBox has already woken, the old one's destruction must not clear the
  // reference to it.
  if (instance_.get() == this) instance_.reset();
}

// The cached Dialog is returned when there is one. Clearing the template after a failure makes
// later calls return null without building again.
Dialog* DialogBox::messageBox() {
  if (Dialog* box = box_.get()) return box;
  if (!dialogTemplate) return nullptr;
  engine::GameObject* copy = dialogTemplate(gameObject());
  Dialog* box = copy ? copy->GetComponentInChildren<Dialog>(true) : nullptr;
  if (!box) {
    // A template without a Dialog is tried once only.
    if (copy) engine::GameObject::Destroy(copy);
    dialogTemplate = nullptr;
    return nullptr;
  }
  child_ = copy;
  box_ = box;
  return box;
}

Dialog* DialogBox::Box() {
  DialogBox* inst = mInst();
  return inst ? inst->messageBox() : nullptr;
}

void DialogBox::Show(const std::string& title, const std::string& body, const std::string& ok,
                     Dialog::Callback callback, bool showNativeAd, bool autoClose, float closeDelay,
                     bool keepDialog) {
  Dialog* box = Box();
  if (!box) return;
  // A dropped request keeps its sounds but neither shows an advert nor arms a timer that would
  // close the dialog that is up.
  const bool dropped = box->showingDialogScreen();
  if (!dropped) {
    if (showNativeAd) UIAdvertHooks::SetNativeAdVisible(true);
    // A timer left from an earlier dialog would otherwise close this one too early if it also
    // closes itself.
    mInst()->CancelInvoke(kAutoCloseInvoke);
    if (autoClose)
      mInst()->Invoke(kAutoCloseInvoke, closeDelay, [] { HideDialogIfAutoCloseEnabled(); });
  }
  PlayOnce(AudioClips::Slide);
  PlayOnce(AudioClips::ButtonTap);
  if (dropped) return;
  box->callback = std::move(callback);
  box->Show(title, body, ok, autoClose, keepDialog);
}

void DialogBox::Show(const std::string& title, const std::string& body, const std::string& yes,
                     const std::string& no, Dialog::Callback callback, bool showNativeAd,
                     bool showCancelButton, bool skipCallbackDelay, bool keepDialog) {
  Dialog* box = Box();
  if (!box) return;
  // Comes before the check for a showing message, so the overlay is hidden even when the request
  // is then dropped.
  if (box->showingLoadingScreen()) HideLoadingScreen();
  const bool dropped = box->showingDialogScreen();
  if (!dropped) {
    if (showNativeAd) UIAdvertHooks::SetNativeAdVisible(true);
    mInst()->CancelInvoke(kAutoCloseInvoke);
  }
  PlayOnce(AudioClips::Slide);
  PlayOnce(AudioClips::Slide);
  if (dropped) return;
  box->callback = std::move(callback);
  box->Show(title, body, yes, no, showCancelButton, skipCallbackDelay, keepDialog);
}

void DialogBox::ShowLoadingScreen(const std::string& status, bool canCancel,
                                  std::function<void()> cancelCallback, bool showNativeAd,
                                  bool hideLoadingWheel) {
  Dialog* box = Box();
  if (!box) return;
  PlayOnce(AudioClips::Slide);
  if (showNativeAd) UIAdvertHooks::SetNativeAdVisible(true);
  // The new cancel callback, canCancel and wheel choice are ignored here; those of the first
  // request stay in force.
  if (box->showingLoadingScreen()) {
    box->UpdateLoadingScreenText(status);
    return;
  }
  // A message that is up disappears without its callback being called.
  box->ForceHideDialog();
  box->ShowLoading(status, canCancel, std::move(cancelCallback), hideLoadingWheel);
}

void DialogBox::HideLoadingScreen() {
  Dialog* box = Box();
  if (!box) return;
  UIAdvertHooks::SetNativeAdVisible(false);
  box->HideLoading();
}

void DialogBox::ShowToastMessage(const std::string& message, float showDuration) {
  Dialog* box = Box();
  if (!box) return;
  PlayOnce(AudioClips::Slide);
  box->ShowToast(FormatToastMessage(message), showDuration);
}

void DialogBox::CloseDialogWithCancelCallback() {
  // The callback stays stored after a dialog is hidden, so without this check a closed dialog
  // could report again.
  if (Dialog* box = Box(); box && box->showingDialogScreen())
    box->CloseDialogWithCancelCallback(false);
}

void DialogBox::ForceCloseDialogWithCancelCallback() {
  if (Dialog* box = Box(); box && box->showingDialogScreen())
    box->CloseDialogWithCancelCallback(true);
}

void DialogBox::HideDialogIfAutoCloseEnabled() {
  if (Dialog* box = Box(); box && box->showingDialogScreen() && box->autoClose())
    box->ForceHideDialog();
}

// Even this question builds the Dialog when it does not exist yet.
bool DialogBox::showingDialog() {
  Dialog* box = Box();
  return box && box->showingDialogScreen();
}

bool DialogBox::showingLoadingScreen() {
  Dialog* box = Box();
  return box && box->showingLoadingScreen();
}

}  // namespace bluff
