/*
 * Feeds the social windows fixed sample data, so the tour's pictures come out the same on each
 * run. The constructor installs two sources that answer at once, inside the request, and sets the
 * player's id to the one used in the sample board. It then creates an achievements tracker and
 * writes progress into its entries. The sources belong to this object, so it must outlive the
 * windows' requests; the destructor withdraws them.
 */
#include "screenshot_social.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/account/achievements_handler.h"
#include "game/account/player_profile.h"
#include "game/config/config_resources.h"
#include "game/social/social_windows.h"

namespace bluff {
namespace {

const char* const kNames[] = {"Amelia", "Noah",  "Sofia", "Lucas", "Mila",  "Hugo",  "Emma",
                              "Leo",    "Chloe", "Mateo", "Ines",  "Oskar", "Zoe",   "Theo",
                              "Lina",   "Elias", "Alma",  "Felix", "Nora",  "Jonas", ""};
constexpr const char* kOwnId = "tour-player";

// Names repeat every 21 positions, so later rounds get a number: position 311 gives index 17 and
// round 14, hence "Felix14" with id "p311". An empty name gets no number.
LeaderboardEntry Entry(int position, int value) {
  const std::string name = kNames[position % 21];
  return {name.empty() ? name : name + (position >= 21 ? std::to_string(position / 21) : ""),
          "p" + std::to_string(position), std::to_string(position % 16), position, value};
}

struct SampleBoards : ILeaderboardSource {
  void GetTopPlayersLeaderboard(std::string_view statistic, int maxCount, Answer done) override {
    std::vector<LeaderboardEntry> rows;
    const bool weekly = statistic == "WeeklyLeaderboard";
    // Each row scores 137 less than the one before, which keeps the board sorted: weekly rows run
    // 3200, 3063, 2926.
    for (int i = 0; i < maxCount; ++i) rows.push_back(Entry(i, (weekly ? 3200 : 48750) - i * 137));
    done(true, std::move(rows));
  }
  void GetLeaderboardAroundPlayer(std::string_view, int, Answer done) override {
    std::vector<LeaderboardEntry> rows = {Entry(311, 6420), Entry(312, 6400), Entry(313, 6385)};
    // The middle row takes the id that the constructor gives PlayerProfile, making it the player's
    // own, with a neighbour on either side.
    rows[1].playerId = kOwnId;
    done(true, std::move(rows));
  }
};

struct SampleFriends : IFriendsSource {
  void GetFriendsList(ListAnswer done) override {
    std::vector<FriendInfo> list;
    // Steps of 3 through 20 names give 14 different friends: i = 7 lands on index 1, "Noah". The
    // last field is false for i = 1, 4, 7, 10 and 13.
    for (int i = 0; i < 14; ++i)
      list.push_back({kNames[(i * 3) % 20], "f" + std::to_string(i), std::to_string((i * 5) % 16),
                      i % 3 != 1});
    done(true, std::move(list));
  }
  void GetFriendCode(CodeAnswer done) override { done(true, "K7Q2M9XA"); }
  void AddFriendByCode(const std::string&, AddAnswer done) override {
    done(AddFriendResult::UnknownCode, {});
  }
};

}  // namespace

struct ScreenshotSocialData::Sources {
  SampleBoards boards;
  SampleFriends friends;
};

ScreenshotSocialData::ScreenshotSocialData() : sources_(std::make_unique<Sources>()) {
  // These pointers stay valid because Sources lives on the heap under sources_ and the class
  // cannot be copied.
  UseSocialSources({&sources_->boards, &sources_->friends});
  PlayerProfile::backendID(kOwnId);
  auto* tracker =
      engine::GameObject::Create("TourAchievements")->AddComponent<AchievementsHandler>();
  tracker->achievements = LoadAchievements(ConfigResources::LocateFromProcess());
  tracker->isConnected = [] { return true; };
  tracker->CreateNewAchievementsData();
  const std::pair<const char*, int> progress[] = {
      {"play1game", 1},      {"play25games", 17},   {"play50games", 17}, {"win1game", 1},
      {"win5games", 5},      {"win10games", 6},     {"win20games", 6},   {"completelevel2", 1},
      {"completelevel5", 3}, {"score2000xp", 1700}, {"add1friend", 1},   {"add10friends", 4}};
  for (auto [key, steps] : progress) {
    AchievementData* entry = tracker->achievementsData.Find(key);
    // A key without an entry in the tracker is skipped, so a changed catalogue only loses that
    // sample.
    if (!entry) continue;
    entry->completedSteps = steps;
    // A finished entry also counts as paid. With 25 steps needed, 17 leaves both flags false.
    entry->completed = entry->rewardPaid = steps >= entry->stepsToComplete;
  }
}

ScreenshotSocialData::~ScreenshotSocialData() {
  // This body runs before sources_ is freed, so the registered pointers are gone before their
  // targets.
  UseSocialSources({});
}

}  // namespace bluff
