// The main menu: the player's bar (picture, name, level and XP bar, coins), the round buttons of
// news, rules, how to play and the daily reward, the three tables, the row of menu buttons, and
// the table and notice panels over the tables.
#include "game/scenes/title_scene_pages.h"
#include "game/ui/ui_builders.h"
#include "game/ui/ui_page_builders.h"

namespace bluff {

using MarloUiFramework::UIButton;
namespace {

using engine::GameObject;
using engine::Vec2;
using Controller = IntroScreenUIController;

// Each value is both a button's caption and the amount passed to OnChooseCoins. The row in
// TablePanel is spaced for five: a sixth button would be centred at 504, outside the 860-wide
// strip.
constexpr int kStakes[] = {50, 100, 250, 500, 1000};
constexpr float kRoundIconSize = 66;
constexpr engine::Color kGold = engine::Color::Hex(0xffe082);
constexpr engine::Color kInk = engine::Color::Hex(0x3c2a1a);
constexpr engine::Color kLight = engine::Color::Hex(0xf4ecdc);

// A label whose text and colour the code sets (a styled label would take its style's colour).
engine::Text* Number(GameObject* parent, std::string name, Vec2 centre, Vec2 size,
                     engine::Color color = kInk, int fontSize = 26) {
  auto* label = MakeRect(parent, std::move(name), centre, size)->AddComponent<engine::Text>();
  // Shown until the controller writes the real value, and so also what name and version labels
  // hold at first.
  label->text = "0";
  label->color = color;
  label->fontSize = fontSize;
  // The box is fixed while names and coin counts vary in length, so the text is fitted to it.
  label->bestFit = true;
  label->raycastTarget = false;
  return label;
}

void PlayerBar(TitlePages& pages, GameObject* page) {
  // `c` is itself a reference, so the callbacks that capture it by reference refer to the
  // controller, not to a local that ends with this function. The controller must outlive the
  // buttons.
  Controller& c = pages.controller;
  GameObject* bar = MakeRect(page, "PlayerBar", {-420, 300}, {400, 100});
  MakeStyledImage(bar, "panelDark");
  c.mainMenuProfileImage = MakePicture(bar, "Picture", {-150, 0}, {84, 84}, "Avatars/avatar_00");
  c.mainMenuProfileNameLabel = Number(bar, "Name", {40, 22}, {260, 40}, kLight, 28);
  c.mainMenuProfileNameLabel->alignment = engine::TextAnchor::MiddleLeft;
  c.mainMenuProfileNameLabel->fontStyle = engine::FontStyle::Bold;
  c.mainMenuLevelLabel = Number(bar, "Level", {40, -8}, {260, 28}, kGold, 20);
  c.mainMenuLevelLabel->alignment = engine::TextAnchor::MiddleLeft;
  MakePicture(bar, "XPBar", {40, -34}, {260, 16}, "UI/bar_bg");
  // Track and fill share one centre and size, and the fill is made second to lie on top. Its
  // horizontal fill amount then reads directly as progress: 0 shows an empty track, 0.5 covers 130
  // of the 260 units.
  engine::Image* fill = MakePicture(bar, "XPFill", {40, -34}, {260, 16}, "UI/bar_fill");
  fill->fillMethod = engine::Image::FillMethod::Horizontal;
  fill->SetFillAmount(0);
  c.mainMenuProfileLevelSlider = fill;

  GameObject* coins = MakeRect(page, "CoinsBar", {340, 300}, {220, 70});
  coins->AddComponent<engine::Image>()->sprite = "UI/text_line_bg";
  MakePicture(coins, "CoinIcon", {-88, 0}, {56, 56}, "UI/coin");
  c.mainMenuCoinsLabel = Number(coins, "Coins", {20, 0}, {150, 50}, kGold, 30);
  c.mainMenuCoinsLabel->fontStyle = engine::FontStyle::Bold;
  CaptionButton(pages, page, "FreeCoinsButton", {120, 300}, {196, 70}, "yellow", LKeys::FREECOINS,
                [&c] { c.ShowRewardAd(); });
  UIButton* settings =
      MakeIconButton(page, "SettingsButton", {590, 300}, "icon_button_settings", pages.bindings);
  pages.bindings.Bind(settings, [&c] { c.ShowSettingsScreen(); });
  // The picture opens the profile, like the profile button.
  c.mainMenuProfileImage->raycastTarget = true;
  // The button goes on the picture's own object, so the controller's image pointer covers both the
  // avatar shown and the area that takes the tap.
  auto* picture = c.mainMenuProfileImage->gameObject()->AddComponent<UIButton>();
  pages.bindings.Bind(picture, [&c] { c.ShowPlayerProfileWindow(); });
}

// The round buttons between the player's bar and the free coins: news (online game mode only),
// the rules and how to play; and the daily reward beside the coins.
void IconRow(TitlePages& pages, GameObject* page) {
  Controller& c = pages.controller;
  struct Icon {
    const char* name;
    float x;
    const char* sprite;
    // A pointer to a controller method, which lets a single loop bind buttons with different
    // actions.
    void (Controller::*action)();
    bool onlineOnly;
  };
  // Centres are 76 apart and the icons are 66 wide, which leaves gaps of 10. A new entry has to
  // fit between the player's bar and the free-coins button.
  const Icon icons[] = {
      {"NewsButton", -170, "icon_button_info", &Controller::ShowTitleNewsWindow, true},
      {"RulesButton", -94, "icon_button_rules", &Controller::ShowGameRulesWindow, false},
      {"HowToPlayButton", -18, "icon_button_help", &Controller::ShowHowToPlayWindow, false}};
  for (const Icon& icon : icons) {
    UIButton* button =
        MakeIconButton(page, icon.name, {icon.x, 300}, icon.sprite, pages.bindings, kRoundIconSize);
    // The method pointer is copied into the callback because `icons` is a local array that is gone
    // by the time anyone taps.
    pages.bindings.Bind(button, [&c, action = icon.action] { (c.*action)(); });
    // The controller receives the objects that depend on the online mode as a list; of these
    // three, just the news button joins it.
    if (icon.onlineOnly) c.onlineOnlyButtons.push_back(button->gameObject());
  }
  UIButton* reward =
      MakeIconButton(page, "FreeRewardButton", {500, 300}, "wheel", pages.bindings, kRoundIconSize);
  pages.bindings.Bind(reward, [&c] { c.ShowFreeRewardWindow(); });
  // Starts hidden. The controller keeps the object, which is what allows it to be shown later, and
  // it isn't part of the online-only list.
  reward->gameObject()->SetActive(false);
  c.freeRewardButton = reward->gameObject();
}

void TableCards(TitlePages& pages, GameObject* page) {
  Controller& c = pages.controller;
  GameObject* tables = MakeRect(page, "Tables", {0, 40}, {1280, 340});
  // Covers the three cards alone, so switching this object off leaves the player's bar, the round
  // buttons and the menu row in place.
  c.mTitleScreen = tables;
  struct Card {
    const char* name;
    LKeys title;
    void (Controller::*edit)();
    const char* style;
  };
  // The order is significant: a card's position is also its index in the controller's label arrays
  // and the argument to LoadGameScene. Online is 0, offline 1 and private 2, so reordering the
  // rows would load a different table than the title says.
  const Card cards[] = {
      {"OnlineTable", LKeys::PLAYONLINE, &Controller::OnSetTableSettings, "blue"},
      {"OfflineTable", LKeys::PLAYOFFLINE, &Controller::OnSetTableSettings1, "green"},
      {"PrivateTable", LKeys::PRIVATETABLE, &Controller::OnSetTableSettings2, "yellow"}};
  for (int i = 0; i < 3; ++i) {
    const Card& card = cards[i];
    // Centres fall at -400, 0 and 400; with a width of 360 that leaves 40 between neighbours.
    GameObject* panel = MakeRect(tables, card.name, {-400.f + 400.f * float(i), 0}, {360, 330});
    MakeStyledImage(panel, "panel");
    FittedLabel(panel, "Title", {0, 118}, {310, 52}, "title", card.title);
    FittedLabel(panel, "SeatsCaption", {-60, 62}, {180, 40}, "body", LKeys::PLAYERS);
    c.mNumberOfPlayersLabel[size_t(i)] = Number(panel, "Seats", {100, 62}, {90, 40});
    MakePicture(panel, "CoinIcon", {-60, 14}, {44, 44}, "UI/coin");
    c.mCoinsTextLabel[size_t(i)] = Number(panel, "Stake", {60, 14}, {160, 40});
    // Copied out of the local table so that the callback doesn't refer to a card that no longer
    // exists.
    const auto edit = card.edit;
    CaptionButton(pages, panel, "EditButton", {0, -40}, {300, 56}, "grey", LKeys::CHOOSESTAKE,
                  [&c, edit] { (c.*edit)(); });
    // `i` is captured by value, so each button keeps its own table index after the loop has moved
    // on.
    CaptionButton(pages, panel, "PlayButton", {0, -110}, {240, 60}, card.style, LKeys::JOIN,
                  [&c, i] { c.LoadGameScene(i); });
  }
}

void MenuRow(TitlePages& pages, GameObject* page) {
  Controller& c = pages.controller;
  struct Entry {
    const char* name;
    LKeys caption;
    void (Controller::*action)();
  };
  const Entry entries[] = {
      {"ShareButton", LKeys::SHARE, &Controller::ShareTheGame},
      {"AchievementsButton", LKeys::ACHIEVEMENTS, &Controller::ShowAchievementsWindow},
      {"StoreButton", LKeys::STORE, &Controller::ShowStoreWindow},
      {"FriendsButton", LKeys::FRIENDS, &Controller::ShowFriendsWindow},
      {"ProfileButton", LKeys::PLAYERSTATS, &Controller::ShowPlayerProfileWindow},
      {"LeaderboardButton", LKeys::LEADERBOARD, &Controller::ShowLeaderboardWindow}};
  // The bound is written by hand and must match the number of entries. Centres run from -525 to
  // 525 in steps of 210, so buttons 196 wide stand 14 apart.
  for (int i = 0; i < 6; ++i) {
    const auto action = entries[i].action;
    UIButton* button =
        CaptionButton(pages, page, entries[i].name, {-525.f + 210.f * float(i), -196}, {196, 60},
                      "grey", entries[i].caption, [&c, action] { (c.*action)(); });
    // The entire row goes on the online-only list, next to the news button from IconRow.
    c.onlineOnlyButtons.push_back(button->gameObject());
  }
  c.versionLabel = Number(page, "Version", {-530, 234}, {160, 26}, kLight, 18);
  c.versionLabel->alignment = engine::TextAnchor::MiddleLeft;
}

// Builds one message panel whose OK button runs `back` on the controller. The caller must keep the
// returned object, since the panel starts hidden and is shown through that pointer.
GameObject* NoticePanel(TitlePages& pages, GameObject* page, std::string name, LKeys title,
                        LKeys body, void (Controller::*back)()) {
  Controller& c = pages.controller;
  GameObject* panel = MakeRect(page, std::move(name), {0, 10}, {640, 360});
  MakeStyledImage(panel, "dialog");
  FittedLabel(panel, "Title", {0, 110}, {540, 60}, "title", title);
  FittedLabel(panel, "Body", {0, 20}, {540, 90}, "body", body);
  CaptionButton(pages, panel, "OkButton", {0, -110}, {220, 70}, "green", LKeys::OK,
                [&c, back] { (c.*back)(); });
  panel->SetActive(false);
  return panel;
}

void TablePanel(TitlePages& pages, GameObject* page) {
  Controller& c = pages.controller;
  GameObject* panel = MakeRect(page, "TableScreen", {0, 10}, {900, 460});
  MakeStyledImage(panel, "dialog");
  FittedLabel(panel, "Title", {0, 175}, {700, 60}, "title", LKeys::CHOOSESTAKE);
  FittedLabel(panel, "SeatsCaption", {0, 122}, {500, 36}, "body", LKeys::PLAYERS);
  MakePicture(panel, "StakesIcon", {0, 2}, {40, 40}, "UI/coin");
  // Kept in seat order, in step with the captions below: index 0 is captioned 2 and calls
  // On2PlayerMode, index 2 is captioned 4 and calls On4PlayerMode.
  void (Controller::*modes[])() = {&Controller::On2PlayerMode, &Controller::On3PlayerMode,
                                   &Controller::On4PlayerMode};
  for (int i = 0; i < 3; ++i) {
    BuiltButton seat =
        MakeStyledButton(panel, std::to_string(i + 2) + "Players", {-220.f + 220.f * float(i), 70},
                         {190, 80}, "blue", "button");
    // Digits need no translation, so the caption is set directly instead of through a localization
    // key.
    seat.label->text = std::to_string(i + 2);
    const auto mode = modes[i];
    pages.bindings.Bind(seat.button, [&c, mode] { (c.*mode)(); });
    engine::Image* tick =
        MakePicture(seat.button->gameObject(), "Tick", {70, 26}, {44, 44}, "Icons/icon_tick");
    // The horizontal fill lets a tick be revealed gradually. The controller gets both the object,
    // to switch it on or off, and the image, to change its fill, under the same index as the mode.
    tick->fillMethod = engine::Image::FillMethod::Horizontal;
    c.mModeTicks[size_t(i)] = tick->gameObject();
    c.mModeTickImages[size_t(i)] = tick;
  }
  GameObject* stakes = MakeRect(panel, "Stakes", {0, -66}, {860, 110});
  for (size_t k = 0; k < std::size(kStakes); ++k) {
    const int stake = kStakes[k];
    // Index 0 is centred at -336 and index 4 at 336, each 168 from the next, so the five buttons
    // are symmetric about the strip's centre.
    BuiltButton button =
        MakeStyledButton(stakes, "Stake_" + std::to_string(stake), {-336.f + 168.f * float(k), 0},
                         {150, 96}, "green", "button");
    button.label->text = std::to_string(stake);
    // Passes the amount itself, not its place in the row, so the order of kStakes affects the
    // layout alone.
    pages.bindings.Bind(button.button, [&c, stake] { c.OnChooseCoins(stake); });
  }
  BuiltButton close = MakeStyledButton(panel, "CloseButton", {410, 190}, {72, 72}, "iconClose");
  pages.bindings.Bind(close.button, [&c] { c.CloseTableSettings(); });
  // Hidden until the controller opens it through mTableScreen, the pointer stored next.
  panel->SetActive(false);
  c.mTableScreen = panel;
}

}  // namespace

// Builds the page from back to front: backdrop first, then bar, icons, cards and menu row, and
// last the table and notice panels, which have to lie over the cards. The screen joins the
// controller's list once its parts exist and their pointers are set.
void BuildMainMenuScreen(TitlePages& pages) {
  Controller& c = pages.controller;
  UIScreen* screen = CreateScreen(pages.canvas, "MainMenuScreen", UIScreens::MainMenuScreen);
  GameObject* page = screen->gameObject();
  TitleBackdrop(page);
  PlayerBar(pages, page);
  IconRow(pages, page);
  TableCards(pages, page);
  MenuRow(pages, page);
  TablePanel(pages, page);
  c.mNotEnoughCoins = NoticePanel(pages, page, "NotEnoughCoins", LKeys::ALERT,
                                  LKeys::NOTENOUGHCOINS, &Controller::BackFromNotEnoughCoins);
  c.mNoInternetFoundScreen =
      NoticePanel(pages, page, "NoInternetFound", LKeys::NONET, LKeys::CHECKCONNECTION,
                  &Controller::BackFromNoInternetFound);
  c.screens.push_back(screen);
}

}  // namespace bluff
