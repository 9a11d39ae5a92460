/*
 * Builds a computer player's profile from one JSON record; both fields are mandatory, since
 * FieldReader fails on a missing one.
 */
#include "game/config/ai_player_profile.h"

#include "game/config/field_reader.h"

namespace bluff {

AIPlayerProfile AIPlayerProfile::Read(FieldReader& fields) {
  AIPlayerProfile profile;
  fields.Read("playerName", profile._playerName);
  fields.Read("avatarID", profile._avatarID);
  return profile;
}

}  // namespace bluff
