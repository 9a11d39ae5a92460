#pragma once
// One row of the result screen: a seat's picture, name, stake, winnings and total.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math.h"
#include "game/table/table_widgets.h"

namespace bluff {

class ResultHandler : public engine::Behaviour {
 public:
  static constexpr const char* kWinnerSprite = "UI/result_row_winner";  // pink
  static constexpr const char* kLoserSprite = "UI/result_row_loser";    // purple

  engine::GameObject* mYouIndicator = nullptr;
  engine::Image* mBackgroundImage = nullptr;
  engine::Image* mProfilePicture = nullptr;
  engine::Text* mProfileName = nullptr;
  engine::Text* mBetChipsLabel = nullptr;
  engine::Text* mBetChipsWon = nullptr;
  engine::Text* mTotal = nullptr;
  engine::GameObject* mGlowObject = nullptr;
  engine::Text* mResultHeader = nullptr;  // the screen's header, written from the local row only

  // isLocal: this is the local player's row (shows "you" and sets the header).
  void SetWinner(const std::string& picture, const std::string& name, int stake, int pot,
                 bool isLocal);
  void SetLoser(const std::string& picture, const std::string& name, int stake, bool isLocal);

 private:
  void Fill(const std::string& picture, const std::string& name, int stake, bool isLocal);
};

// The statistics panel: games played, won, lost and the whole-number win percentage.
class StatsHandler : public engine::Behaviour {
 public:
  engine::Text* mGamesPlayed = nullptr;
  engine::Text* mGamesWon = nullptr;
  engine::Text* mGamesLost = nullptr;
  engine::Text* mWinPercentage = nullptr;

  static int WinPercentage(int played, int won) { return played > 0 ? won * 100 / played : 0; }
  // From the stored counters.
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
};

}  // namespace bluff
