#pragma once
// The leaderboard window's content: the all-time and weekly tabs, each a recycling list of the
// board's top rows fetched once per opening, and under the list the player's own place with the
// players around it.
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/social/leaderboard_item.h"
#include "game/social/social_list.h"
#include "game/ui/lkeys.h"

namespace bluff {

class UILeaderboardPanel : public engine::Behaviour {
 public:
  static constexpr int kTopCount = 100;
  static constexpr int kAroundCount = 3;  // the player and one on each side

  ILeaderboardSource* source = nullptr;  // null: this thread's (CurrentSocialSources)
  std::function<void()> closeWindow;     // closes the leaderboard window
  std::function<bool()> isConnected;     // Game's reachability when unset

  BuiltList globalLeaderboardScrollView;
  BuiltList weeklyLeaderboardScrollView;
  // The per-opening caches (a deque, so that rows keep their place while the cells hold them).
  std::deque<LeaderboardItem> weeklyLeaderboard;
  std::deque<LeaderboardItem> globalLeaderboard;
  engine::GameObject* weeklyLeaderboardArrow = nullptr;
  engine::GameObject* globalLeaderboardArrow = nullptr;
  // The player's place, under the list.
  engine::GameObject* ownRankRoot = nullptr;
  std::vector<UILeaderboardItem*> ownRankCells;

  void ShowWeeklyLeaderboard();
  void ShowGlobalLeaderboard();
  bool weeklyTab() const { return weekly_tab_; }
  ILeaderboardSource* Source() const;

 protected:
  void OnEnable() override { ShowGlobalLeaderboard(); }
  void OnDisable() override;

 private:
  struct Tab {
    std::string_view statistic;
    std::deque<LeaderboardItem>* rows;
    std::deque<LeaderboardItem>* around;
    BuiltList* list;
  };
  Tab WeeklyTab();
  Tab GlobalTab();
  void Show(const Tab& tab, bool weekly);
  void StartScrollView(const Tab& tab);
  void ShowOwnRank(const Tab& tab);
  void MarkTab(bool weekly);
  void HideLists();
  // The alert of `body`; the window closes with it when `closeAfter`.
  void Alert(LKeys body, bool closeAfter);

  std::deque<LeaderboardItem> weeklyAround_;
  std::deque<LeaderboardItem> globalAround_;
  bool weekly_tab_ = false;
  int opening_ = 0;  // answers of an earlier opening are dropped
};

}  // namespace bluff
