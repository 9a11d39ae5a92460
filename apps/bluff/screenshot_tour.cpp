#include "screenshot_tour.h"

#include "screenshot_social.h"
#include "screenshot_title_menus.h"
#include "screenshot_wheels.h"

#include <spdlog/spdlog.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "game/common/game.h"
#include "game/economy/ads_manager.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/game_scene_hud.h"
#include "game/scenes/intro_screen_ui_controller.h"
#include "game/table/game_manager.h"
#include "game/table/table_chat.h"
#include "game/table/rematch_handlers.h"
#include "game/table/table_panels.h"
#include "game/table/table_setup.h"
#include "game/ui/dialog_box.h"
#include "game/ui/game_scene_ui_controller.h"
#include "game/ui/keyboard_play.h"
#include "game/ui/language_code.h"
#include "game/ui/ui_advert_hooks.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_chat_panel.h"

namespace bluff {
namespace {

constexpr float kStep = 1.f / 30.f;  // game time per tour frame

class Tour {
 public:
  Tour(platform::sdl::SdlApp& app, engine::Engine& engine, std::filesystem::path dir)
      : app_(app), engine_(engine), dir_(std::move(dir)) {}

  void Wait(double seconds) {
    for (double t = 0; t < seconds; t += kStep) app_.Step(engine_, kStep);
  }
  bool WaitFor(const std::function<bool()>& done, double limit) {
    for (double t = 0; t < limit; t += kStep) {
      if (done()) return true;
      app_.Step(engine_, kStep);
    }
    return done();
  }
  void Shot(const std::string& name) {
    std::string error;
    const auto file = dir_ / name;
    std::filesystem::create_directories(file.parent_path());
    if (app_.SaveScreenshot(file, &error)) {
      spdlog::info("tour: saved {}", file.string());
      std::printf("bluff: saved %s\n", file.string().c_str());
    } else {
      spdlog::error("tour: {} not saved: {}", name, error);
      failed_ = true;
    }
  }
  void Miss(const std::string& stop) {
    spdlog::error("tour: {} did not happen", stop);
    failed_ = true;
  }
  bool failed() const { return failed_; }
  engine::Engine& engine() const { return engine_; }
  ShotSteps Steps() {
    return {[this](double s) { Wait(s); }, [this](const std::string& f) { Shot(f); },
            [this](const std::string& m) { Miss(m); }};
  }

  // The online notices over the live table, each put up for its picture and taken down.
  void OnlineNotices() {
    GameManager* g = game();
    if (!g || !g->scene().mDisconnectedDialog) return Miss("the online notices");
    g->ShowPlayerQuitToast(g->scene().NameAt(2));
    Wait(0.3);
    Shot("leave_notice.png");
    g->ClosePlayerQuitToast();
    g->FetchingLatestData();
    Wait(0.3);
    Shot("fetch_dialog.png");
    g->FetchedLatestData();
    g->scene().mDisconnectedDialog->SetActive(true);
    Wait(0.3);
    Shot("disconnected_dialog.png");
    g->scene().mDisconnectedDialog->SetActive(false);
  }

  GameManager* game() const { return engine_.FindObjectOfType<GameManager>(); }
  TableSetup* setup() const { return engine_.FindObjectOfType<TableSetup>(); }
  GameSceneUIController* hud() const { return engine_.FindObjectOfType<GameSceneUIController>(); }
  IntroScreenUIController* title() const {
    return engine_.FindObjectOfType<IntroScreenUIController>();
  }
  bool OnMainMenu() const {
    return title() && Game::uiScreen() == UIScreens::MainMenuScreen && !Game::tweeningUI;
  }
  // A title-scene object by its path under the title's canvas.
  static engine::GameObject* TitleObject(const std::string& path) {
    engine::GameObject* canvas = engine::GameObject::Find("TitleCanvas");
    return canvas ? canvas->FindChild(path) : nullptr;
  }

  bool LocalTurn() const {
    GameManager* g = game();
    return g && g->isLocalTurn && g->scene().mLocalActionButtons &&
           g->scene().mLocalActionButtons->activeInHierarchy() && !Shown(g->scene().mBluffWindow) &&
           !Shown(g->scene().mOpenWindow);
  }
  static bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
  static bool Press(engine::GameObject* o) {
    return KeyboardPlay::Press(o ? o->GetComponent<engine::Button>() : nullptr);
  }
  // A styled button's press, as its tap ends (the pages bind onButtonPress).
  static bool Tap(engine::GameObject* o) {
    auto* button = o ? o->GetComponent<MarloUiFramework::UIButton>() : nullptr;
    if (!button || !o->activeInHierarchy()) return false;
    button->onButtonPress.Invoke();
    return true;
  }
  int MarkersShown() const {
    int shown = 0;
    for (PlayerBluff* marker : game()->scene().mPlayerBluffs)
      if (marker && marker->gameObject()->activeInHierarchy()) ++shown;
    return shown;
  }

  // Lays the first `n` cards of the hand, claiming `rank` when the picker asks.
  void Lay(int n, const std::string& rank = "Q") {
    GameManager* g = game();
    for (int i = 0; i < n && i < static_cast<int>(g->scene().mPlayer1Hand->childCount()); ++i)
      Press(g->scene().mPlayer1Hand->GetChild(static_cast<size_t>(i)));
    Wait(0.3);
    Press(g->scene().mLayButton);
    if (WaitFor([&] { return Shown(g->scene().mBluffWindow); }, 0.6)) {
      Wait(0.6);
      Press(g->scene().mBluffWindow->FindChild("Dialog/Ranks/Rank_" + rank));
    }
    Wait(1.2);
  }
  void Call(int slot) {
    GameManager* g = game();
    Press(g->scene().mCallButton);
    WaitFor([&] { return Shown(g->scene().mOpenWindow); }, 2);
    Wait(0.8);
    Press(g->scene().mCardsInOpenView[static_cast<size_t>(slot)]->gameObject());
  }
  bool CanCall() const { return Shown(game()->scene().mCallButton); }
  bool CanLay() const { return Shown(game()->scene().mLayButton); }

  // One local turn of a plain player: calls now and then, else lays one to three cards.
  void PlayLocalTurn() {
    GameManager* g = game();
    ++turns_;
    if (CanCall() && turns_ % 3 == 0) {
      Call(0);
      WaitFor([&] { return !Shown(g->scene().mOpenWindow); }, 8);
      return;
    }
    if (CanLay()) {
      Lay(1 + turns_ % 3);
      return;
    }
    if (Shown(g->scene().mPassButton)) Press(g->scene().mPassButton);
    Wait(0.5);
  }

 private:
  platform::sdl::SdlApp& app_;
  engine::Engine& engine_;
  std::filesystem::path dir_;
  bool failed_ = false;
  int turns_ = 0;
};

bool ShootTitleScene(Tour& tour) {
  if (!tour.WaitFor([&] { return tour.title() != nullptr; }, 10)) {
    tour.Miss("the title scene");
    return false;
  }
  tour.Wait(0.6);
  tour.Shot("splash.png");
  IntroScreenUIController& title = *tour.title();
  if (tour.WaitFor([&] { return Tour::Shown(title.selectLangButtons); }, 8)) {
    tour.Wait(0.5);
    tour.Shot("login.png");
    Tour::Tap(title.selectLangButtons->FindChild("LanguageButtons/Lang_English"));
    if (tour.WaitFor([&] { return Tour::Shown(engine::GameObject::Find("GuestLoginWindow")); },
                     8)) {
      tour.Wait(0.8);
      if (title.guestAvatars.size() > 2) Tour::Tap(title.guestAvatars[2].button->gameObject());
      if (title.guestNameInputField) title.guestNameInputField->SetText("Tove");
      tour.Wait(0.4);
      tour.Shot("guest_login.png");
      Tour::Tap(engine::GameObject::Find("SubmitButton"));
    } else {
      tour.Miss("the guest login window");
    }
  } else {
    tour.Miss("the first-run language choice (a stored login?)");
  }
  if (!tour.WaitFor([&] { return tour.OnMainMenu(); }, 30)) {
    tour.Miss("the main menu");
    return false;
  }
  tour.Wait(1.6);
  tour.Shot("main_menu.png");
  title.ShowSettingsScreen();
  tour.Wait(1.2);
  tour.Shot("settings.png");
  // The main menu and the settings in every language, to see that every label fits.
  for (LanguageCode code : kLanguageCodes) {
    const std::string suffix = "_" + std::string(LanguageCodeName(code)) + ".png";
    title.ChangeLanguage(code);
    tour.Wait(0.3);
    tour.Shot("languages/settings" + suffix);
    title.ShowScreen(UIScreens::MainMenuScreen);
    tour.Wait(1.2);
    tour.Shot("languages/main_menu" + suffix);
    title.ShowSettingsScreen();
    tour.Wait(1.2);
  }
  title.ChangeLanguage(LanguageCode::en);
  title.ShowScreen(UIScreens::MainMenuScreen);
  tour.Wait(1.2);
  ShootTitleMenus(
      title, {[&](double s) { tour.Wait(s); }, [&](const std::string& file) { tour.Shot(file); }});
  ShootDailyRewardWheel(title, tour.Steps());
  // The table choice of the offline table: four seats, then the stake.
  Tour::Tap(Tour::TitleObject("MainMenuScreen/Tables/OfflineTable/EditButton"));
  tour.Wait(0.8);
  Tour::Tap(Tour::TitleObject("MainMenuScreen/TableScreen/4Players"));
  tour.Wait(0.5);
  tour.Shot("table_choice.png");
  Tour::Tap(Tour::TitleObject("MainMenuScreen/TableScreen/Stakes/Stake_100"));
  tour.Wait(1.5);
  Tour::Tap(Tour::TitleObject("MainMenuScreen/Tables/OfflineTable/PlayButton"));
  return true;
}

// The house adverts over the table: the interstitial once it can be skipped, a rewarded video
// counting down and when it has paid, and the banner strip.
void ShootAdverts(Tour& tour) {
  AdsManager* ads = AdsManager::instance();
  if (!ads ||
      !tour.WaitFor([&] { return ads->interstitialAdReady() && ads->rewardVideoReady(); }, 5)) {
    tour.Miss("the adverts");
    return;
  }
  FullScreenAdvert& page = *ads->screens().fullScreen;
  ads->ShowInterstitial([](bool) {});
  if (tour.WaitFor([&] { return page.showing(); }, 2)) {
    tour.Wait(6);
    tour.Shot("advert_interstitial.png");
    page.skipButton->onButtonPress.Invoke();
  } else {
    tour.Miss("the interstitial");
  }
  tour.Wait(0.5);
  ads->ShowRewardVideo([](RewardAdCallback) {});
  if (tour.WaitFor([&] { return page.showing(); }, 2)) {
    tour.Wait(4);
    tour.Shot("advert_rewarded.png");
    tour.WaitFor([&] { return page.rewardBadge->activeInHierarchy(); }, 15);
    tour.Wait(0.3);
    tour.Shot("advert_reward_earned.png");
    tour.WaitFor([&] { return !page.showing(); }, 5);
  } else {
    tour.Miss("the rewarded video");
  }
  UIAdvertHooks::SetBannerVisible(true);
  if (tour.WaitFor([&] { return ads->screens().banner->showing(); }, 2)) {
    tour.Wait(0.3);
    tour.Shot("advert_banner.png");
  } else {
    tour.Miss("the banner");
  }
  UIAdvertHooks::SetBannerVisible(false);
  tour.Wait(0.3);
}

// The private-table screens, filled as a player would see them; shown one by one without a room
// service (the tour has none), then taken down.
void ShootPrivateTableScreens(Tour& tour, TableSetup& setup) {
  const TableSetupPanels& panels = setup.panels();
  auto shoot = [&](engine::GameObject* panel, const char* file) {
    ShowWindow(panel);
    tour.Wait(0.6);
    tour.Shot(file);
    HideWindow(panel);
  };
  HideWindow(panels.mTableSelection);
  shoot(panels.mCreateOrJoinScreen, "private_create_or_join.png");
  panels.mJoinRoomInputField->SetText("482");
  shoot(panels.mJoinRoomScreen, "private_join_room.png");
  panels.mCreateOrJoiningLabel->text = "Joining Room";
  setup.mRoomData = 4821;
  setup.ShowRoomSeats(2, 3);
  shoot(panels.mCreatingRoomScreen, "private_joining_room.png");
  panels.mRoomCodeLabel->text = "4821";
  setup.ShowToast("Invitation with code 4821 copied to the clipboard");
  shoot(panels.mRoomCreatedScreen, "private_room_created.png");
  HideWindow(panels.mShareToast);
  panels.mCreateOrJoinFailed->text =
      TableSetup::FailureTitle(TableSetup::PrivateRoomFailure::TableStarted);
  panels.mCreateOrJoinFailedDetail->text =
      TableSetup::FailureDetail(TableSetup::PrivateRoomFailure::TableStarted);
  shoot(panels.mCreateOrJoinFailedScreen, "private_join_failed.png");
  shoot(panels.mNoHostScreen, "private_host_left.png");
}

// The player's preset in its bubble, and a computer seat's answer beside it: presets are pressed
// (each time the window allows) until a computer answers.
void ShootChatBubbles(Tour& tour) {
  GameManager* game = tour.game();
  TableChat* chat = game ? game->GetComponent<TableChat>() : nullptr;
  auto answered = [&] {
    for (int position = 1; position < 4; ++position)
      if (chat->ShownAt(position) >= 0) return true;
    return false;
  };
  for (int press = 0; chat && press < 8 && !answered(); ++press) {
    if (!tour.hud()->IsAnyWindowOpen()) tour.hud()->ShowChatWindow();
    tour.Wait(1.2);
    auto* panel = tour.engine().FindObjectOfType<UIChatPanel>();
    if (!panel || panel->items().size() < 2) break;
    Tour::Tap(panel->items()[press % 2]->gameObject());
    tour.WaitFor(answered, ChatRateLimit::kInterval + 0.5);
  }
  if (!chat || !answered()) return tour.Miss("a computer's answer in the chat");
  tour.Wait(0.4);
  tour.Shot("chat_bubble.png");
}

// The rematch's waiting screen (its clock running) and the not-enough-coins exit, each put up
// over the result for its picture and taken down; the tour leaves before a rematch starts.
void ShootRematchScreens(Tour& tour, TableSetup& setup) {
  engine::GameObject* waiting = setup.game().scene().mRematchWaitScreen;
  ShowWindow(waiting);
  tour.Wait(2.2);
  tour.Shot("rematch_waiting.png");
  HideWindow(waiting);
  // As for a player who cannot pay: the countdown stopped and its line gone.
  if (auto* countdown = setup.game().scene().mResultScreen->GetComponent<RematchTimerHandler>()) {
    countdown->mIsRematchTimer = false;
    HideWindow(countdown->mRematchTimerStrip);
  }
  engine::GameObject* poor = setup.panels().mNotEnoughCoinsForRematchScreen;
  ShowWindow(poor);
  tour.Wait(0.3);
  tour.Shot("rematch_not_enough_coins.png");
  HideWindow(poor);
}

}  // namespace

int RunScreenshotTour(platform::sdl::SdlApp& app, engine::Engine& engine,
                      engine::EventSystem& events, const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  app.Attach(engine, events);
  Tour tour(app, engine, dir);

  // The title scene: splash, first-run language and name, main menu, settings, the table choice;
  // then the offline table at four seats.
  if (!ShootTitleScene(tour)) {
    app.Detach(engine);
    return 1;
  }
  if (!tour.WaitFor([&] { return tour.game() && tour.setup() && tour.hud(); }, 10)) {
    tour.Miss("the game scene");
    app.Detach(engine);
    return 1;
  }
  GameManager* game = tour.game();
  if (!tour.WaitFor([&] { return tour.LocalTurn(); }, 30)) tour.Miss("the first local turn");

  // The rank picker: the first lay of a round names the rank.
  {
    auto hand = game->scene().mPlayer1Hand;
    for (size_t i = 0; i < 2 && i < hand->childCount(); ++i) tour.Press(hand->GetChild(i));
    tour.Wait(0.4);
    tour.Press(game->scene().mLayButton);
    if (tour.WaitFor([&] { return Tour::Shown(game->scene().mBluffWindow); }, 1)) {
      tour.Wait(0.7);
      tour.Shot("rank_picker.png");
      tour.Press(game->scene().mBluffWindow->FindChild("Dialog/Ranks/Rank_K"));
    } else {
      tour.Miss("the rank picker");
    }
    tour.Wait(1.2);
  }

  // Mid-round: the others have answered the claim with their own lays; the last one can be
  // called.
  const bool midRound = tour.WaitFor(
      [&] {
        if (!tour.LocalTurn()) return false;
        if (tour.CanCall() && tour.MarkersShown() >= 1) return true;
        tour.PlayLocalTurn();
        return false;
      },
      120);
  if (midRound) {
    tour.Wait(0.3);
    tour.Shot("match_four_seats.png");
    // The call window after a pick, with its verdict.
    tour.Call(0);
    tour.WaitFor(
        [&] {
          return Tour::Shown(game->scene().mCallerWonBadge) ||
                 Tour::Shown(game->scene().mCallerBustedBadge);
        },
        3);
    tour.Wait(0.4);
    tour.Shot("call_window.png");
    tour.WaitFor([&] { return !Tour::Shown(game->scene().mOpenWindow); }, 8);
  } else {
    tour.Miss("a round with a lay to call");
  }

  tour.WaitFor([&] { return tour.LocalTurn(); }, 30);
  tour.OnlineNotices();

  // A dialog: the quit question, answered with cancel.
  tour.WaitFor([&] { return tour.LocalTurn(); }, 30);
  tour.hud()->QuitGame();
  tour.Wait(0.8);
  tour.Shot("dialog.png");
  DialogBox::CloseDialogWithCancelCallback();
  tour.Wait(0.8);

  // The pause screen with its sound switches.
  tour.hud()->TogglePauseScreen();
  tour.Wait(0.9);
  tour.Shot("pause_screen.png");
  tour.hud()->TogglePauseScreen();
  tour.Wait(0.9);

  // The keys (F1) and the rules.
  tour.hud()->ShowHowToPlayWindow();
  tour.Wait(0.9);
  tour.Shot("keys_help.png");
  tour.hud()->ShowGameRulesWindow();
  tour.Wait(1.6);
  tour.Shot("game_rules.png");
  tour.hud()->ShowChatWindow();
  tour.Wait(1.6);
  tour.Shot("chat_window.png");
  ShootChatBubbles(tour);
  ShootAdverts(tour);
  if (TableSetup* setup = tour.setup()) ShootLuckyDraw(*setup, tour.Steps());

  // The leaderboard, friends and achievements windows over sample data.
  {
    ScreenshotSocialData social;
    const std::pair<UIWindows, const char*> windows[] = {
        {UIWindows::LeaderboardWindow, "leaderboard.png"},
        {UIWindows::FriendsWindow, "friends.png"},
        {UIWindows::AchievementsWindow, "achievements.png"}};
    for (auto [window, file] : windows) {
      tour.hud()->ShowWindow(window);
      tour.Wait(1.8);
      tour.Shot(file);
    }
    tour.hud()->HideAllWindows(false);
    tour.Wait(0.9);
  }

  // Played on to the result.
  const bool ended = tour.WaitFor(
      [&] {
        if (tour.LocalTurn()) tour.PlayLocalTurn();
        return Tour::Shown(game->scene().mResultScreen);
      },
      900);
  if (ended) {
    tour.Wait(1.5);
    tour.Shot("result_screen.png");
    tour.Wait(1);
    tour.Shot("rematch_countdown.png");
    if (TableSetup* s = tour.setup()) ShootRematchScreens(tour, *s);
    if (GameManager* g = tour.game()) {  // a leave while the result shows
      g->ShowPlayerQuitToast(g->scene().NameAt(1));
      tour.Wait(0.3);
      tour.Shot("result_leave_notice.png");
      g->ClosePlayerQuitToast();
    }
    // The way on leads back to the title scene's main menu, with the match's coins.
    engine::GameObject* next = engine::GameObject::Find("ContinueButton");
    if (auto* button = next ? next->GetComponent<MarloUiFramework::UIButton>() : nullptr)
      button->onButtonPress.Invoke();
    if (tour.WaitFor([&] { return tour.OnMainMenu(); }, 6)) {
      tour.Wait(1.5);
      tour.Shot("main_menu_after_match.png");
    } else {
      tour.Miss(std::string("the main menu after the result (continue button ") +
                (next ? "found" : "missing") + ", scene " + engine.activeScene()->name() + ")");
    }
  } else {
    tour.Miss("the result screen");
  }
  if (TableSetup* again = tour.setup()) ShootPrivateTableScreens(tour, *again);
  app.Detach(engine);
  return tour.failed() ? 1 : 0;
}

}  // namespace bluff
