#pragma once
// The static façade of the scene's dialog: message dialogs with one or two buttons, the loading
// overlay and toasts. Texts are passed already localised. One DialogBox sits in each scene; the
// one that woke last is the one used. Every operation does nothing (or answers false) when there
// is no DialogBox or its template makes no Dialog.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/ui/dialog.h"

namespace bluff {

class DialogBox : public engine::Behaviour {
 public:
  static constexpr float kDefaultCloseDelay = 2.f;
  static constexpr float kDefaultToastDuration = 2.f;
  // Toasts of this many words or more get a line break before the eighth word.
  static constexpr size_t kToastBreakWords = 15;
  static constexpr size_t kToastBreakAt = 7;  // words on the first line

  // Builds the dialog's objects under `parent` and returns their root, which should carry a
  // Dialog. Used once, on first need.
  using Template = std::function<engine::GameObject*(engine::GameObject* parent)>;
  Template dialogTemplate;

  // The scene's instance, or null.
  static DialogBox* mInst() { return instance_.get(); }
  // The Dialog, made from the template on first need (null when the template makes none).
  Dialog* messageBox();
  engine::GameObject* mChild() const { return child_.get(); }

  // One button. With autoClose the OK button is hidden and the dialog closes itself after
  // closeDelay seconds. A request while a dialog is up is dropped (its sounds still play).
  static void Show(const std::string& title, const std::string& body, const std::string& ok,
                   Dialog::Callback callback = {}, bool showNativeAd = false,
                   bool autoClose = false, float closeDelay = kDefaultCloseDelay,
                   bool keepDialog = false);
  // Two buttons; hides the loading overlay first.
  static void Show(const std::string& title, const std::string& body, const std::string& yes,
                   const std::string& no, Dialog::Callback callback, bool showNativeAd = false,
                   bool showCancelButton = false, bool skipCallbackDelay = false,
                   bool keepDialog = false);
  // While the overlay is up only its text changes.
  static void ShowLoadingScreen(const std::string& status, bool canCancel = false,
                                std::function<void()> cancelCallback = {},
                                bool showNativeAd = false, bool hideLoadingWheel = false);
  static void HideLoadingScreen();
  static void ShowToastMessage(const std::string& message,
                               float showDuration = kDefaultToastDuration);
  // Animated close of a showing dialog, then its callback with (false, true).
  static void CloseDialogWithCancelCallback();
  // Instant close of a showing dialog, then its callback with (false, true).
  static void ForceCloseDialogWithCancelCallback();
  // Instant close without callback, of a dialog shown with autoClose.
  static void HideDialogIfAutoCloseEnabled();
  static bool showingDialog();
  static bool showingLoadingScreen();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static constexpr const char* kAutoCloseInvoke = "HideDialogIfAutoCloseEnabled";
  static Dialog* Box();

  static inline thread_local engine::WeakRef<DialogBox> instance_;
  engine::WeakRef<engine::GameObject> child_;
  engine::WeakRef<Dialog> box_;
};

// Words split at single spaces; with kToastBreakWords words or more, a line break replaces the
// space before the eighth word.
std::string FormatToastMessage(const std::string& message);

}  // namespace bluff
