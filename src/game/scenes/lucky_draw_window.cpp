/*
 * Builds the contents of the lucky-draw screen in code and hands each working part to the
 * SpinWheel component that runs it. The component is created first because the wheel face is sized
 * from its prize list; labels, pictures and buttons follow, and their pointers go into its fields.
 * After that, a tap on the spin button calls the component, while a tap on the collect button goes
 * to the TableSetup.
 */
#include "game/scenes/lucky_draw_window.h"

#include "game/economy/spin_wheel.h"
#include "game/scenes/scene_nodes.h"
#include "game/scenes/setup_widgets.h"
#include "game/scenes/wheel_face.h"
#include "game/table/table_setup.h"
#include "game/ui/localization.h"

namespace bluff {

using engine::GameObject;

SpinWheel* BuildLuckyDrawWheel(TableSetup* setup, GameObject* panel, GameObject* dialog) {
  GameManager& game = setup->game();
  // The component sits on an object of its own under the game's object and only points at the
  // panel through `screen`.
  auto* wheel = GameObject::Create("LuckyDrawWheel", game.gameObject())->AddComponent<SpinWheel>();
  wheel->screen = panel;
  scene::Label("Title", dialog, {0, 232, 0}, {500, 56}, GetLocTxt(LKeys::LUCKYDRAW), 36)
      ->fontStyle = engine::FontStyle::Bold;

  // The number of prizes is read from the component, so the drawn face and the list it stands for
  // keep the same length.
  const int prizes = static_cast<int>(wheel->prize.size());
  WheelFace face = BuildWheelFace(dialog, {-170, -30}, 420, prizes, 0);
  wheel->wheelObject = face.disc;
  wheel->prizeValue = face.values;

  GameObject* side = scene::Node("Side", dialog, {220, -20, 0}, {320, 440});
  scene::Label("NextCaption", side, {0, 160, 0}, {320, 40}, GetLocTxt(LKeys::NEXTFREETURN), 24)
      ->color = scene::kInkOnPaper;
  wheel->differenceLabel = scene::Label("Countdown", side, {0, 118, 0}, {320, 48}, "", 34);
  wheel->differenceLabel->color = scene::kInkOnPaper;
  wheel->differenceLabel->fontStyle = engine::FontStyle::Bold;

  GameObject* won = scene::Node("SpinValue", side, {0, 40, 0}, {260, 70});
  won->AddComponent<engine::Image>()->sprite = "UI/text_line_bg";
  scene::Picture("CoinIcon", won, {-96, 0, 0}, {52, 52}, "UI/coin");
  wheel->mSpinValueLabel = scene::Label("Won", won, {20, 0, 0}, {180, 54}, "0", 32);
  wheel->mSpinValueLabel->color = engine::Color::Hex(0xffe082);
  wheel->mSpinValueLabel->fontStyle = engine::FontStyle::Bold;
  wheel->mSpinValue = won;

  SpinWheel* spin = wheel;
  // The callback keeps a raw pointer, so the component has to live as long as the button can be
  // tapped.
  wheel->mSpinButton =
      scene::Button(game, "SpinButton", side, {0, -60, 0}, {240, 80}, "UI/button_green",
                    GetLocTxt(LKeys::SPIN), [spin] { spin->SpinTheWheel(); });
  wheel->mSpinButtonImage = wheel->mSpinButton->GetComponent<engine::Image>();
  // Same sprite the button was built with, so going back to the enabled look restores the first
  // one.
  wheel->mSpinWheelEnabled = "UI/button_green";
  wheel->mSpinWheelDisabled = "UI/button_grey";
  wheel->mCollectButton =
      scene::Button(game, "CollectButton", side, {0, -160, 0}, {240, 80}, "UI/button_yellow",
                    GetLocTxt(LKeys::COLLECT), [setup] { setup->CloseLuckyDraw(); });
  return wheel;
}

}  // namespace bluff
