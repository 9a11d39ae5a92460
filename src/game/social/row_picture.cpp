/*
 * Turns a row's picture text into a web address to fetch or a guest avatar, and fills in a missing
 * name. ShowRowPicture does this for a cell through ResolveRowPicture, which tries the address
 * form before the number form. A guest choice is stored in the caller's string, so a random avatar
 * stays the same when the row is drawn again.
 */
#include "game/social/row_picture.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace bluff {

bool IsWebAddress(std::string_view text) {
  for (std::string_view scheme : {"https://", "http://"}) {
    if (text.substr(0, scheme.size()) != scheme) continue;
    const std::string_view rest = text.substr(scheme.size());
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty()) return false;
    for (char c : text)
      if (std::isspace(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) < 0x20)
        return false;
    return true;
  }
  return false;
}

RowPicture ResolveRowPicture(std::string_view pictureURL, int avatarCount, engine::Random& random) {
  RowPicture picture;
  if (IsWebAddress(pictureURL)) {
    picture.kind = RowPicture::Kind::WebAddress;
    picture.address = std::string(pictureURL);
    return picture;
  }
  int index = -1;
  const char* end = pictureURL.data() + pictureURL.size();
  const auto [at, error] = std::from_chars(pictureURL.data(), end, index);
  // The number must fill the whole text: with 20 avatars "7" gives 7, while "7a", "-1" and "20"
  // fall through to the random pick.
  if (!pictureURL.empty() && error == std::errc() && at == end && index >= 0 &&
      index < avatarCount) {
    picture.avatarIndex = index;
    return picture;
  }
  // The floor of 1 keeps the range from being empty: a count of 0 or 1 still yields index 0.
  picture.avatarIndex = random.Range(0, std::max(1, avatarCount - 1));
  return picture;
}

// Pads to two digits: 3 gives "Avatars/avatar_03", 12 gives "Avatars/avatar_12".
std::string GuestAvatarSprite(int index) {
  std::string digits = std::to_string(index);
  if (digits.size() < 2) digits = "0" + digits;
  return "Avatars/avatar_" + digits;
}

void ShowRowPicture(std::string& profileSprite, std::string_view pictureURL, int avatarCount,
                    engine::Random& random, engine::Image* picture, engine::GameObject* loader) {
  if (profileSprite.empty()) {
    const RowPicture resolved = ResolveRowPicture(pictureURL, avatarCount, random);
    if (resolved.kind == RowPicture::Kind::GuestAvatar)
      profileSprite = GuestAvatarSprite(resolved.avatarIndex);
  }
  // A web address leaves the sprite empty, which is what switches the spinner on below.
  if (picture) picture->sprite = profileSprite;
  if (loader) loader->SetActive(profileSprite.empty());
}

std::string RowName(const std::string& name, engine::Random& random) {
  return name.empty() ? "Player_" + std::to_string(random.Range(100, 999)) : name;
}

}  // namespace bluff
