#pragma once
// One friend row and the cell that shows it, with its online marker and, at a table, the invite
// button.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/social/friends_source.h"
#include "game/ui/ui_button.h"

namespace bluff {

struct FriendItem {
  FriendItem() = default;
  FriendItem(std::string name_, std::string backendID_, std::string pictureURL_, bool online)
      : name(std::move(name_)),
        backendID(std::move(backendID_)),
        pictureURL(std::move(pictureURL_)),
        isOnline(online) {}

  std::string name;
  std::string backendID;
  std::string pictureURL;
  std::string facebookID;
  bool selected = false;
  bool isOnline = false;
  bool invited = false;  // kept with the row, so that a recycled cell cannot carry it to another
  std::string profileSprite;
};

class UIFriendItem : public engine::Behaviour {
 public:
  engine::GameObject* loader = nullptr;
  engine::Text* nameLabel = nullptr;
  engine::Image* profilePic = nullptr;
  engine::Image* onlineStatusIcon = nullptr;
  engine::Color onlineColor = engine::Color::White();
  engine::Color offlineColor = engine::Color::White();
  MarloUiFramework::UIButton* challengeButton = nullptr;
  engine::Text* challengeButtonText = nullptr;
  FriendItem* item = nullptr;
  engine::Vec2 challengeButtonInitPos{0, 0};
  bool invited = false;  // the shown row's
  int avatarCount = 16;

  void UpdateContent(FriendItem* row);
  void ToggleSelect();
  void ChallengeFriend();

  static UIFriendItem* Create(engine::GameObject* parent, float width, float height);

 protected:
  void Awake() override;

 private:
  engine::Subscription challenge_tap_;
};

}  // namespace bluff
