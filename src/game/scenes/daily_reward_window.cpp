/*
 * Builds the daily reward window of the title scene and hands its parts to a DailyRewardWheel,
 * which runs them. The wheel component is made first, then the framed window, the wheel face and a
 * side column with coins, countdown and turn buttons. Button taps go to the wheel through the page
 * bindings, and the wheel opens and closes its window through callbacks to the controller.
 */
#include "game/scenes/daily_reward_window.h"

#include "game/economy/daily_reward_wheel.h"
#include "game/scenes/wheel_face.h"
#include "game/social/social_list.h"
#include "game/ui/ui_builders.h"
#include "game/ui/ui_page_builders.h"

namespace bluff {
namespace {

using engine::GameObject;
using engine::Vec2;

constexpr Vec2 kWindowSize{940, 640};
constexpr float kWheelDiameter = 430;
constexpr engine::Color kGold = engine::Color::Hex(0xffe082);

// The coins the window shows, with the change of the last turn over them.
void CoinCounter(GameObject* side, DailyRewardWheel& wheel) {
  GameObject* coins = MakeRect(side, "Coins", {0, 175}, {300, 70});
  coins->AddComponent<engine::Image>()->sprite = "UI/text_line_bg";
  MakePicture(coins, "CoinIcon", {-112, 0}, {54, 54}, "UI/coin");
  wheel.CurrentCoinsText = InkLabel(coins, "CurrentCoins", {24, 0}, {220, 54}, 32);
  wheel.CurrentCoinsText->color = kGold;
  wheel.CurrentCoinsText->fontStyle = engine::FontStyle::Bold;
  wheel.DeltaCoinsText = InkLabel(side, "DeltaCoins", {0, 112}, {300, 44}, 30);
  wheel.DeltaCoinsText->fontStyle = engine::FontStyle::Bold;
  wheel.DeltaCoinsText->color = engine::Color::Hex(0x2e7d32);
  // Hidden at first, since there is no change to show before a turn has paid or cost anything.
  wheel.DeltaCoinsText->gameObject()->SetActive(false);
}

// Caption and time share one wrapper, so switching that object shows or hides both.
void Countdown(GameObject* side, DailyRewardWheel& wheel) {
  GameObject* wrapper = MakeRect(side, "NextTurnTimer", {0, 30}, {320, 100});
  MakeLocalizedLabel(wrapper, "Caption", {0, 24}, {320, 40}, "body", LKeys::NEXTFREETURN);
  wheel.NextFreeTurnTimerText = InkLabel(wrapper, "Timer", {0, -22}, {320, 48}, 36);
  wheel.NextFreeTurnTimerText->fontStyle = engine::FontStyle::Bold;
  wheel.NextTurnTimerWrapper = wrapper;
}

void TurnButtons(TitlePages& pages, GameObject* side, DailyRewardWheel& wheel) {
  BuiltButton free = MakeStyledButton(side, "FreeTurnButton", {0, -100}, {280, 80}, "green");
  MakeLocalizedLabel(free.button->gameObject(), "Caption", {0, 2}, {250, 56}, "button",
                     LKeys::FREESPIN);
  wheel.FreeTurnButton = free.button;
  wheel.freeTurnEnabledSprite = "UI/button_green";
  wheel.freeTurnDisabledSprite = "UI/button_grey";

  // Lies on the same spot and has the same size as the free button, so the two would cover each
  // other if both were active.
  BuiltButton paid = MakeStyledButton(side, "PaidTurnButton", {0, -100}, {280, 80}, "yellow");
  GameObject* face = paid.button->gameObject();
  wheel.paidTurnButtonChildImage = MakePicture(face, "Icon", {-90, 2}, {52, 52}, "UI/coin");
  wheel.paidTurnText = MakeStyledLabel(face, "Caption", {30, 2}, {170, 56}, "button");
  wheel.paidTurnEnabledSprite = "UI/button_yellow";
  wheel.paidTurnDisabledSprite = "UI/button_grey";
  wheel.paidTurnVideoSprite = "UI/icon_button_play";
  wheel.paidTurnCoinSprite = "UI/coin";
  wheel.PaidTurnButton = paid.button;
  // Both buttons lead to the same handler, so the wheel itself has to work out whether a turn is
  // free or paid. The callback refers to the wheel component, not to a local, and so stays valid
  // for as long as that component lives.
  for (MarloUiFramework::UIButton* button : {free.button, paid.button})
    pages.bindings.Bind(button, [&wheel] { wheel.TurnWheelButtonClick(); });
}

}  // namespace

void BuildDailyRewardWindow(TitlePages& pages) {
  IntroScreenUIController& controller = pages.controller;
  GameObject* holder = GameObject::Create("FreeRewardManager", pages.canvas);
  auto* wheel = holder->AddComponent<DailyRewardWheel>();
  controller.freeRewardManager = wheel;

  BuiltWindow built =
      CreateFramedWindow(pages.canvas, "DailyRewardWindow", UIWindows::DailyRewardWindow,
                         LKeys::DAILYREWARD, kWindowSize);
  built.window->showBannerAd = false;  // the banner would cover the wheel's buttons
  controller.windows.push_back(built.window);
  pages.bindings.Bind(built.closeButton, [wheel] { wheel->ClosePanel(); });
  wheel->wheelWindow = built.window->gameObject();
  // These hold the controller by reference, so it has to outlive the wheel.
  wheel->showWindow = [&controller] { controller.ShowWindow(UIWindows::DailyRewardWindow); };
  wheel->hideWindow = [&controller] { controller.HideWindow(UIWindows::DailyRewardWindow); };

  GameObject* content = built.content;
  // The sector list must already be filled when the component has been added, because its size
  // decides how the face is divided and how many value labels the loop below expects.
  const int sectors = static_cast<int>(wheel->Sectors.size());
  WheelFace face =
      BuildWheelFace(content, {-200, -10}, kWheelDiameter, sectors, DailyRewardWheel::kStopOffset);
  wheel->Circle = face.disc;
  for (int i = 0; i < sectors; ++i) {
    WheelSector& sector = wheel->Sectors[static_cast<size_t>(i)];
    sector.ValueTextObject = face.values[static_cast<size_t>(i)];
    // Each sector pays through the wheel's own RewardCoins, so the amounts of all sectors take one
    // path.
    sector.RewardCallback = [wheel](int amount) { wheel->RewardCoins(amount); };
  }
  // Has the centre and diameter of the wheel face and is created after it, so it plays on top; it
  // stays inactive until a spin ends.
  auto* burst = MakeRect(content, "SpinComplete", {-200, -10}, {kWheelDiameter, kWheelDiameter})
                    ->AddComponent<engine::VectorAnimation>();
  burst->clip = "Animations/spin_complete";
  burst->gameObject()->SetActive(false);
  wheel->SpinCompleteAnimation = burst;

  GameObject* side = MakeRect(content, "Side", {230, 0}, {340, 460});
  CoinCounter(side, *wheel);
  Countdown(side, *wheel);
  TurnButtons(pages, side, *wheel);
}

}  // namespace bluff
