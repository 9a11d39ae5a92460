/*
 * Carries a press from one preset button to whoever sends the message. UIButton's press event
 * calls OnChatClick, which publishes the preset's text through the shared static event, and the
 * panel turns that text back into an index. Start makes the buttons, enabling and disabling the
 * panel switches the listening, and Update polls mayChat to keep their look current.
 */
#include "game/ui/ui_chat_panel.h"

#include <algorithm>

#include "engine/ui/layout_group.h"
#include "game/ui/game_scene_ui_controller.h"
#include "game/ui/localization.h"

namespace bluff {

using MarloUiFramework::ButtonState;
using MarloUiFramework::UIButton;

void UIChatPreset::Awake() {
  if (auto* button = GetComponent<UIButton>())
    mPress = button->onButtonPress.Subscribe([this] { OnChatClick(); });
}

void UIChatPreset::UpdateData(const std::string& text) {
  // The raw text is kept, not the translated one, because the panel finds the preset by comparing
  // it with its own list.
  chatPreset = text;
  if (chatLabel) chatLabel->SetText(LocalizationService().TextFor(text));
}

void UIChatPreset::OnChatClick() {
  if (onButtonClick.SubscriberCount() > 0) onButtonClick.Invoke(chatPreset);
}

void UIChatPanel::Start() {
  CreateChatPresetItems();
}

void UIChatPanel::CreateChatPresetItems() {
  if (!chatPanelParentRect || !chatButtonPreset) return;
  for (const std::string& text : chatPreset) {
    UIChatPreset* item = chatButtonPreset(chatPanelParentRect);
    if (!item) continue;
    engine::GameObject* button = item->gameObject();
    button->SetName("Preset" + std::to_string(mItems.size() + 1));
    button->SetActive(true);
    // Moved to the last place, so the buttons follow the list order wherever the template put
    // them.
    chatPanelParentRect->MoveChild(button, static_cast<int>(chatPanelParentRect->childCount()) - 1);
    item->UpdateData(text);
    mItems.push_back(item);
  }
  // The new buttons are taken as enabled. Were the flag still false from before, ShowReady(false)
  // would return early and leave them looking ready.
  mShownReady = true;
  ShowReady(!mayChat || mayChat());
  if (auto* layout = chatPanelParentRect->GetComponent<engine::LayoutGroup>()) layout->LayoutNow();
}

void UIChatPanel::OnEnable() {
  mListening = UIChatPreset::onButtonClick.Subscribe(
      [this](const std::string& text) { OnChatPresetButtonClick(text); });
  if (chatPanelParentRect)
    if (auto* layout = chatPanelParentRect->GetComponent<engine::LayoutGroup>())
      layout->LayoutNow();
}

void UIChatPanel::OnDisable() {
  mListening = {};
}

void UIChatPanel::Update() {
  ShowReady(!mayChat || mayChat());
}

void UIChatPanel::ShowReady(bool ready) {
  // Update calls this each frame, so the buttons are touched only when the answer changes.
  if (ready == mShownReady) return;
  mShownReady = ready;
  for (UIChatPreset* item : mItems)
    if (auto* button = item->GetComponent<UIButton>())
      button->ChangeButtonState(ready ? ButtonState::Enabled : ButtonState::Disabled);
}

void UIChatPanel::OnChatPresetButtonClick(const std::string& text) {
  // Too early for another message: the greyed buttons say so, and the window stays.
  if (mayChat && !mayChat()) return;
  if (controller) controller->CloseChatWindow();
  // The first match counts: for the list "a", "b", "a" a press on the third button gives index 0.
  const auto found = std::find(chatPreset.begin(), chatPreset.end(), text);
  if (found == chatPreset.end() || !onPresetChosen) return;
  onPresetChosen(static_cast<int>(found - chatPreset.begin()));
}

}  // namespace bluff
