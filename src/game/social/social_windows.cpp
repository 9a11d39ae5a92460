/*
 * Assembles the three social windows and the two banners in code and wires their buttons to the
 * panels and the window controller. Each builder switches its content or holder off, adds the
 * component, fills in its pointers and only then switches it on, so that the component wakes
 * complete. Button subscriptions collect in one SocialWindowBindings on the canvas. The close
 * callbacks keep a reference to the controller, which must therefore outlive the windows. The
 * backend sources are held separately, per thread.
 */
#include "game/social/social_windows.h"

#include "game/ui/localization.h"
#include "game/ui/ui_builders.h"
#include "game/ui/ui_localized_text.h"
#include "game/ui/ui_page_builders.h"

namespace bluff {
namespace {

using engine::GameObject;
using engine::Vec2;

constexpr Vec2 kSocialWindow{900, 660};
constexpr float kHeaderGrowth = 44;

// One pair per thread, both null until UseSocialSources runs on that thread. The pointers are not
// owned.
thread_local SocialSources sources_;

struct Window {
  BuiltWindow built;
  Vec2 area;  // the content's size
};

// Makes the frame shared by the three windows, registers it with the controller and hooks up its
// close button. The returned `area` is the content size after the header is taken off, and the
// builders lay out from it with the origin at the centre and y pointing up.
Window Framed(GameObject* canvas, std::string name, UIWindows id, LKeys title,
              UIController& controller, SocialWindowBindings& bindings) {
  Window w{CreateFramedWindow(canvas, std::move(name), id, title, kSocialWindow), {}};
  // The header band grows with the frame's height: the content starts below it.
  engine::RectTransform& content = w.built.content->transform();
  // The height shrinks by 44 and the centre drops by 22, so the bottom edge stays put and only the
  // top edge comes down by 44.
  content.sizeDelta.y -= kHeaderGrowth;
  content.SetAnchoredPosition(content.anchoredPosition() - Vec2{0, kHeaderGrowth / 2});
  w.area = content.sizeDelta;
  // The subscription is stored on the canvas because the local Window is gone once the builder
  // returns. The id is captured by value for the same reason.
  bindings.taps.push_back(w.built.closeButton->onButtonPress.Subscribe(
      [&controller, id] { controller.HideWindow(id); }));
  controller.windows.push_back(w.built.window);
  return w;
}

// A tab button with the marker under it that shows it is chosen.
GameObject* Tab(GameObject* parent, std::string name, Vec2 centre, LKeys caption,
                std::function<void()> choose, SocialWindowBindings& bindings) {
  // `name` is passed without a move because the marker's name is built from it below.
  BuiltButton button = MakeStyledButton(parent, name, centre, {260, 52}, "blue", "button");
  FollowLanguage(button.label, caption);
  button.label->fontSize = 24;
  bindings.taps.push_back(button.button->onButtonPress.Subscribe(std::move(choose)));
  // The button reaches 26 below its centre and the 6-high marker starts at 29, which leaves a gap
  // of 3. Only the marker is returned, for the panel to show or hide; the button works through its
  // subscription.
  auto* marker = MakeRect(parent, name + "Arrow", {centre.x, centre.y - 32}, {200, 6})
                     ->AddComponent<engine::Image>();
  marker->color = engine::Color::Hex(0xffb300);
  marker->raycastTarget = false;
  return marker->gameObject();
}

UILeaderboardPanel* BuildLeaderboard(GameObject* canvas, UIController& controller,
                                     SocialWindowBindings& bindings) {
  Window w = Framed(canvas, "LeaderboardWindow", UIWindows::LeaderboardWindow, LKeys::LEADERBOARD,
                    controller, bindings);
  GameObject* content = w.built.content;
  content->SetActive(false);  // the panel wakes with its parts in place
  auto* panel = content->AddComponent<UILeaderboardPanel>();
  panel->closeWindow = [&controller] { controller.HideWindow(UIWindows::LeaderboardWindow); };
  const float top = w.area.y / 2;
  panel->globalLeaderboardArrow = Tab(
      content, "GlobalTab", {-140, top - 28}, LKeys::GLOBAL,
      [panel] { panel->ShowGlobalLeaderboard(); }, bindings);
  panel->weeklyLeaderboardArrow = Tab(
      content, "WeeklyTab", {140, top - 28}, LKeys::WEEKLY,
      [panel] { panel->ShowWeeklyLeaderboard(); }, bindings);
  // Heights below the content's top edge: the tabs end at 54, their markers at 63, and the list
  // runs from 70 to 320. Changing the list's height also moves the player's own place, which is
  // positioned from it.
  const Vec2 listSize{w.area.x - 20, 250};
  const Vec2 listCentre{0, top - 70 - listSize.y / 2};
  // Both lists fill the same rectangle, so one has to be hidden while the other is on view.
  panel->globalLeaderboardScrollView =
      MakeRecyclingList(content, "GlobalList", listCentre, listSize, 56);
  panel->weeklyLeaderboardScrollView =
      MakeRecyclingList(content, "WeeklyList", listCentre, listSize, 56);
  // The box is 170 high and centred 90 below the list's bottom edge, so it begins 5 below the
  // list.
  GameObject* own =
      MakeRect(content, "OwnRank", {0, listCentre.y - listSize.y / 2 - 90}, {listSize.x, 170});
  auto* ownBack = own->AddComponent<engine::Image>();
  ownBack->color = engine::Color::Hex(0xffe0a3);
  ownBack->raycastTarget = false;
  FollowLanguage(InkLabel(own, "Title", {0, 68}, {listSize.x - 20, 30}, 22), LKeys::YOURRANK);
  for (int i = 0; i < UILeaderboardPanel::kAroundCount; ++i) {
    UILeaderboardItem* cell = UILeaderboardItem::Create(own, listSize.x - 20, 42);
    // Rows step down by 46, a 42-high cell and a gap of 4: centres at 30, -16 and -62. The last
    // row ends at -83, just inside the box's bottom at -85, so a larger kAroundCount needs a
    // taller box.
    cell->transform().SetAnchoredPosition({0, 30 - 46.f * static_cast<float>(i)});
    cell->gameObject()->SetActive(false);
    // Cells are stored from top to bottom and start hidden.
    panel->ownRankCells.push_back(cell);
  }
  panel->ownRankRoot = own;
  // From here OnEnable can run, and it opens the global tab at once; the arrows, lists and
  // own-place cells must all be assigned before this line.
  content->SetActive(true);
  return panel;
}

UIFriendsPanel* BuildFriends(GameObject* canvas, UIController& controller,
                             SocialWindowBindings& bindings) {
  Window w = Framed(canvas, "FriendsWindow", UIWindows::FriendsWindow, LKeys::FRIENDS, controller,
                    bindings);
  GameObject* content = w.built.content;
  // The friend panel is added further down, after the controls it points to, and stays asleep
  // until the last pointer is set.
  content->SetActive(false);
  const float top = w.area.y / 2;
  const float left = -w.area.x / 2;
  FollowLanguage(InkLabel(content, "FriendCodeCaption", {left + 150, top - 26}, {290, 44}, 22,
                          engine::TextAnchor::MiddleLeft),
                 LKeys::FRIENDCODE);
  engine::Text* code = InkLabel(content, "FriendCode", {40, top - 26}, {300, 44}, 30);
  code->fontStyle = engine::FontStyle::Bold;
  BuiltButton copy = MakeStyledButton(content, "CopyButton", {w.area.x / 2 - 100, top - 26},
                                      {180, 48}, "yellow", "button");
  FollowLanguage(copy.label, LKeys::COPY);
  copy.label->fontSize = 22;

  // The field spans 10 to 490 from the left edge and the add button 510 to 690, so the two move
  // together if either width changes.
  GameObject* field = MakeRect(content, "AddFriendField", {left + 250, top - 84}, {480, 52});
  field->AddComponent<engine::Image>()->sprite = "UI/text_line_bg";
  auto* input = field->AddComponent<engine::InputField>();
  input->contentType = engine::InputField::ContentType::Alphanumeric;
  input->characterLimit = 16;
  engine::Text* typed = MakeRect(field, "Text", {0, 0}, {440, 48})->AddComponent<engine::Text>();
  typed->fontSize = 26;
  typed->raycastTarget = false;
  input->textComponent = typed;
  engine::Text* hint =
      MakeRect(field, "Placeholder", {0, 0}, {440, 48})->AddComponent<engine::Text>();
  FollowLanguage(hint, LKeys::ADDFRIENDBYCODE);
  hint->fontSize = 22;
  hint->fontStyle = engine::FontStyle::Italic;
  hint->color = engine::Color::White().WithAlpha(0.7f);
  hint->raycastTarget = false;
  input->placeholder = hint;
  BuiltButton add = MakeStyledButton(content, "AddFriendButton", {left + 600, top - 84}, {180, 52},
                                     "green", "button");
  FollowLanguage(add.label, LKeys::ADD);
  add.label->fontSize = 24;

  auto* panel = content->AddComponent<UIFriendsPanel>();
  panel->closeWindow = [&controller] { controller.HideWindow(UIWindows::FriendsWindow); };
  panel->friendCodeLabel = code;
  panel->addFriendField = input;
  panel->addFriendButton = add.button;
  panel->copyCodeButton = copy.button;
  // The 130 taken off the height leaves room for the code row and the add row. The list sits 4
  // above the bottom, so its top is 126 below the content's top, 16 under the field.
  const Vec2 listSize{w.area.x - 20, w.area.y - 130};
  panel->friendsPanelScrollView = MakeRecyclingList(
      content, "FriendsList", {0, -w.area.y / 2 + listSize.y / 2 + 4}, listSize, 64);
  content->SetActive(true);
  return panel;
}

UIAchievementsPanel* BuildAchievements(GameObject* canvas, UIController& controller,
                                       SocialWindowBindings& bindings) {
  Window w = Framed(canvas, "AchievementsWindow", UIWindows::AchievementsWindow,
                    LKeys::ACHIEVEMENTS, controller, bindings);
  GameObject* content = w.built.content;
  content->SetActive(false);
  auto* panel = content->AddComponent<UIAchievementsPanel>();
  panel->closeWindow = [&controller] { controller.HideWindow(UIWindows::AchievementsWindow); };
  // With no controls above it, this list takes the whole content, less a margin of 10 at the sides
  // and 4 at top and bottom.
  panel->achivementsPanelScrollView =
      MakeRecyclingList(content, "AchievementsList", {0, 0}, {w.area.x - 20, w.area.y - 8}, 80);
  content->SetActive(true);
  return panel;
}

// A banner pinned to the top of the canvas, hidden above it.
GameObject* Banner(GameObject* canvas, std::string name, Vec2 size) {
  GameObject* root = MakeRect(canvas, std::move(name), {0, 0}, size);
  // Anchored to the middle of the canvas's top edge, so y = 0 is centred on that edge and a
  // positive y lies above the screen.
  root->transform().SetAnchors({0.5f, 1});
  root->AddComponent<engine::Image>()->sprite = "UI/toast_bg";
  return root;
}

UIGameNotification* BuildGameNotification(GameObject* canvas) {
  GameObject* holder = MakeStretched(canvas, "GameNotification");
  holder->SetActive(false);
  GameObject* root = Banner(holder, "NotificationRoot", {640, 80});
  auto* banner = holder->AddComponent<UIGameNotification>();
  banner->notificationRoot = root;
  // Must exceed half the banner's height to hide it: at 140 the 80-high banner's lower edge is 100
  // above the screen.
  banner->hideYPosition = 140;
  banner->statusLabel = MakeStyledLabel(root, "Status", {0, 0}, {600, 64}, "toast");
  // Starts the banner off screen; Banner itself leaves it at y = 0, where its lower half would
  // show.
  root->transform().SetAnchoredPosition({0, banner->hideYPosition});
  holder->SetActive(true);
  return banner;
}

UIAchievementsNotification* BuildAchievementBanner(GameObject* canvas) {
  GameObject* holder = MakeStretched(canvas, "AchievementsNotification");
  holder->SetActive(false);
  GameObject* root = Banner(holder, "AchievementsRoot", {640, 110});
  auto* banner = holder->AddComponent<UIAchievementsNotification>();
  banner->achievementsRoot = root;
  // Larger than for the other banner because this one is 110 high; its lower edge rests 115 above
  // the screen.
  banner->hideYPosition = 170;
  auto* flash = MakeRect(root, "Flash", {0, 0}, {640, 110})->AddComponent<engine::Image>();
  flash->sprite = "UI/winner_glow";
  flash->raycastTarget = false;
  // The flash covers the whole banner and starts switched off.
  flash->gameObject()->SetActive(false);
  banner->flashAnimation = flash->gameObject();
  banner->icon = MakeRect(root, "Icon", {-250, 0}, {80, 80})->AddComponent<engine::Image>();
  banner->icon->preserveAspect = true;
  banner->icon->raycastTarget = false;
  // The texts begin at -200, 10 to the right of the icon's edge at -210.
  engine::Text* heading = MakeStyledLabel(root, "Heading", {50, 22}, {500, 40}, "toast");
  FollowLanguage(heading, LKeys::ACHIEVEMENTUNLOCKED);
  banner->achievementsNameLabel = MakeStyledLabel(root, "Name", {50, -22}, {500, 40}, "toast");
  root->transform().SetAnchoredPosition({0, banner->hideYPosition});
  holder->SetActive(true);
  return banner;
}

}  // namespace

void UseSocialSources(SocialSources sources) {
  sources_ = sources;
}

SocialSources CurrentSocialSources() {
  return sources_;
}

SocialWindows BuildSocialWindows(GameObject* canvas, UIController& controller) {
  // Comes first because the three window builders store their subscriptions in it. The banners
  // have no buttons and do without.
  auto* bindings = canvas->AddComponent<SocialWindowBindings>();
  SocialWindows windows;
  windows.leaderboard = BuildLeaderboard(canvas, controller, *bindings);
  windows.friends = BuildFriends(canvas, controller, *bindings);
  windows.achievements = BuildAchievements(canvas, controller, *bindings);
  windows.achievementBanner = BuildAchievementBanner(canvas);
  windows.notification = BuildGameNotification(canvas);
  return windows;
}

}  // namespace bluff
