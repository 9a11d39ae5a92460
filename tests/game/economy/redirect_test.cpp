/*
 * Checks the redirect and cross-promotion documents as text, then runs the redirect system on them
 * in a small scene with a dialog box. In the scene tests SetUpComplete passes both texts to
 * TitleDataFeed, the system opens a dialog or leaves the screen alone, and a tap on a button may
 * open an address, which the headless platform records. The system keeps two static flags that
 * outlive a scene, so the fixture clears them before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/headless_platform_services.h"
#include "game/account/player_preference.h"
#include "game/economy/game_redirect_system.h"
#include "game/economy/title_data_feed.h"
#include "game/ui/dialog_box.h"
#include "game/ui/dialog_prefabs.h"
#include "game/ui/localization.h"
#include "game/ui/ui_builders.h"
#include "support/temp_prefs.h"
#include "support/ui_helpers.h"

namespace bluff {
namespace {

struct DocumentCase {
  std::string json;
  std::string refusal;  // empty: accepted
};

TEST(TitleDocuments, RedirectDocumentsAreCheckedStrictly) {
  // Member names are case-sensitive, so "forceUpdate" is unknown while "forceupdate" is accepted.
  // A store id ends up behind "?id=" in an address, where an & would start another parameter. The
  // id of 20000 letters is reported as too long a document, not as a bad id.
  const std::vector<DocumentCase> cases = {
      {R"({"suspended": true, "forceupdate": false, "targetstoreidandroid": "org.bluff.next"})",
       ""},
      {"{}", ""},
      {"", "not JSON"},
      {R"({"suspended": true,)", "not JSON"},
      {R"(["suspended"])", "not a JSON object"},
      {R"({"suspended": "yes"})", "\"suspended\" must be true or false"},
      {R"({"forceUpdate": true})", "unknown member \"forceUpdate\""},
      {R"({"targetstoreidandroid": 7})", "\"targetstoreidandroid\" must be a string"},
      {R"({"targetstoreidandroid": "x&evil=1"})", "\"targetstoreidandroid\" is not a store id"},
      {"{\"targetstoreidandroid\": \"" + std::string(20000, 'a') + "\"}",
       "longer than 16384 bytes"},
  };
  for (const DocumentCase& c : cases) {
    const auto parsed = ParseGameRedirectConfig(c.json);
    // A value is present exactly when there is no refusal. The text is cut to 80 characters to
    // keep the very long case out of the failure output.
    EXPECT_EQ(parsed.value.has_value(), c.refusal.empty()) << c.json.substr(0, 80);
    EXPECT_EQ(parsed.error, c.refusal) << c.json.substr(0, 80);
  }
  // An empty object is valid and asks for nothing: both switches are off and the id is empty.
  const auto empty = ParseGameRedirectConfig("{}");
  EXPECT_FALSE(empty.value->suspended);
  EXPECT_FALSE(empty.value->forceupdate);
  EXPECT_EQ(empty.value->targetstoreidandroid, "");
}

TEST(TitleDocuments, CrossPromotionDocumentsAreCheckedStrictly) {
  // Addresses from this document are opened on a tap, so only http and https are accepted. The
  // script case needs its own raw string delimiter, js, because its text contains a bracket
  // followed by a quote, which would end a plain raw string early.
  const std::vector<DocumentCase> cases = {
      {R"({"showad": true, "picurl": "https://bluff.example.org/p.png", "androidappurl": "https://bluff.example.org/next"})",
       ""},
      {R"({"showad": 1})", "\"showad\" must be true or false"},
      {R"js({"showad": true, "androidappurl": "javascript:alert(1)"})js",
       "\"androidappurl\" is not an http or https address"},
      {R"({"picurl": "file:///etc/passwd"})", "\"picurl\" is not an http or https address"},
      {R"({"showAd": true})", "unknown member \"showAd\""},
  };
  for (const DocumentCase& c : cases)
    EXPECT_EQ(ParseCrossPromotionData(c.json).error, c.refusal) << c.json;
}

TEST(TitleDocuments, PublisherLookupAndStoreAddresses) {
  EXPECT_EQ(ParsePublisherLookup(R"({"results": [{"artistViewUrl": "https://x.example/dev"}]})"),
            "https://x.example/dev");
  // An empty list, a missing member, a value that is not an address and text that is not JSON all
  // give the same answer, nullopt, and throw nothing.
  EXPECT_EQ(ParsePublisherLookup(R"({"results": []})"), std::nullopt);
  EXPECT_EQ(ParsePublisherLookup(R"({"results": [{"trackName": "x"}]})"), std::nullopt);
  EXPECT_EQ(ParsePublisherLookup(R"({"results": [{"artistViewUrl": "not a page"}]})"),
            std::nullopt);
  EXPECT_EQ(ParsePublisherLookup("no"), std::nullopt);
  EXPECT_EQ(DesktopStoreAddress("https://d.example/download", "org.bluff.next"),
            "https://d.example/download?id=org.bluff.next");
  // Without an id there is no address at all, not the bare download page.
  EXPECT_EQ(DesktopStoreAddress("https://d.example/download", ""), "");
}

// The redirect system in a scene with the dialog box, as the title scene will hold it.
class Redirect : public testsupport::UiTest {
 protected:
  Redirect() : platform_scope_(&platform_) {
    // These are static and would carry over from the test before, where a promotion already shown
    // would block the next one.
    GameRedirectSystem::showingRedirectDilaog = false;
    GameRedirectSystem::showedPebbleAds = false;
    engine::GameObject* canvas = MakeStretched(nullptr, "Canvas");
    CreateDialogBox(canvas);
    system_ = engine::GameObject::Create("GameRedirectSystem")->AddComponent<GameRedirectSystem>();
    Frame();
    dialog_ = DialogBox::mInst()->messageBox();
  }
  // This body runs before the members are destroyed, so the scene goes while the prefs and the
  // platform still exist.
  ~Redirect() override { DestroyEngine(); }

  void SetUpComplete(std::string redirect, std::string promotion = {}) {
    TitleDataFeed::SetupComplete({{std::string(TitleDataFeed::kGameRedirectConfig), redirect},
                                  {std::string(TitleDataFeed::kCrossPromotionData), promotion}});
    Advance(1);  // the dialog has opened
  }
  void Tap(MarloUiFramework::UIButton* button) {
    // A failed ASSERT in a helper only leaves the helper; the test that called it carries on.
    ASSERT_TRUE(events().Tap(button->gameObject()));
    Frame();
    // Waits for the button's own animation and 0.6 s more, so that the click has taken effect
    // before the test looks.
    Advance(button->duration + 0.6);
  }
  bool Shown(MarloUiFramework::UIButton* button) const {
    return button->gameObject()->activeInHierarchy();
  }

  testsupport::TempPrefs prefs_{"redirect"};
  // Must stay above platform_scope_, which takes its address: members are built in this order and
  // destroyed in reverse.
  engine::HeadlessPlatformServices platform_{{}};
  engine::ScopedPlatform platform_scope_;
  GameRedirectSystem* system_ = nullptr;
  Dialog* dialog_ = nullptr;
};

TEST_F(Redirect, SuspendedAppOffersTheNewOneAndLetsThePlayerGoOn) {
  SetUpComplete(R"({"suspended": true, "targetstoreidandroid": "org.bluff.next"})");
  ASSERT_TRUE(DialogBox::showingDialog());
  EXPECT_EQ(dialog_->body->text, GetLocTxt(LKeys::DOWNLOADMESSAGE));
  EXPECT_TRUE(Shown(dialog_->yesButton));
  EXPECT_TRUE(Shown(dialog_->noButton));
  EXPECT_FALSE(Shown(dialog_->okButton));
  EXPECT_TRUE(GameRedirectSystem::showingRedirectDilaog);
  Tap(dialog_->noButton);  // "Later"
  EXPECT_FALSE(DialogBox::showingDialog());
  EXPECT_FALSE(GameRedirectSystem::showingRedirectDilaog);
  EXPECT_TRUE(platform_.openedUrls().empty());
}

TEST_F(Redirect, SuspendedAppSendsThePlayerToTheDownloadPage) {
  SetUpComplete(R"({"suspended": true, "targetstoreidandroid": "org.bluff.next"})");
  Tap(dialog_->yesButton);
  EXPECT_EQ(platform_.openedUrls(),
            std::vector<std::string>{"https://bluff.example.org/download?id=org.bluff.next"});
}

TEST_F(Redirect, OutdatedBuildCannotGetPastTheUpdate) {
  // With "forceupdate" added to "suspended", the yes and no buttons give way to a single OK
  // button.
  SetUpComplete(
      R"({"suspended": true, "forceupdate": true, "targetstoreidandroid": "org.bluff.next"})");
  ASSERT_TRUE(DialogBox::showingDialog());
  EXPECT_TRUE(Shown(dialog_->okButton));
  EXPECT_FALSE(Shown(dialog_->noButton));
  EXPECT_FALSE(dialog_->cancelButton->activeInHierarchy());
  Tap(dialog_->okButton);
  // The second tap can only work if the first left the dialog open, and each one opens the page,
  // hence two addresses.
  Tap(dialog_->okButton);
  EXPECT_TRUE(DialogBox::showingDialog());  // kept open
  EXPECT_EQ(platform_.openedUrls().size(), 2u);
  EXPECT_EQ(platform_.openedUrls()[0], "https://bluff.example.org/download?id=org.bluff.next");
}

TEST_F(Redirect, DocumentsThatAskForNothingOrAreDamagedChangeNothing) {
  // In turn: not suspended, no store id to send the player to, a string where a boolean belongs,
  // and JSON cut off in the middle. All four go through the same scene, so a dialog or flag left
  // by one would show in the next.
  for (const char* document : {R"({"suspended": false, "targetstoreidandroid": "org.bluff.next"})",
                               R"({"suspended": true, "targetstoreidandroid": ""})",
                               R"({"suspended": "true"})", "{\"suspended\": tru"}) {
    SetUpComplete(document);
    EXPECT_FALSE(DialogBox::showingDialog()) << document;
    EXPECT_FALSE(GameRedirectSystem::showingRedirectDilaog) << document;
  }
}

TEST_F(Redirect, CrossPromotionOnEverySeventhLaunchOncePerRun) {
  const std::string promotion =
      R"({"showad": true, "picurl": "https://bluff.example.org/p.png", "androidappurl": "https://bluff.example.org/next"})";
  SetUpComplete("{}", promotion);
  // None of these is a multiple of seven, while 14 below is.
  for (int launch : {1, 6, 8, 13}) EXPECT_FALSE(system_->CheckForPebbleAds(launch, true)) << launch;
  // Being refused offline must not use up the one showing per run, since the same launch succeeds
  // on the next line.
  EXPECT_FALSE(system_->CheckForPebbleAds(14, false));  // offline
  EXPECT_TRUE(system_->CheckForPebbleAds(14, true));
  ASSERT_TRUE(DialogBox::showingDialog());
  Advance(1);
  Tap(dialog_->yesButton);
  EXPECT_EQ(platform_.openedUrls(), std::vector<std::string>{"https://bluff.example.org/next"});
  // 21 is a multiple of seven and the player is online, so only the earlier showing can be the
  // reason for the refusal.
  EXPECT_FALSE(system_->CheckForPebbleAds(21, true));  // once per run
}

TEST_F(Redirect, CrossPromotionStaysAwayWithAdvertsRemovedOrShowadOff) {
  PlayerPreference::adsRemoved(true);
  SetUpComplete("{}", R"({"showad": true, "androidappurl": "https://bluff.example.org/next"})");
  // Launch 7 while online would qualify, which leaves the removed adverts as the reason.
  EXPECT_FALSE(system_->CheckForPebbleAds(7, true));
  EXPECT_EQ(system_->downloadURL(), "https://bluff.example.org/next");  // read, not shown
  PlayerPreference::adsRemoved(false);
  // With this flag clear and adverts allowed again, "showad" is the only thing left that can
  // refuse.
  GameRedirectSystem::showedPebbleAds = false;
  SetUpComplete("{}", R"({"showad": false, "androidappurl": "https://bluff.example.org/next"})");
  EXPECT_FALSE(system_->CheckForPebbleAds(7, true));
  EXPECT_FALSE(DialogBox::showingDialog());
}

TEST_F(Redirect, PublisherPageOnTheDesktopIsTheDownloadPage) {
  // False only returns the address; true opens it as well.
  EXPECT_EQ(system_->GetIosMoreGamesURL(false), GameRedirectSystem::kDownloadPage);
  EXPECT_TRUE(platform_.openedUrls().empty());
  system_->GetIosMoreGamesURL(true);
  EXPECT_EQ(platform_.openedUrls(), std::vector<std::string>{GameRedirectSystem::kDownloadPage});
}

}  // namespace
}  // namespace bluff
