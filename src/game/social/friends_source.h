#pragma once
// What the friends window asks of the backend: the friends list, the player's own friend code
// and adding a friend by that friend's code.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bluff {

struct FriendInfo {
  std::string displayName;
  std::string playerId;
  std::string avatarUrl;
  bool isOnline = false;  // a session active in the last minutes, as the backend knows it
};

enum class AddFriendResult {
  Added,
  UnknownCode,  // no player has this code
  OwnCode,      // the player's own code
  AlreadyFriends,
  Failed,  // the request did not go through
};

class IFriendsSource {
 public:
  using ListAnswer = std::function<void(bool ok, std::vector<FriendInfo> friends)>;
  using CodeAnswer = std::function<void(bool ok, std::string code)>;
  using AddAnswer = std::function<void(AddFriendResult result, FriendInfo added)>;
  virtual ~IFriendsSource() = default;
  // Offline or logged out nothing is asked and the answer never comes.
  virtual void GetFriendsList(ListAnswer done) = 0;
  virtual void GetFriendCode(CodeAnswer done) = 0;
  // `code` as NormaliseFriendCode gives it.
  virtual void AddFriendByCode(const std::string& code, AddAnswer done) = 0;
};

// Friend codes are 4 to 16 letters and digits; typed codes may carry spaces and dashes and any
// case. The code in upper case, or nothing for text that cannot be one.
std::optional<std::string> NormaliseFriendCode(std::string_view typed);

}  // namespace bluff
