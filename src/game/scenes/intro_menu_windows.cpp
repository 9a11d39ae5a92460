// The windows reached from the title scene's main menu, each behind its checks: the connection
// (the "no internet" dialog) and, for what needs the account, the backend session (the "not
// logged in" alert). Also the news, the free rewards and sharing.
#include <spdlog/spdlog.h>

#include "engine/core/engine.h"
#include "engine/services/platform_services.h"
#include "game/account/achievements_handler.h"
#include "game/account/backend_manager.h"
#include "game/account/player_profile.h"
#include "game/common/game.h"
#include "game/config/game_skin_data.h"
#include "game/economy/ads_manager.h"
#include "game/economy/daily_reward_wheel.h"
#include "game/scenes/intro_screen_ui_controller.h"
#include "game/scenes/title_feedback.h"
#include "game/ui/dialog_box.h"
#include "game/ui/localization.h"

namespace bluff {

// The connection is asked first, and a failure there ends the check without asking for the
// session. With `needsAccount` false, the connection alone decides.
bool IntroScreenUIController::OnlineActionAllowed(bool needsAccount) {
  if (!CheckIfConnectedToInternet(true)) return false;
  return !needsAccount || CheckIfLoggedInToCurrentSession(true);
}

// --- windows with the account --------------------------------------------------------------------

void IntroScreenUIController::ShowLeaderboardWindow() {
  // The banner is hidden before the checks, so it goes even when the window is then refused.
  HideBannerAd();
  if (OnlineActionAllowed(true)) ShowWindow(UIWindows::LeaderboardWindow);
}

void IntroScreenUIController::ShowAchievementsWindow() {
  HideBannerAd();
  if (OnlineActionAllowed(true)) ShowWindow(UIWindows::AchievementsWindow);
}

// Same checks as the leaderboard, but the banner is left as it is.
void IntroScreenUIController::ShowFriendsWindow() {
  if (OnlineActionAllowed(true)) ShowWindow(UIWindows::FriendsWindow);
}

void IntroScreenUIController::ShowStoreWindow() {
  if (OnlineActionAllowed(true)) ShowWindow(UIWindows::StoreWindow);
}

// --- windows without checks ----------------------------------------------------------------------

void IntroScreenUIController::ShowGameRulesWindow() {
  ShowWindow(UIWindows::GameRulesWindow);
}

void IntroScreenUIController::ShowHowToPlayWindow() {
  ShowWindow(UIWindows::HowToPlayWindow);
}

// --- news ----------------------------------------------------------------------------------------

// The newest news item, under a loading overlay that the back key cancels (closing the window).
// An answer that comes after the window was closed changes nothing.
void IntroScreenUIController::ShowTitleNewsWindow() {
  if (!OnlineActionAllowed(true)) return;
  // The overlay's cancel, the backend's answer and the alert's button can all come after this
  // controller is destroyed, so each goes through the weak reference.
  engine::WeakRef<IntroScreenUIController> self(this);
  // Looks the window up afresh at each call. It is false when the controller is gone, when there
  // is no such window and when the window is not active.
  auto newsOpen = [self] {
    IntroScreenUIController* c = self.get();
    const UIWindow* window = c ? c->GetWindow(UIWindows::TitleNewsWindow) : nullptr;
    return window && window->IsActive();
  };
  // The overlay goes up before the window and the request. Cancelling it hides the window, and
  // that is what makes a late answer fail the newsOpen test below.
  DialogBox::ShowLoadingScreen(GetLocTxt(LKeys::FETCHINGNEWS), true, [self] {
    if (IntroScreenUIController* c = self.get()) c->HideWindow(UIWindows::TitleNewsWindow);
  });
  ShowWindow(UIWindows::TitleNewsWindow, [this, self, newsOpen] {
    // Clears the item left from the last opening, so old news does not stand there while the new
    // one is fetched.
    if (titleNewsTitleText) titleNewsTitleText->text.clear();
    if (titleNewsBodyText) titleNewsBodyText->text.clear();
    BackendManager* backend = BackendManager::Current();
    if (!backend) return;
    backend->FetchTitleNews(
        [self, newsOpen](bool found, const std::string& title, const std::string& body) {
          IntroScreenUIController* c = self.get();
          // Drops the answer if the player closed the window while the request was running.
          if (!c || !newsOpen()) return;
          if (found) {
            if (c->titleNewsTitleText) c->titleNewsTitleText->text = title;
            if (c->titleNewsBodyText) c->titleNewsBodyText->text = body;
            // The overlay may already be gone by now, so it is hidden only if it is still showing.
            if (DialogBox::showingLoadingScreen()) DialogBox::HideLoadingScreen();
            return;
          }
          // With nothing found, the title and body are ignored, and the news window stays until
          // the player answers this alert.
          DialogBox::Show(GetLocTxt(LKeys::ALERT), GetLocTxt(LKeys::NONEWS), GetLocTxt(LKeys::OK),
                          [self](bool, bool) {
                            // The player may leave the alert open for a while, so the controller
                            // is looked up again rather than reusing `c`.
                            if (IntroScreenUIController* again = self.get())
                              again->HideWindow(UIWindows::TitleNewsWindow);
                          });
        });
  });
}

// --- free rewards --------------------------------------------------------------------------------

void IntroScreenUIController::ShowFreeRewardWindow() {
  HideBannerAd();
  // Without a reward manager nothing opens, though the banner is already hidden.
  if (!OnlineActionAllowed(true) || !freeRewardManager) return;
  PlayTapSound();
  ShowWindow(UIWindows::DailyRewardWindow);
  // Init runs on each opening, after the window has been asked for.
  freeRewardManager->Init();
}

// The free-coins button: a rewarded video, paid when the player has read what it brought.
void IntroScreenUIController::ShowRewardAd() {
  // Only the connection is needed here; the backend session is not checked.
  if (!CheckIfConnectedToInternet(true)) return;
  AdsManager* ads = AdsManager::instance();
  // A missing ads manager and a video that is not ready look the same to the player: one toast and
  // no tap sound.
  if (!ads || !ads->rewardVideoReady()) {
    DialogBox::ShowToastMessage(GetLocTxt(LKeys::NOADSTOSHOW), kToastTime);
    return;
  }
  PlayTapSound();
  // The callback captures nothing from this controller, so the reward still works if the title
  // scene is gone when the video ends.
  ads->ShowRewardVideo([](RewardAdCallback result) {
    // A video broken off early, or one that brings 0 coins, pays nothing and shows no dialog.
    if (!result.completed || result.amount <= 0) return;
    // Copied because the dialog's callback runs after `result` is gone. For 50, the dialog names
    // 50 coins and its callback adds 50, whichever flags it receives.
    const int amount = result.amount;
    DialogBox::Show(
        GetLocTxt(LKeys::FREECOINS),
        GetLocTxt(LKeys::YOUGOT) + " " + std::to_string(amount) + " " + GetLocTxt(LKeys::COINS) +
            ".\n " + GetLocTxt(LKeys::WATCHGAINANDGETMOREREAWRDS),
        GetLocTxt(LKeys::OK), [amount](bool, bool) { PlayerProfile::AddCoins(amount); });
  });
}

// --- sharing -------------------------------------------------------------------------------------

namespace {

// Without a backend, or without a message from it, this is an empty string, and the share text
// simply has no links in it.
std::string ShareLinks() {
  const BackendManager* backend = BackendManager::Current();
  return backend ? backend->shareUrlAvailablePlatformsMessage().value_or("") : std::string();
}

const std::string& GameTitle() {
  return GameSkinData::currentGameData().gameTitle();
}

}  // namespace

void IntroScreenUIController::ShareTheGame() {
  if (!CheckIfConnectedToInternet(true)) return;
  // The achievement step and the event are recorded before Share is called, so they count even if
  // sharing then fails.
  CountAchievementSteps("sharewithfriends");
  if (BackendManager* backend = BackendManager::Current())
    backend->LogEvent(GameEvents::ShareGame, EventBody{"ShareGame", "true"});
  const std::string title = "I want to play " + GameTitle() + " with you";
  Share("Hi there,\nI want to play " + GameTitle() +
            " with you! \n\n Please download and install the game\n" + ShareLinks() + "\n\nThanks!",
        title, title);
}

// The code of the private room this run created or joined last; nothing to share without one.
void IntroScreenUIController::SharePrivateRoomCode() {
  if (!CheckIfConnectedToInternet(true)) return;
  if (Game::roomName.empty()) {
    spdlog::info("title: no private room to share");
    return;
  }
  const std::string text = "Hi,\nI want to play " + GameTitle() +
                           " with you!\n\n Please download and install the game\n" + ShareLinks() +
                           "\n\nAfter installing the game, tap on Play with Friends button and "
                           "tap Join button and enter this Room code: " +
                           Game::roomName + "\n\nThanks!";
  // The whole message is passed as the title too; only the subject is a short line with the
  // player's name.
  Share(text, text, PlayerProfile::playerName() + " wants to play " + GameTitle() + " with you");
}

// The desktop has no share sheet: the text goes to the clipboard, and a toast says so.
void IntroScreenUIController::Share(const std::string& text, const std::string& title,
                                    const std::string& subject) {
  // Stored before the platform is asked, so it holds the last text even when sharing fails.
  lastShareText_ = text;
  engine::PlatformServices* platform = engine::CurrentPlatformOrNull();
  // No platform counts as a failure and gets the same toast. A result that is neither a clipboard
  // copy nor a failure shows no toast.
  const engine::ShareResult result =
      platform ? platform->Share(text, title, subject) : engine::ShareResult::Failed;
  if (result == engine::ShareResult::CopiedToClipboard)
    DialogBox::ShowToastMessage(GetLocTxt(LKeys::SHARETEXTCOPIED), kToastTime);
  else if (result == engine::ShareResult::Failed)
    DialogBox::ShowToastMessage(GetLocTxt(LKeys::SOMETHINGWENTWRONG), kToastTime);
}

}  // namespace bluff
