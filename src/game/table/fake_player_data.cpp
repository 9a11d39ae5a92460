/*
 * Fills the four records in which computer seats appear as people. The component's Awake draws a
 * fresh set from the engine's random source and overwrites the array shared by its thread.
 */
#include "game/table/fake_player_data.h"

#include "engine/core/engine.h"
#include "game/table/computer_names.h"
#include "game/table/table_setup.h"

namespace bluff {
namespace {

FakePlayerData Record(engine::Random& random, std::string name, int first, int last) {
  FakePlayerData record;
  record.name = std::move(name);
  // Range leaves out its upper bound, hence the + 1: girls' avatars use Range(9, 16), which gives
  // 9 to 15.
  const int avatar = random.Range(first, last + 1);
  record.id = std::to_string(avatar);
  record.photo = TableSetup::AvatarSprite(avatar);
  return record;
}

}  // namespace

FakePlayersData MakeFakePlayersData(engine::Random& random) {
  FakePlayersData records;
  // The draw order is fixed: reordering these lines would give the records different avatars under
  // the same seed.
  records[1] = Record(random, GetGirlsName(), kGirlsAvatarFirst, kGirlsAvatarLast);
  records[0] = Record(random, GetBoysName(), kBoysAvatarFirst, kBoysAvatarLast);
  records[2] = Record(random, GetGirlsName1(), kGirlsAvatarFirst, kGirlsAvatarLast);
  records[3] = Record(random, GetBoysName(), kBoysAvatarFirst, kBoysAvatarLast);
  return records;
}

void BackendServiceManager::Awake() {
  records_ = MakeFakePlayersData(engine().random());
}

}  // namespace bluff
