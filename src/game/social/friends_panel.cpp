/*
 * Runs the friends window from opening to closing: it empties the list, asks for the player's
 * code, and fetches the friends a moment later behind a loading overlay. Answers arrive through
 * callbacks that may outlive the panel or its current opening, so they hold a weak reference and
 * the value of opening_ at the time of asking. The list view reads the friends deque directly, and
 * its cells point into it. Adding a friend appends to that same deque and reloads the view.
 */
#include "game/social/friends_panel.h"

#include "engine/services/platform_services.h"
#include "game/account/achievements_handler.h"
#include "game/social/social_alert.h"
#include "game/social/social_windows.h"
#include "game/ui/dialog_box.h"
#include "game/ui/localization.h"

namespace bluff {

// A source set on the panel takes precedence over the thread's installed one, which is looked up
// afresh at each call.
IFriendsSource* UIFriendsPanel::Source() const {
  return source ? source : CurrentSocialSources().friends;
}

void UIFriendsPanel::Awake() {
  if (addFriendButton)
    add_tap_ = addFriendButton->onButtonPress.Subscribe([this] { AddFriendByCode(); });
  if (copyCodeButton)
    copy_tap_ = copyCodeButton->onButtonPress.Subscribe([this] { CopyFriendCode(); });
}

void UIFriendsPanel::OnEnable() {
  // Raised on opening and on closing. If a request is made at opening 1, closing makes it 2 and
  // reopening 3, so the late answer no longer matches and is dropped.
  ++opening_;
  friends.clear();
  // Rebinds the view to the emptied deque, so no cell keeps a pointer to a row just cleared.
  StartScrollView();
  if (addFriendField) addFriendField->SetTextWithoutNotify("");
  // Shows the code from an earlier opening until the new answer comes; a failed answer leaves it
  // standing.
  if (friendCodeLabel) friendCodeLabel->text = friend_code_;
  engine::WeakRef<UIFriendsPanel> self(this);
  const int opening = opening_;
  if (IFriendsSource* friendsSource = Source())
    friendsSource->GetFriendCode([self, opening](bool ok, std::string code) {
      UIFriendsPanel* panel = self.get();
      if (!panel || panel->opening_ != opening || !ok) return;
      panel->friend_code_ = std::move(code);
      if (panel->friendCodeLabel) panel->friendCodeLabel->text = panel->friend_code_;
    });
  Invoke("FetchFriends", kFetchDelay, [this] { FetchFriends(); });
}

void UIFriendsPanel::OnDisable() {
  ++opening_;
  // Stops a fetch still waiting out kFetchDelay, which would otherwise put the loading overlay up
  // over a closed window.
  CancelInvoke();
}

void UIFriendsPanel::FetchFriends() {
  DialogBox::ShowLoadingScreen(GetLocTxt(LKeys::FETCHINGFRIENDS), true, [this] {
    if (closeWindow) closeWindow();
  });
  IFriendsSource* friendsSource = Source();
  if (!friendsSource) return;  // as offline: the overlay waits for a cancel
  engine::WeakRef<UIFriendsPanel> self(this);
  const int opening = opening_;
  friendsSource->GetFriendsList([self, opening](bool ok, std::vector<FriendInfo> list) {
    UIFriendsPanel* panel = self.get();
    // Checked before the overlay is hidden, so a stale answer cannot take down an overlay that
    // belongs to a newer opening.
    if (!panel || panel->opening_ != opening) return;
    DialogBox::HideLoadingScreen();
    if (!ok) {
      panel->Alert(LKeys::GETFRIENDLISTFAILED, true);
      return;
    }
    // A successful but empty answer gets its own message, and it closes the window just as a
    // failure does.
    if (list.empty()) {
      panel->Alert(LKeys::NOFRIENDS, true);
      return;
    }
    panel->friends.clear();
    for (FriendInfo& f : list)
      panel->friends.emplace_back(f.displayName, f.playerId, f.avatarUrl, f.isOnline);
    panel->StartScrollView();
  });
}

void UIFriendsPanel::StartScrollView() {
  BuiltList& list = friendsPanelScrollView;
  if (!list.view) return;
  // The callbacks keep the deque's address and ask its size when called, so after rows are added a
  // ReloadData is enough. The deque is a member, so the address holds for the panel's lifetime.
  std::deque<FriendItem>* rows = &friends;
  const float width = list.root->transform().sizeDelta.x;
  const float height = list.view->rowHeight;
  list.view->SetDataSource({[rows] { return static_cast<int>(rows->size()); },
                            [width, height](engine::GameObject* content) {
                              return UIFriendItem::Create(content, width, height)->gameObject();
                            },
                            [rows](engine::GameObject* cell, int row) {
                              cell->GetComponent<UIFriendItem>()->UpdateContent(
                                  &(*rows)[static_cast<size_t>(row)]);
                            }});
}

void UIFriendsPanel::CopyFriendCode() {
  if (friend_code_.empty()) return;
  if (engine::PlatformServices* platform = engine::CurrentPlatformOrNull())
    platform->SetClipboard(friend_code_);
  DialogBox::ShowToastMessage(GetLocTxt(LKeys::IDCOPIED));
}

void UIFriendsPanel::AddFriendByCode() {
  // One add at a time: taps are ignored while an earlier request is unanswered.
  if (adding_ || !addFriendField) return;
  const auto code = NormaliseFriendCode(addFriendField->text);
  if (!code) {
    DialogBox::ShowToastMessage(GetLocTxt(LKeys::UNKNOWNFRIENDCODE));
    return;
  }
  // Answered here without a request. While the own code is still unknown it is empty and cannot
  // match, since a normalised code has at least 4 characters.
  if (*code == friend_code_) {
    DialogBox::ShowToastMessage(GetLocTxt(LKeys::OWNFRIENDCODE));
    return;
  }
  IFriendsSource* friendsSource = Source();
  if (!friendsSource) return;
  // Set after the source check, so a missing source does not leave the button blocked.
  adding_ = true;
  engine::WeakRef<UIFriendsPanel> self(this);
  const int opening = opening_;
  friendsSource->AddFriendByCode(*code, [self, opening](AddFriendResult result, FriendInfo added) {
    UIFriendsPanel* panel = self.get();
    // Cleared before the opening test, because the flag belongs to the panel and not to one
    // opening; otherwise closing the window during a request would block adding after the next
    // opening.
    if (panel) panel->adding_ = false;
    // The friend is added whether or not the window is still open: it counts all the same.
    if (result == AddFriendResult::Added) CountAchievementSteps(AchievementKeys::kFriends);
    if (!panel || panel->opening_ != opening) return;
    switch (result) {
      case AddFriendResult::Added:
        if (panel->addFriendField) panel->addFriendField->SetTextWithoutNotify("");
        // Appending to a deque does not move its existing elements, so the row pointers held by
        // cells stay valid.
        panel->friends.emplace_back(added.displayName, added.playerId, added.avatarUrl,
                                    added.isOnline);
        panel->friendsPanelScrollView.view->ReloadData();
        DialogBox::ShowToastMessage(GetLocTxt(LKeys::FRIENDADDED) + " " +
                                    panel->friends.back().name);
        break;
      case AddFriendResult::UnknownCode:
        DialogBox::ShowToastMessage(GetLocTxt(LKeys::UNKNOWNFRIENDCODE));
        break;
      case AddFriendResult::OwnCode:
        DialogBox::ShowToastMessage(GetLocTxt(LKeys::OWNFRIENDCODE));
        break;
      case AddFriendResult::AlreadyFriends:
        DialogBox::ShowToastMessage(GetLocTxt(LKeys::ALREADYFRIENDS));
        break;
      case AddFriendResult::Failed:
        panel->Alert(LKeys::SOMETHINGWENTWRONG, false);
        break;
    }
  });
}

void UIFriendsPanel::Alert(LKeys body, bool closeAfter) {
  // The alert can be dismissed after the panel is gone, hence the weak reference. Without
  // closeAfter, dismissing it leaves the window open.
  engine::WeakRef<UIFriendsPanel> self(this);
  ShowSocialAlert(body, [self, closeAfter] {
    if (UIFriendsPanel* panel = self.get(); closeAfter && panel && panel->closeWindow)
      panel->closeWindow();
  });
}

}  // namespace bluff
