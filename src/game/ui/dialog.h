#pragma once
// The scene's message box, loading overlay and toast line: three independent layers inside one
// template. Showing a message hides the overlay and showing the overlay hides the message; the
// toast is independent of both. Reached through the DialogBox façade.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/ui/ui_button.h"

namespace bluff {

class Dialog : public engine::Behaviour {
 public:
  // response: yes (true) or no; didCancel: the dialog was cancelled rather than answered.
  using Callback = std::function<void(bool response, bool didCancel)>;

  static constexpr float TWEENSPEED = 0.5f;
  static constexpr float kPanelEntryY = 1000;
  static constexpr const char* kPanelEntryState = "DialogPanelAnimation";
  static constexpr const char* kPanelExitState = "DialogPanelAnimationExit";
  static constexpr const char* kLoadingWheelState = "LoadingWheel";

  Callback callback;

  engine::Text* title = nullptr;
  engine::Text* body = nullptr;
  engine::Text* okButtonText = nullptr;
  engine::Text* yesButtonText = nullptr;
  engine::Text* noButtonText = nullptr;
  engine::Text* loadingText = nullptr;
  engine::Text* toastText = nullptr;

  MarloUiFramework::UIButton* okButton = nullptr;
  MarloUiFramework::UIButton* yesButton = nullptr;
  MarloUiFramework::UIButton* noButton = nullptr;
  MarloUiFramework::UIButton* cancelLoadingButton = nullptr;
  engine::GameObject* cancelButton = nullptr;  // a close mark; reports a cancel when it is a button

  engine::GameObject* dialogPanel = nullptr;
  engine::GameObject* loadingScreen = nullptr;
  engine::GameObject* toastScreen = nullptr;
  engine::GameObject* loadingWheel = nullptr;
  engine::CanvasGroup* dialogScreenCanvasGroup = nullptr;
  engine::CanvasGroup* loadingScreenCanvasGroup = nullptr;
  engine::CanvasGroup* toastScreenCanvasGroup = nullptr;
  // The moving box of the message panel; the panel object's own rectangle when unset.
  engine::RectTransform* dialogPanelAnimatorRect = nullptr;

  bool showingDialogScreen() const { return showingDialog_; }
  bool showingLoadingScreen() const { return showingLoading_; }
  bool keepDialog() const { return _keepDialog; }
  bool autoClose() const { return autoClose_; }
  bool canCancelLoadingScreen() const { return canCancelLoadingScreen_; }
  // The animation state the panel and the wheel played last (for the scene's checks and tests).
  const std::string& dialogPanelAnimatorState() const { return panel_state_; }
  const std::string& loadingWheelAnimatorState() const { return wheel_state_; }

  void Show(const std::string& titleText, const std::string& bodyText, const std::string& okText,
            bool autoClose, bool keepDialog);
  void Show(const std::string& titleText, const std::string& bodyText, const std::string& yesText,
            const std::string& noText, bool showCancelButton, bool skipCallbackDelay,
            bool keepDialog);
  void ForceHideDialog();
  void HideDialog();
  void ShowLoading(const std::string& status, bool canCancel, std::function<void()> cancelCallback,
                   bool hideLoadingWheel);
  void HideLoading();
  void UpdateLoadingScreenText(const std::string& status);
  void ShowToast(const std::string& message, float showDuration);
  void CloseDialogWithCancelCallback(bool forceClose);

  // The answers, as the buttons give them.
  void OnYes();
  void OnNo();
  // The overlay's cancel: the back key or its cancel button.
  void CancelLoading();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ShowPanel();
  void FadeOutPanel(std::function<void()> done);
  void ButtonCallback(bool response);
  void PlayPanelState(const char* state);
  void HideToast();

  bool showingDialog_ = false;
  bool showingLoading_ = false;
  bool skipCallbackDelay_ = false;
  bool canCancelLoadingScreen_ = false;
  bool _keepDialog = false;
  bool autoClose_ = false;
  std::function<void()> cancelLoadingScreenCallback;
  std::string panel_state_, wheel_state_;

  engine::Tween panel_fade_, panel_move_, loading_fade_, wheel_spin_, toast_fade_;
  std::vector<engine::Subscription> listening_;
};

// Upper case for the Latin letters of the game's languages (ASCII and Latin-1, œ), UTF-8 in and
// out; other characters pass unchanged.
std::string ToUpperText(std::string_view text);

}  // namespace bluff
