#pragma once
// The friends window's content: the friends as a recycling list, fetched at each opening; the
// player's own friend code (copyable) and a field to add a friend by code.
#include <deque>
#include <functional>

#include "engine/core/component.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/social/friend_item.h"
#include "game/social/social_list.h"
#include "game/ui/lkeys.h"

namespace bluff {

class UIFriendsPanel : public engine::Behaviour {
 public:
  static constexpr float kFetchDelay = 0.1f;

  IFriendsSource* source = nullptr;  // null: this thread's (CurrentSocialSources)
  IFriendsSource* Source() const;
  std::function<void()> closeWindow;

  BuiltList friendsPanelScrollView;
  std::deque<FriendItem> friends;
  engine::Text* friendCodeLabel = nullptr;
  engine::InputField* addFriendField = nullptr;
  MarloUiFramework::UIButton* addFriendButton = nullptr;
  MarloUiFramework::UIButton* copyCodeButton = nullptr;

  // The add button: the typed code through the source; a friend added counts for the friend
  // achievements and joins the list.
  void AddFriendByCode();
  void CopyFriendCode();
  const std::string& friendCode() const { return friend_code_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FetchFriends();
  void StartScrollView();
  // The alert of `body`; the window closes with it when `closeAfter`.
  void Alert(LKeys body, bool closeAfter);

  std::string friend_code_;
  int opening_ = 0;
  bool adding_ = false;
  engine::Subscription add_tap_, copy_tap_;
};

}  // namespace bluff
