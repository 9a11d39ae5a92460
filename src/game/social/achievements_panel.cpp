/*
 * Shows achievements in two ways: a scrolling list in a window and a banner that drops in when one
 * is completed. Enabling the panel joins the catalogue with the player's progress into its own
 * rows, then gives the list callbacks that count rows, create cells and fill a cell from a row.
 * The banner works separately: it subscribes to the completion event while enabled, slides in,
 * waits, and slides out again.
 */
#include "game/social/achievements_panel.h"

#include <memory>

#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "game/account/achievements_handler.h"
#include "game/social/social_alert.h"
#include "game/ui/localization.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_builders.h"

namespace bluff {

// Positions are centres measured from the cell's left or right edge. The name and the progress bar
// both start 96 from the left: the 360 wide name is centred at 96 + 180, the 300 wide bar at 96 +
// 150. A change of width must move the centre by half as much.
UIAchievementItem* UIAchievementItem::Create(engine::GameObject* parent, float width,
                                             float height) {
  engine::GameObject* cell = MakeCellBand(parent, "AchievementCell", {width, height});
  auto* ui = cell->AddComponent<UIAchievementItem>();
  const float left = -width / 2;
  ui->icon = CellPicture(cell, "Icon", {left + 48, 0}, {height - 20, height - 20}, "");
  ui->nameLabel =
      InkLabel(cell, "Name", {left + 96 + 180, 14}, {360, 40}, 26, engine::TextAnchor::MiddleLeft);
  ui->nameLabel->bestFit = true;
  CellPicture(cell, "SliderBack", {left + 96 + 150, -22}, {300, 18}, "UI/bar_bg");
  ui->slider = CellPicture(cell, "Slider", {left + 96 + 150, -22}, {300, 18}, "UI/bar_fill");
  // The fill must stretch over the whole bar, or it would not line up with the background behind
  // it.
  ui->slider->preserveAspect = false;
  ui->slider->fillMethod = engine::Image::FillMethod::Horizontal;
  ui->completedSteps = InkLabel(cell, "Steps", {left + 96 + 370, -22}, {130, 30}, 20,
                                engine::TextAnchor::MiddleLeft);
  CellPicture(cell, "Coin", {width / 2 - 150, 0}, {40, 40}, "UI/coin");
  ui->rewardLabel =
      InkLabel(cell, "Reward", {width / 2 - 85, 0}, {80, 40}, 26, engine::TextAnchor::MiddleLeft);
  ui->rewardLabel->fontStyle = engine::FontStyle::Bold;
  ui->completedTick =
      CellPicture(cell, "CompletedTick", {width / 2 - 30, 0}, {44, 44}, "UI/verdict_tick")
          ->gameObject();
  // Shares its place with the completed tick; UpdateContent shows exactly one of the two.
  ui->achivementIcon =
      CellPicture(cell, "Locked", {width / 2 - 30, 0}, {40, 40}, "Icons/icon_hourglass")
          ->gameObject();
  return ui;
}

// The list reuses cells, so each widget is rewritten for the new row and nothing is left from the
// previous one. The cell keeps the pointer without owning the row. A null row is stored, but the
// visuals stay as they were.
void UIAchievementItem::UpdateContent(const AchievementItem* row) {
  item = row;
  if (!item) return;
  const AchievementData& data = item->achievementData;
  if (nameLabel) nameLabel->text = item->achievementTitle;
  if (rewardLabel) rewardLabel->text = std::to_string(item->reward);
  if (icon) icon->sprite = item->icon;
  if (completedTick) completedTick->SetActive(data.completed);
  if (achivementIcon) achivementIcon->SetActive(!data.completed);
  // The cast avoids integer division, so 3 of 10 steps gives 0.3. The lower bound of 1 prevents
  // division by zero for an achievement with no steps.
  if (slider)
    slider->SetFillAmount(static_cast<float>(data.completedSteps) /
                          static_cast<float>(std::max(1, data.stepsToComplete)));
  if (completedSteps)
    completedSteps->text = data.completed ? GetLocTxt(LKeys::COMPLETED)
                                          : std::to_string(data.completedSteps) + "/" +
                                                std::to_string(data.stepsToComplete);
}

std::deque<AchievementItem> AchievementRows(const AchievementsHandler& handler) {
  std::deque<AchievementItem> rows;
  for (const Achievement& a : handler.achievements) {
    // The entry is copied into the row, so the rows are a snapshot: progress made while the window
    // is open appears the next time the panel is enabled.
    const AchievementData* entry = handler.achievementsData.Find(a.achievementID());
    rows.emplace_back(entry ? *entry : AchievementData{a.achievementID(), 0, a.stepsToComplete()},
                      a.completionReward(), a.icon(), a.achievementTitle());
  }
  return rows;
}

void UIAchievementsPanel::OnEnable() {
  AchievementsHandler* handler = tracker ? tracker() : AchievementsHandler::instance();
  achievements = handler ? AchievementRows(*handler) : std::deque<AchievementItem>{};
  BuiltList& list = achivementsPanelScrollView;
  // A missing handler and an empty catalogue end the same way: the list is hidden and an alert is
  // shown, whose callback closes the window.
  if (achievements.empty()) {
    if (list.root) list.root->SetActive(false);
    // The alert may outlast this panel, so its callback holds a weak reference and does nothing
    // once the panel is gone.
    engine::WeakRef<UIAchievementsPanel> self(this);
    ShowSocialAlert(LKeys::GETFRIENDLISTFAILED, [self] {
      if (UIAchievementsPanel* panel = self.get(); panel && panel->closeWindow)
        panel->closeWindow();
    });
    return;
  }
  if (!list.view) return;
  // An earlier enable may have hidden the list for want of rows.
  list.root->SetActive(true);
  // The callbacks read the member through this pointer, so the panel must live as long as the view
  // uses them. Rebuilding the rows keeps the deque's own address.
  std::deque<AchievementItem>* rows = &achievements;
  const float width = list.root->transform().sizeDelta.x;
  const float height = list.view->rowHeight;
  list.view->SetDataSource(
      {[rows] { return static_cast<int>(rows->size()); },
       [width, height](engine::GameObject* content) {
         return UIAchievementItem::Create(content, width, height)->gameObject();
       },
       [rows](engine::GameObject* cell, int row) {
         cell->GetComponent<UIAchievementItem>()->UpdateContent(&(*rows)[static_cast<size_t>(row)]);
       }});
}

void UIAchievementsNotification::Start() {
  if (achievementsRoot) achievementsRoot->transform().SetAnchoredPosition({0, hideYPosition});
}

void UIAchievementsNotification::OnEnable() {
  completed_ = AchievementsHandler::onAchievementComplete.Subscribe(
      [this](const Achievement& achievement) { Show(achievement); });
}

void UIAchievementsNotification::OnDisable() {
  // Replacing the handle ends the subscription, whose callback holds a plain `this`.
  completed_ = {};
}

void UIAchievementsNotification::Show(const Achievement& achievement) {
  if (!achievementsRoot) return;
  ++shown_;
  if (SoundManager* sound = SoundManager::instance()) sound->PlayOneShot(AudioClips::LevelWin, 1.f);
  if (achievementsNameLabel) achievementsNameLabel->text = achievement.achievementTitle();
  if (icon) icon->sprite = achievement.icon();
  if (flashAnimation) flashAnimation->SetActive(false);
  engine::RectTransform* rect = &achievementsRoot->transform();
  // Captures are copies because the hide step calls this again long after Show has returned.
  // Tagging the tween with `this` is what lets a later Show find and stop it.
  auto slide = [this, rect](float to) {
    return engine::TweenTo<float>([rect] { return rect->anchoredPosition().y; },
                                  [rect](float y) {
                                    rect->SetAnchoredPosition({0, y});
                                  },
                                  to, kSlideTime)
        .SetEase(engine::Ease::OutBounce)
        .SetDelay(kSlideDelay)
        .SetTarget(this);
  };
  // A second achievement can arrive while the banner is moving. The running slide is stopped
  // first, or two tweens would write the same position; the banner then restarts from its hidden
  // place.
  if (engine::TweenManager* tweens = engine::TweenManager::Current()) tweens->KillTarget(this);
  rect->SetAnchoredPosition({0, hideYPosition});
  // With the default values the banner arrives after 0.2 + 1 = 1.2 seconds, waits 3, and then
  // slides out after another 0.2 second delay.
  slide(0).OnComplete([this, slide] {
    if (flashAnimation) flashAnimation->SetActive(true);
    // A hide left over from an earlier banner is dropped, so this one gets its full hideDelay.
    CancelInvoke("HideBanner");
    Invoke("HideBanner", hideDelay, [this, slide] {
      if (flashAnimation) flashAnimation->SetActive(false);
      slide(hideYPosition);
    });
  });
}

}  // namespace bluff
