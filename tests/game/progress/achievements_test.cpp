// The achievements tracker: steps and completion, the reward paid exactly once (also across a
// failed save, a lost payment answer and a restart before the save came back), the debounced
// save, and the stored document.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/services/player_prefs.h"
#include "game/account/achievements_handler.h"
#include "game/account/player_preference.h"
#include "game/account/player_profile.h"
#include "game/account/reward_wallet.h"
#include "support/engine_fixture.h"
#include "support/temp_prefs.h"

namespace bluff {
namespace {

// The backend's player data for the one key: what was last written, and whether writes fail.
struct FakeStore : IAchievementsStore {
  // Answers CanSave. While it is false the tracker must not write, even after progress was made.
  bool loggedIn = true;
  // Fails one write only: Save clears it before answering, so the next write succeeds without the
  // test resetting it.
  bool failNext = false;
  bool answer = true;  // false: writes never come back (the app goes before they do)
  // Holds no value until a write succeeds. A failed or unanswered write leaves the previous
  // document in place, and that is what a restarted app would be given.
  std::optional<std::string> stored;
  // Counts every attempt, including those that fail or never answer.
  int writes = 0;

  bool CanSave() const override { return loggedIn; }
  // Answers inside the call itself, so a test has only to advance past the tracker's save delay,
  // never to wait for the store.
  void Save(const std::string& document, std::function<void(bool)> done) override {
    ++writes;
    // The callback is dropped without a call and `stored` keeps the older document, so the tracker
    // learns neither success nor failure.
    if (!answer) return;
    if (failNext) {
      failNext = false;
      done(false);
      return;
    }
    stored = document;
    done(true);
  }
};

// A wallet whose payments fail while `down`.
struct FlakyWallet : IRewardWallet {
  // Does the real paying into the profile, so the tests see rewards in the profile's balance.
  ProfileRewardWallet inner;
  bool down = false;
  int asked = 0;
  // While `down`, the request is refused before it reaches `inner`. The key is therefore not used
  // up there, and a later request with the same key still pays.
  void PayOnce(const std::string& key, int coins, std::function<void(bool)> done) override {
    ++asked;
    if (down) {
      done(false);
      return;
    }
    inner.PayOnce(key, coins, std::move(done));
  }
};

// Runs the tracker against the fake store and the flaky wallet, with preferences in a temporary
// place. The store and the wallet outlive Restart, as the backend would; only the tracker and the
// loaded preferences are replaced.
class AchievementsTest : public testsupport::EngineTest {
 protected:
  // The temporary preferences must exist before the first SetInt. Every test starts from 1000
  // coins, so a balance of 1250 means that the 250 for play10 was paid exactly once.
  AchievementsTest() : prefs_(std::make_unique<testsupport::TempPrefs>("bluff_achievements")) {
    engine::PlayerPrefs::SetInt(PlayerPreference::kCoins, 1000);
    // The event is static, not tied to one handler, so this subscription also hears the tracker
    // made by Restart, and `completed` collects events from both runs.
    completions_ = AchievementsHandler::onAchievementComplete.Subscribe(
        [this](const Achievement& a) { completed.push_back(a.achievementID()); });
    handler = NewHandler();
  }

  // The new tracker has its definitions but no progress yet: a test must call
  // CreateNewAchievementsData or LoadAchievementsData before it reads an entry.
  AchievementsHandler* NewHandler() {
    auto* h = engine::GameObject::Create("Achievements")->AddComponent<AchievementsHandler>();
    // Each row ends with the target, the reward and the icon. The targets are chosen for the
    // tests: steps of 100 land on 2000 but jump over 5050, and the last entry completes in one
    // step with no coins to pay.
    h->achievements = {{"play10", "Play 10 games", 10, 250, "UI/trophy"},
                       {"score2000xp", "Score 2000 XP", 2000, 500, "UI/coin_stack"},
                       {"score5050xp", "Score 5050 XP", 5050, 700, "UI/coin_stack"},
                       {"free", "Nothing to win", 1, 0, "UI/crown"}};
    h->store = &store;
    h->wallet = &wallet;
    // Reads `online` at each call, so a test can cut the connection midway without a new handler.
    h->isConnected = [this] { return online; };
    return h;
  }
  // The app quits and starts again: the prefs file is read afresh and the tracker is new.
  void Restart() {
    // The order matters: the old tracker goes first, the preferences are then written to the file,
    // and only after that does a second store read the file. Whatever was not saved by then would
    // be missing in the new run.
    engine::GameObject::DestroyImmediate(handler->gameObject());
    engine::PlayerPrefs::Save();
    restarted_ = std::make_unique<engine::PrefsStore>(prefs_->dir() / "prefs.json");
    ASSERT_EQ(restarted_->Load(), engine::PrefsStore::LoadResult::Loaded);
    // From here on PlayerPrefs works on the freshly read store, so Coins() shows what survived in
    // the file and not what the old run had in memory.
    scope_.emplace(restarted_.get());
    handler = NewHandler();
  }
  int Coins() const { return PlayerProfile::totalCoins(); }
  // The key must be in the current set, since the result of Find is dereferenced unchecked.
  const AchievementData& Entry(const char* id) { return *handler->achievementsData.Find(id); }

  FakeStore store;
  FlakyWallet wallet;
  bool online = true;
  AchievementsHandler* handler = nullptr;
  std::vector<std::string> completed;

 private:
  std::unique_ptr<testsupport::TempPrefs> prefs_;
  std::unique_ptr<engine::PrefsStore> restarted_;
  // Declared after the store it points to, so it is destroyed first and never refers to a store
  // that is gone.
  std::optional<engine::ScopedPrefsStore> scope_;
  engine::Subscription completions_;
};

TEST_F(AchievementsTest, TenSingleStepsCompleteOnTheTenthPayOnceAndRaiseOneEvent) {
  handler->CreateNewAchievementsData();
  // Two steps more than the target: the eleventh and twelfth must neither count nor pay.
  for (int i = 1; i <= 12; ++i) {
    handler->IncrementAchievement("play10", 1);
    EXPECT_EQ(Entry("play10").completed, i >= 10) << i;
  }
  EXPECT_EQ(Entry("play10").completedSteps, 10) << "a completed entry never changes";
  EXPECT_TRUE(Entry("play10").rewardPaid);
  EXPECT_EQ(Coins(), 1250);
  EXPECT_EQ(completed, (std::vector<std::string>{"play10"}));
}

TEST_F(AchievementsTest, OnlyLandingOnTheTargetCompletes) {
  handler->CreateNewAchievementsData();
  // 20 steps of 100 reach 2000 exactly, and the other 40 are ignored. The second entry has 5000
  // after 50 steps and 5100 after 51, so it never equals 5050 and goes on counting to 6000.
  for (int i = 0; i < 60; ++i) {
    handler->IncrementAchievement("score2000xp", 100);
    handler->IncrementAchievement("score5050xp", 100);
  }
  EXPECT_TRUE(Entry("score2000xp").completed);
  EXPECT_EQ(Entry("score2000xp").completedSteps, 2000);
  EXPECT_FALSE(Entry("score5050xp").completed) << "5000, then 5100: the target was jumped over";
  EXPECT_EQ(Entry("score5050xp").completedSteps, 6000);
  // 1000 plus the 500 of the first entry; the 700 of the second is not paid.
  EXPECT_EQ(Coins(), 1500);
}

TEST_F(AchievementsTest, StepsOfferedOfflineOrForUnknownKeysChangeNothing) {
  handler->CreateNewAchievementsData();
  // Lets anything still scheduled by the fresh set run out, so that a later write could only come
  // from the calls below.
  Advance(1);
  const int writes = store.writes;
  online = false;
  // Ten steps would complete the entry at once if the connection were not checked.
  handler->IncrementAchievement("play10", 10);
  handler->MarkAchievementAsCompleted("play10");
  online = true;
  handler->IncrementAchievement("nosuchkey", 1);
  handler->IncrementAchievement("play10", 0);
  handler->IncrementAchievement("play10", -5);
  Advance(1);
  EXPECT_EQ(Entry("play10").completedSteps, 0);
  EXPECT_EQ(store.writes, writes);
}

TEST_F(AchievementsTest, BurstsAreSavedOnceAndACompletedEntrySchedulesNoSave) {
  handler->CreateNewAchievementsData();
  EXPECT_EQ(store.writes, 1) << "a fresh set is saved at once";
  for (int i = 0; i < 3; ++i) {
    handler->IncrementAchievement("play10", 1);
    Advance(0.1);
  }
  // 0.3 seconds after the first step nothing has been written; half a second later one write has
  // covered all three steps.
  EXPECT_EQ(store.writes, 1);
  Advance(0.5);
  EXPECT_EQ(store.writes, 2);
  handler->MarkAchievementAsCompleted("free");
  Advance(1);
  // Taken after the completion's own save has gone out, so only the calls on the completed entry
  // are measured.
  const int writes = store.writes;
  handler->IncrementAchievement("free", 1);
  handler->MarkAchievementAsCompleted("free");
  Advance(1);
  EXPECT_EQ(store.writes, writes);
  store.loggedIn = false;
  handler->IncrementAchievement("play10", 1);
  Advance(1);
  EXPECT_EQ(store.writes, writes) << "no save without a login in this run";
}

TEST_F(AchievementsTest, AFailedSaveIsSavedAgainWithoutPayingAgain) {
  handler->CreateNewAchievementsData();
  // Set after the fresh set's immediate save, so the failure hits the save of the completion.
  store.failNext = true;
  handler->MarkAchievementAsCompleted("play10");
  Advance(1);
  EXPECT_EQ(Coins(), 1250);
  const auto before = AchievementsData::FromJson(store.stored.value(), nullptr);
  EXPECT_FALSE(before->Find("play10")->completed) << "the failed save stored nothing";
  // The document is saved whole, so a step on another entry also carries the completion of play10
  // that the failed save lost.
  handler->IncrementAchievement("score2000xp", 100);
  Advance(1);
  const auto after = AchievementsData::FromJson(store.stored.value(), nullptr);
  EXPECT_TRUE(after->Find("play10")->completed);
  EXPECT_TRUE(after->Find("play10")->rewardPaid);
  EXPECT_EQ(Coins(), 1250);
}

TEST_F(AchievementsTest, ARestartBeforeTheSaveCameBackNeverPaysTwice) {
  handler->CreateNewAchievementsData();
  const std::string beforeCompletion = store.stored.value();
  store.answer = false;  // the completion's save is on its way when the app goes
  for (int i = 0; i < 10; ++i) handler->IncrementAchievement("play10", 1);
  Advance(1);
  EXPECT_EQ(Coins(), 1250);
  Restart();
  store.answer = true;
  EXPECT_EQ(Coins(), 1250) << "the balance and the paid key were stored together";
  // The backend still has the document from before the ten steps, so play10 starts at 0 and
  // completes a second time. The wallet finds the key already paid and adds nothing, yet the entry
  // ends up marked as paid.
  handler->LoadAchievementsData(beforeCompletion);
  for (int i = 0; i < 10; ++i) handler->IncrementAchievement("play10", 1);
  Advance(1);
  EXPECT_TRUE(Entry("play10").completed);
  EXPECT_TRUE(Entry("play10").rewardPaid);
  EXPECT_EQ(Coins(), 1250) << "completed again after the restart, paid once";
  EXPECT_EQ(completed.size(), 2u) << "the banner shows again; the coins do not come again";
}

TEST_F(AchievementsTest, ACompletionStoredUnpaidIsPaidAfterTheNextLoadOnce) {
  handler->CreateNewAchievementsData();
  wallet.down = true;
  handler->MarkAchievementAsCompleted("play10");
  Advance(1);
  EXPECT_EQ(Coins(), 1000);
  const std::string unpaid = store.stored.value();
  EXPECT_FALSE(AchievementsData::FromJson(unpaid, nullptr)->Find("play10")->rewardPaid);
  wallet.down = false;
  // The extra second leaves time for the save that records the payment.
  Advance(AchievementsHandler::kPaymentRetryDelay + 1);
  EXPECT_EQ(Coins(), 1250) << "a failed payment is tried again";
  EXPECT_TRUE(
      AchievementsData::FromJson(store.stored.value(), nullptr)->Find("play10")->rewardPaid);
  // The app restarts with the older, unpaid document (its later save was lost): loading it pays
  // again by the same key, which the wallet has already paid.
  Restart();
  handler->LoadAchievementsData(unpaid);
  Advance(1);
  EXPECT_EQ(Coins(), 1250);
  EXPECT_TRUE(Entry("play10").rewardPaid);
  EXPECT_TRUE(
      AchievementsData::FromJson(store.stored.value(), nullptr)->Find("play10")->rewardPaid);
}

TEST_F(AchievementsTest, LoadingKeepsStoredEntriesAndReplacesEmptyOrUnreadableDocuments) {
  handler->LoadAchievementsData(
      R"({"achievements":[{"achievementID":"play10","completedSteps":4,"stepsToComplete":10,"completed":false}]})");
  // Only the stored entry is there; the other three definitions are not added to a document that
  // has entries.
  EXPECT_EQ(handler->achievementsData.achievements.size(), 1u) << "entries are kept as stored";
  EXPECT_EQ(Entry("play10").completedSteps, 4);
  EXPECT_EQ(store.writes, 0);
  handler->LoadAchievementsData(R"({"achievements":[]})");
  EXPECT_EQ(handler->achievementsData.achievements.size(), 4u);
  EXPECT_EQ(store.writes, 1) << "an empty document is replaced by a fresh set, saved";
  handler->LoadAchievementsData("{not json");
  EXPECT_EQ(handler->achievementsData.achievements.size(), 4u);
  EXPECT_EQ(store.writes, 1) << "an unreadable document is not overwritten until progress is made";
}

TEST(AchievementsDocument, WritesTheMembersInOrderAndReadsThemBack) {
  // The values are key, steps done, target, completed and paid. One entry is untouched and one is
  // finished, so both states of the flags make the round trip.
  AchievementsData data{{{"win1game", 0, 1, false, false}, {"play25games", 25, 25, true, true}}};
  const std::string text = data.ToJson();
  // The first 95 characters end right after the name of the "completed" member, which is enough to
  // fix the order of the members before it.
  EXPECT_EQ(
      text.substr(0, 95),
      R"({"achievements":[{"achievementID":"win1game","completedSteps":0,"stepsToComplete":1,"completed")");
  EXPECT_EQ(AchievementsData::FromJson(text, nullptr), data);
  // Written before the payment was recorded: a completed entry had been paid.
  const auto legacy = AchievementsData::FromJson(
      R"({"achievements":[{"achievementID":"a","completedSteps":1,"stepsToComplete":1,"completed":true},)"
      R"({"achievementID":"b","completedSteps":0,"stepsToComplete":3,"completed":false}]})",
      nullptr);
  // Neither entry has a paid member, so it is taken from "completed": true for the first, which
  // keeps old completions from being paid again, and false for the second.
  ASSERT_TRUE(legacy);
  EXPECT_TRUE(legacy->Find("a")->rewardPaid);
  EXPECT_FALSE(legacy->Find("b")->rewardPaid);
}

TEST(AchievementsDocument, RefusesDocumentsItCannotTrust) {
  // Covers text that is no JSON object, a wrong container or element type, a missing or empty key,
  // negative steps, a target of zero, members of the wrong type, a target too large for a 32-bit
  // int, and one key used twice.
  const char* bad[] = {
      "",
      "[]",
      R"({"achievements":{}})",
      R"({"achievements":[1]})",
      R"({"achievements":[{"completedSteps":0,"stepsToComplete":1,"completed":false}]})",
      R"({"achievements":[{"achievementID":"","completedSteps":0,"stepsToComplete":1,"completed":false}]})",
      R"({"achievements":[{"achievementID":"a","completedSteps":-1,"stepsToComplete":1,"completed":false}]})",
      R"({"achievements":[{"achievementID":"a","completedSteps":0,"stepsToComplete":0,"completed":false}]})",
      R"({"achievements":[{"achievementID":"a","completedSteps":"3","stepsToComplete":5,"completed":false}]})",
      R"({"achievements":[{"achievementID":"a","completedSteps":0,"stepsToComplete":1,"completed":"no"}]})",
      R"({"achievements":[{"achievementID":"a","completedSteps":0,"stepsToComplete":1e12,"completed":false}]})",
      R"({"achievements":[{"achievementID":"a","completedSteps":0,"stepsToComplete":1,"completed":false},)"
      R"({"achievementID":"a","completedSteps":0,"stepsToComplete":1,"completed":false}]})",
  };
  for (const char* text : bad) {
    // New for each document, so a message left by an earlier one cannot hide a refusal without a
    // reason.
    std::string error;
    EXPECT_FALSE(AchievementsData::FromJson(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
}  // namespace bluff
