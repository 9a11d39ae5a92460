#pragma once
// What a leaderboard or friend row shows as its picture and name when the backend's values are
// missing or not usable.
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/ui/image.h"

namespace bluff {

struct RowPicture {
  enum class Kind { GuestAvatar, WebAddress };
  Kind kind = Kind::GuestAvatar;
  int avatarIndex = 0;  // GuestAvatar
  std::string address;  // WebAddress: to be downloaded; a spinner shows until then
};

// A well-formed absolute http or https address is downloaded; a decimal number from 0 to
// avatarCount - 1 is that guest avatar; anything else a random guest avatar from 0 to
// avatarCount - 2.
RowPicture ResolveRowPicture(std::string_view pictureURL, int avatarCount, engine::Random& random);
bool IsWebAddress(std::string_view text);
// The guest avatar's picture resource.
std::string GuestAvatarSprite(int index);
// A row's picture on its cell: the row's known sprite, else the one its address names (a guest
// avatar at once; a web picture waits for its download, under the spinner `loader`).
void ShowRowPicture(std::string& profileSprite, std::string_view pictureURL, int avatarCount,
                    engine::Random& random, engine::Image* picture, engine::GameObject* loader);
// An empty name becomes "Player_" and a random number from 100 to 998.
std::string RowName(const std::string& name, engine::Random& random);

}  // namespace bluff
