/*
 * Tracks achievement progress from counted steps to a paid reward. A step or a direct completion
 * changes an entry in achievementsData; completing it raises the event and then asks the wallet
 * for the coins, and the wallet's answer marks the entry paid. Each of these changes restarts a
 * short delay before the whole document is saved. Entries are looked up again by id after outside
 * code has run, because the set may have changed meanwhile.
 */
#include "game/account/achievements_handler.h"

#include <spdlog/spdlog.h>

#include "game/account/reward_wallet.h"
#include "game/common/game.h"

namespace bluff {

void AchievementsHandler::Awake() {
  instance_ = this;
}

void AchievementsHandler::OnDestroy() {
  // Delayed saves and payment retries hold a plain pointer to this object, so they must not
  // outlive it.
  CancelInvoke();
  // If another tracker woke later, the registration is its own and stays.
  if (instance_.get() == this) instance_.reset();
}

std::string AchievementsHandler::RewardKey(std::string_view achievementID) {
  return "achievement-" + std::string(achievementID);
}

AchievementsData AchievementsHandler::FreshSet() const {
  AchievementsData data;
  for (const Achievement& a : achievements)
    data.achievements.push_back({a.achievementID(), 0, a.stepsToComplete(), false});
  return data;
}

bool AchievementsHandler::Online() const {
  return isConnected ? isConnected() : Game::isConnectedToInternet();
}

const Achievement* AchievementsHandler::FindAchievement(std::string_view id) const {
  for (const Achievement& a : achievements)
    if (a.achievementID() == id) return &a;
  return nullptr;
}

void AchievementsHandler::LoadAchievementsData(const std::string& json) {
  std::string error;
  auto loaded = AchievementsData::FromJson(json, &error);
  if (!loaded) {
    // The stored text is left as it is until the player makes progress, so nothing is lost by
    // merely reading it.
    spdlog::error("stored achievements unreadable ({}); starting a fresh set", error);
    achievementsData = FreshSet();
    return;
  }
  if (loaded->achievements.empty()) {
    CreateNewAchievementsData();
    return;
  }
  achievementsData = std::move(*loaded);
  PayPendingRewards();
}

void AchievementsHandler::CreateNewAchievementsData() {
  achievementsData = FreshSet();
  SaveAchievementsData();
}

void AchievementsHandler::IncrementAchievement(const std::string& key, int count) {
  if (!Online()) return;  // steps offered offline are dropped, not queued
  AchievementData* entry = achievementsData.Find(key);
  if (!entry || entry->completed || count <= 0) return;
  // With a target of 5, 3 + 2 completes the entry, while 4 + 2 gives 6 and leaves it open;
  // MarkAchievementAsCompleted can still finish it.
  entry->completedSteps += count;
  // Only landing on the target completes: a count that jumps over it does not.
  if (entry->completedSteps == entry->stepsToComplete) Complete(*entry);
  ScheduleSave();
}

void AchievementsHandler::MarkAchievementAsCompleted(const std::string& key) {
  if (!Online()) return;
  AchievementData* entry = achievementsData.Find(key);
  if (!entry || entry->completed) return;
  entry->completedSteps = entry->stepsToComplete;
  Complete(*entry);
  ScheduleSave();
}

void AchievementsHandler::Complete(AchievementData& entry) {
  entry.completed = true;
  entry.rewardPaid = false;
  // Copied because a listener of the event may change the vector that entry refers into; PayReward
  // finds the entry afresh.
  const std::string id = entry.achievementID;
  if (const Achievement* configured = FindAchievement(id)) {
    onAchievementComplete.Invoke(*configured);
    PayReward(id);
  } else {
    entry.rewardPaid = true;  // nothing configured, nothing to pay
  }
}

void AchievementsHandler::PayReward(const std::string& id) {
  const Achievement* configured = FindAchievement(id);
  AchievementData* entry = achievementsData.Find(id);
  if (!configured || !entry || entry->rewardPaid) return;
  if (configured->completionReward() <= 0) {
    entry->rewardPaid = true;
    return;
  }
  // Without a wallet the entry stays unpaid for a later PayPendingRewards. The paying_ check stops
  // a second request while the first is unanswered.
  if (!wallet || paying_.count(id)) return;
  // Recorded before the call, so that even an answer given during PayOnce finds the id to erase.
  paying_.insert(id);
  // The answer may come after this tracker is destroyed, so the callback holds a weak reference.
  engine::WeakRef<AchievementsHandler> self(this);
  wallet->PayOnce(RewardKey(id), configured->completionReward(), [self, id](bool paid) {
    AchievementsHandler* handler = self.get();
    if (!handler) return;
    handler->paying_.erase(id);
    if (!paid) {
      spdlog::warn("achievement {}: reward not paid yet, trying again later", id);
      handler->Invoke(kPayInvoke, kPaymentRetryDelay, [handler] { handler->PayPendingRewards(); });
      return;
    }
    // A load may have replaced the set since the request, so the entry is looked up again and may
    // be gone.
    if (AchievementData* e = handler->achievementsData.Find(id); e && !e->rewardPaid) {
      e->rewardPaid = true;
      handler->ScheduleSave();
    }
  });
}

void AchievementsHandler::PayPendingRewards() {
  // Ids are copied out first, so no iterator into the entries is held while the wallet and its
  // callbacks run.
  std::vector<std::string> pending;
  for (const AchievementData& e : achievementsData.achievements)
    if (e.completed && !e.rewardPaid) pending.push_back(e.achievementID);
  for (const std::string& id : pending) PayReward(id);
}

void AchievementsHandler::ScheduleSave() {
  // Bursts of steps are saved once.
  CancelInvoke(kSaveInvoke);
  // Each change restarts the wait: steps at 0, 0.3 and 0.6 seconds give one save at about 1.1.
  Invoke(kSaveInvoke, kSaveDelay, [this] { SaveAchievementsData(); });
}

void AchievementsHandler::SaveAchievementsData() {
  // Progress that cannot be saved now stays in memory, and the next change tries again.
  if (!store || !store->CanSave()) return;
  const std::string text = achievementsData.ToJson();
  if (text.empty()) return;
  ++saves_started_;
  // The callback captures nothing, so it may arrive after the tracker has gone.
  store->Save(text, [](bool ok) {
    if (!ok) spdlog::warn("achievements not saved; the next change saves them again");
  });
}

void CountAchievementSteps(std::span<const std::string_view> keys, int count) {
  if (AchievementsHandler* handler = AchievementsHandler::instance())
    for (std::string_view key : keys) handler->IncrementAchievement(std::string(key), count);
}

void CountAchievementSteps(std::string_view key, int count) {
  // The one-element span points at the parameter, which lives as long as the call.
  CountAchievementSteps(std::span<const std::string_view>(&key, 1), count);
}

}  // namespace bluff
