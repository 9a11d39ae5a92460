#pragma once
// The name and avatar a computer player is shown with.
#include <string>

namespace bluff {

class FieldReader;

class AIPlayerProfile {
 public:
  AIPlayerProfile() = default;
  AIPlayerProfile(std::string player_name, int avatar_id)
      : _playerName(std::move(player_name)), _avatarID(avatar_id) {}

  const std::string& playerName() const { return _playerName; }
  int avatarID() const { return _avatarID; }  // index into an avatar list

  static AIPlayerProfile Read(FieldReader& fields);

 private:
  std::string _playerName;
  int _avatarID = 0;
};

}  // namespace bluff
