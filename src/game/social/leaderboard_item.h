#pragma once
// One leaderboard row and the cell that shows it.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/social/leaderboard_source.h"

namespace bluff {

struct LeaderboardItem {
  LeaderboardItem() = default;
  LeaderboardItem(std::string name_, std::string backendID_, std::string pictureURL_, int position_,
                  int score_)
      : name(std::move(name_)),
        backendID(std::move(backendID_)),
        pictureURL(std::move(pictureURL_)),
        position(position_),
        score(score_) {}
  // From a backend entry: its place counts from 1.
  static LeaderboardItem From(const LeaderboardEntry& entry) {
    return {entry.displayName, entry.playerId, entry.avatarUrl, entry.position + 1, entry.value};
  }

  std::string name;
  std::string backendID;
  std::string pictureURL;
  std::string facebookID;     // looked up when the picture's address fails
  std::string profileSprite;  // the picture once known
  int position = 0;
  int score = 0;
};

class UILeaderboardItem : public engine::Behaviour {
 public:
  static constexpr float kUpdateDelay = 0.1f;
  static constexpr int kOwnNameSize = 35;
  static constexpr int kNameSize = 30;

  engine::GameObject* loader = nullptr;
  engine::Text* nameLabel = nullptr;
  engine::Text* standingLabel = nullptr;
  engine::Text* scoreLabel = nullptr;
  engine::Image* profilePic = nullptr;
  LeaderboardItem* item = nullptr;  // the row shown; owned by the panel's cache
  int avatarCount = 16;

  // The list view hands the cell a row; the cell shows it 0.1 s later.
  void UpdateContent(LeaderboardItem* row);
  // At once (the rows under the list, which are not recycled).
  void UpdateNow(LeaderboardItem* row);

  // A cell laid out for a row of `width`, under `parent`.
  static UILeaderboardItem* Create(engine::GameObject* parent, float width, float height);

 private:
  void Refresh();
};

}  // namespace bluff
