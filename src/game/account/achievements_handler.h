#pragma once
// The achievements tracker: the configured catalogue, the player's progress (one document in
// the player data), steps added as the game counts them, completion with its event and its coin
// reward, and the debounced save.
//
// Rewards are paid once per achievement, also across failed saves and restarts: the completion
// and the payment are both recorded in the progress document ("completed", "rewardPaid"), and
// the wallet pays by the achievement's key (RewardKey), so paying again whatever the document
// says is harmless. A completed entry not yet recorded as paid is paid again after each load.
#include <array>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/account/achievements_data.h"
#include "game/config/achievement.h"

namespace bluff {

class IRewardWallet;

// Where the progress document is kept. The backend writes it as the private player-data key
// "achievements" (a write job with retries).
class IAchievementsStore {
 public:
  virtual ~IAchievementsStore() = default;
  // Whether a save can go now (the backend: a login succeeded in this run).
  virtual bool CanSave() const = 0;
  // done(false) when the write failed for good; the tracker saves the whole document again at
  // its next change.
  virtual void Save(const std::string& document, std::function<void(bool ok)> done) = 0;
};

class AchievementsHandler : public engine::Behaviour {
 public:
  static constexpr float kSaveDelay = 0.5f;
  static constexpr float kPaymentRetryDelay = 10.f;
  static constexpr const char* kSaveInvoke = "SaveAchievementsData";
  static constexpr const char* kPayInvoke = "PayPendingRewards";

  std::vector<Achievement> achievements;  // the catalogue, in display order
  AchievementsData achievementsData;
  IAchievementsStore* store = nullptr;  // may be null: progress stays in memory
  IRewardWallet* wallet = nullptr;      // may be null: rewards wait, recorded as unpaid
  // Steps are counted only while this says the device is online (Game's reachability when
  // unset).
  std::function<bool()> isConnected;

  // Raised with the configured achievement when one completes.
  static inline thread_local engine::Event<void(const Achievement&)> onAchievementComplete;

  // The tracker of this thread (the one that woke last), or null.
  static AchievementsHandler* instance() { return instance_.get(); }

  // The wallet key of an achievement's reward.
  static std::string RewardKey(std::string_view achievementID);

  // A stored document: its entries as stored; an empty list (or a document that does not
  // parse) starts a fresh set. Then pays rewards recorded as unpaid.
  void LoadAchievementsData(const std::string& json);
  // One entry per configured achievement, with no steps, then a save at once.
  void CreateNewAchievementsData();
  void IncrementAchievement(const std::string& key, int count);
  void MarkAchievementAsCompleted(const std::string& key);
  void SaveAchievementsData();

  const Achievement* FindAchievement(std::string_view id) const;
  int savesStarted() const { return saves_started_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool Online() const;
  AchievementsData FreshSet() const;
  void Complete(AchievementData& entry);
  void ScheduleSave();
  void PayReward(const std::string& id);
  void PayPendingRewards();

  static inline thread_local engine::WeakRef<AchievementsHandler> instance_;
  std::set<std::string> paying_;  // rewards asked of the wallet that have not answered
  int saves_started_ = 0;
};

// Adds `count` steps to each of `keys` through this thread's tracker, when there is one.
void CountAchievementSteps(std::span<const std::string_view> keys, int count = 1);
void CountAchievementSteps(std::string_view key, int count = 1);

// The keys the game counts, and what counts for them.
namespace AchievementKeys {
inline constexpr std::array<std::string_view, 4> kWins = {"win1game", "win5games", "win10games",
                                                          "win20games"};
inline constexpr std::array<std::string_view, 3> kGamesPlayed = {"play1game", "play25games",
                                                                 "play50games"};
inline constexpr std::array<std::string_view, 3> kLevels = {"completelevel2", "completelevel5",
                                                            "completelevel10"};
inline constexpr std::array<std::string_view, 3> kXP = {"score2000xp", "score5000xp",
                                                        "score10000xp"};
inline constexpr std::array<std::string_view, 3> kFriends = {"add1friend", "add10friends",
                                                             "add25friends"};
inline constexpr std::string_view kShare = "sharewithfriends";
inline constexpr std::string_view kSocialPage = "likefacebookpage";
}  // namespace AchievementKeys

}  // namespace bluff
