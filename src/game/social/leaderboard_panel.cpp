/*
 * Shows the weekly and the global leaderboard as two tabs, with the player's own place beneath.
 * Show reuses rows already fetched during this opening; otherwise it asks for the top players and,
 * once those are in, for the entries around the player. A Tab bundles the statistic with pointers
 * to the panel's own row stores and list, so one code path serves both. Callbacks test the weak
 * reference and opening_ before touching those pointers, and compare weekly_tab_ before drawing.
 * Closing the window empties all the stores.
 */
#include "game/social/leaderboard_panel.h"

#include "game/common/game.h"
#include "game/social/social_alert.h"
#include "game/social/social_windows.h"
#include "game/ui/dialog_box.h"
#include "game/ui/localization.h"

namespace bluff {

UILeaderboardPanel::Tab UILeaderboardPanel::WeeklyTab() {
  return {Game::WeeklyLeaderboard, &weeklyLeaderboard, &weeklyAround_,
          &weeklyLeaderboardScrollView};
}

UILeaderboardPanel::Tab UILeaderboardPanel::GlobalTab() {
  return {Game::HighScoreLeaderboard, &globalLeaderboard, &globalAround_,
          &globalLeaderboardScrollView};
}

ILeaderboardSource* UILeaderboardPanel::Source() const {
  return source ? source : CurrentSocialSources().leaderboards;
}

void UILeaderboardPanel::OnDisable() {
  // Each opening fetches again.
  ++opening_;
  weeklyLeaderboard.clear();
  globalLeaderboard.clear();
  weeklyAround_.clear();
  globalAround_.clear();
  // The views are reloaded after the clearing so that they count zero rows and stop using the
  // removed ones.
  for (BuiltList* list : {&weeklyLeaderboardScrollView, &globalLeaderboardScrollView})
    if (list->view) list->view->ReloadData();
}

void UILeaderboardPanel::ShowWeeklyLeaderboard() {
  // The panel's isConnected function, when set, replaces the game's own connection test.
  if (!(isConnected ? isConnected() : Game::isConnectedToInternet())) {
    HideLists();
    Alert(LKeys::NETWORKERROR, true);
    return;
  }
  Show(WeeklyTab(), true);
}

void UILeaderboardPanel::ShowGlobalLeaderboard() {
  // No connection test here: offline the request is not made and the overlay waits for a cancel.
  Show(GlobalTab(), false);
}

void UILeaderboardPanel::Show(const Tab& tab, bool weekly) {
  Tab other = weekly ? GlobalTab() : WeeklyTab();
  if (other.list->root) other.list->root->SetActive(false);
  // Stored rows mean this tab was already loaded in this opening, so switching back costs no
  // request. An empty store counts as not loaded and is fetched again.
  if (!tab.rows->empty()) {
    StartScrollView(tab);
    MarkTab(weekly);
    return;
  }
  // Hidden during the load, so the other tab's place does not remain under the new board.
  if (ownRankRoot) ownRankRoot->SetActive(false);
  DialogBox::ShowLoadingScreen(GetLocTxt(LKeys::FETCHINGLEADERBOARD), true, [this] {
    if (closeWindow) closeWindow();
  });
  // Must come before the request: the answer is drawn only if weekly_tab_ still names the tab it
  // was asked for.
  MarkTab(weekly);
  ILeaderboardSource* board = Source();
  if (!board) return;  // as offline: the overlay waits for a cancel
  engine::WeakRef<UILeaderboardPanel> self(this);
  const int opening = opening_;
  // The tab is captured by value, but its pointers lead into the panel, so they may be followed
  // only after the checks that open the callback.
  board->GetTopPlayersLeaderboard(
      tab.statistic, kTopCount,
      [self, opening, tab, weekly](bool ok, std::vector<LeaderboardEntry> entries) {
        UILeaderboardPanel* panel = self.get();
        if (!panel || panel->opening_ != opening) return;
        // A board without entries is treated like a failed request. The window stays open after
        // this alert, so the player can choose a tab again.
        if (!ok || entries.empty()) {
          DialogBox::HideLoadingScreen();
          panel->HideLists();
          panel->Alert(LKeys::GETLEADERBOARDFAILED, false);
          return;
        }
        tab.rows->clear();
        for (const LeaderboardEntry& entry : entries)
          tab.rows->push_back(LeaderboardItem::From(entry));
        DialogBox::HideLoadingScreen();
        // If the player has moved to the other tab, the rows are still stored for a later visit
        // but not drawn now.
        if (panel->weekly_tab_ == weekly) panel->StartScrollView(tab);
        // The player's own place comes second; a failure there leaves the board as it is.
        ILeaderboardSource* around = panel->Source();
        if (!around) return;
        around->GetLeaderboardAroundPlayer(
            tab.statistic, kAroundCount,
            [self, opening, tab, weekly](bool found, std::vector<LeaderboardEntry> around) {
              UILeaderboardPanel* p = self.get();
              if (!p || p->opening_ != opening || !found) return;
              tab.around->clear();
              for (const LeaderboardEntry& entry : around)
                tab.around->push_back(LeaderboardItem::From(entry));
              if (p->weekly_tab_ == weekly) p->ShowOwnRank(tab);
            });
      });
}

void UILeaderboardPanel::StartScrollView(const Tab& tab) {
  BuiltList& list = *tab.list;
  // Both tabs pass here, with fresh or stored rows. The list was hidden if the other tab was
  // showing, so it is activated before its data source is set.
  if (!list.root) return;
  list.root->SetActive(true);
  std::deque<LeaderboardItem>* rows = tab.rows;
  const float width = list.root->transform().sizeDelta.x;
  const float height = list.view->rowHeight;
  list.view->SetDataSource(
      {[rows] { return static_cast<int>(rows->size()); },
       [width, height](engine::GameObject* content) {
         return UILeaderboardItem::Create(content, width, height)->gameObject();
       },
       [rows](engine::GameObject* cell, int row) {
         cell->GetComponent<UILeaderboardItem>()->UpdateContent(&(*rows)[static_cast<size_t>(row)]);
       }});
  // Right after a first fetch the surrounding entries are not in yet, so this hides the own-place
  // area until the second answer calls it again.
  ShowOwnRank(tab);
}

void UILeaderboardPanel::ShowOwnRank(const Tab& tab) {
  if (!ownRankRoot) return;
  ownRankRoot->SetActive(!tab.around->empty());
  // Fits the entries to a fixed set of cells. With 3 cells and 2 entries the third cell is hidden;
  // entries beyond the last cell are not shown. These cells do not scroll, so they are filled at
  // once.
  for (size_t i = 0; i < ownRankCells.size(); ++i) {
    const bool used = i < tab.around->size();
    ownRankCells[i]->gameObject()->SetActive(used);
    if (used) ownRankCells[i]->UpdateNow(&(*tab.around)[i]);
  }
}

void UILeaderboardPanel::MarkTab(bool weekly) {
  weekly_tab_ = weekly;
  if (weeklyLeaderboardArrow) weeklyLeaderboardArrow->SetActive(weekly);
  if (globalLeaderboardArrow) globalLeaderboardArrow->SetActive(!weekly);
}

// Used when there is nothing to show, so that no old board stays visible behind the alert.
void UILeaderboardPanel::HideLists() {
  for (BuiltList* list : {&weeklyLeaderboardScrollView, &globalLeaderboardScrollView})
    if (list->root) list->root->SetActive(false);
  if (ownRankRoot) ownRankRoot->SetActive(false);
}

void UILeaderboardPanel::Alert(LKeys body, bool closeAfter) {
  engine::WeakRef<UILeaderboardPanel> self(this);
  ShowSocialAlert(body, [self, closeAfter] {
    // The panel may have gone by the time the alert is dismissed, so it is looked up again here;
    // closeWindow may also be unset.
    if (UILeaderboardPanel* panel = self.get(); closeAfter && panel && panel->closeWindow)
      panel->closeWindow();
  });
}

}  // namespace bluff
