#pragma once
// The four substitute-player records of the game scene: computer seats shown as people in
// online play. Rebuilt each time the game scene starts (BackendServiceManager, a component of
// the scene's table), read through BackendServiceManager::mFakePlayersData().
//
//   const auto& records = bluff::BackendServiceManager::mFakePlayersData();
//   records[1].name, records[1].id ("9" to "15"), records[1].photo (a sprite path)
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/random.h"

namespace bluff {

struct FakePlayerData {
  std::string name;
  std::string mode = "Guest";
  std::string id;     // the avatar index in decimal
  std::string photo;  // the game scene's avatar at that index
};

using FakePlayersData = std::array<FakePlayerData, 4>;

// Records 0 and 3 get boys' names and avatars 0 to 7, records 1 and 2 girls' names (the first and
// the second list) and avatars 9 to 15; drawn from `random` in the order 1, 0, 2, 3.
FakePlayersData MakeFakePlayersData(engine::Random& random);

class BackendServiceManager : public engine::Behaviour {
 public:
  // The records of this thread's game scene (empty names before the scene first started).
  static const FakePlayersData& mFakePlayersData() { return records_; }

 protected:
  void Awake() override;

 private:
  static inline thread_local FakePlayersData records_{};
};

}  // namespace bluff
