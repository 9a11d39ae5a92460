#pragma once
// The chat window's content: one button per preset message of the configuration, in list order.
// A button's press reaches the panel through the static onButtonClick, which the panel listens to
// only while it is active (so a press under a closed window goes nowhere); the panel closes the
// chat window and hands the preset, by its place in the list, to whoever sends it to the table.
// While the player must wait before the next message the buttons show their disabled look and
// take no presses.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/ui/ui_button.h"

namespace bluff {

class GameSceneUIController;

// One preset's button.
class UIChatPreset : public engine::Behaviour {
 public:
  // Every preset button's press, with its text; heard by the active panel.
  static inline thread_local engine::Event<void(const std::string&)> onButtonClick;

  engine::Text* chatLabel = nullptr;
  std::string chatPreset;

  // Keeps the text and shows it (in the current language when it names a text) on the label.
  void UpdateData(const std::string& text);
  // The press: tells the listener, when there is one.
  void OnChatClick();

 protected:
  void Awake() override;  // the button's press is the preset's press

 private:
  engine::Subscription mPress;
};

class UIChatPanel : public engine::Behaviour {
 public:
  using PresetTemplate = std::function<UIChatPreset*(engine::GameObject* parent)>;

  std::vector<std::string> chatPreset;                // the texts, in list order
  engine::GameObject* chatPanelParentRect = nullptr;  // the buttons' container
  PresetTemplate chatButtonPreset;                    // makes one button (inactive)
  GameSceneUIController* controller = nullptr;        // whose chat window the panel is in

  // Where a chosen preset goes, by its index in the list; false when it was not taken.
  std::function<bool(int index)> onPresetChosen;
  // False while the player has to wait before the next message.
  std::function<bool()> mayChat;

  // One button per text, under the container, in order.
  void CreateChatPresetItems();
  // The listener: closes the chat window and passes the preset on.
  void OnChatPresetButtonClick(const std::string& text);
  const std::vector<UIChatPreset*>& items() const { return mItems; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ShowReady(bool ready);
  std::vector<UIChatPreset*> mItems;
  engine::Subscription mListening;
  bool mShownReady = true;
};

}  // namespace bluff
