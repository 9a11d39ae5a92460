#include "bot_client.h"

#include <chrono>
#include <exception>
#include <memory>

#include "engine/core/event.h"
#include "frame_pacer.h"
#include "game/account/player_profile.h"
#include "game/common/game.h"
#include "game/online/room_service_manager.h"
#include "game/table/game_manager.h"
#include "game/table/table_invariants.h"
#include "game/table/table_setup.h"
#include "game_instance.h"
#include "resource_usage.h"
#include "touch_mind.h"
#include "touch_player.h"

namespace bluff::sim {
namespace {

// Seconds a bot looks at the result before it leaves: the other tables see it end first.
constexpr double kLookAtResult = 3;
// A table that never deals (the room service lost, nobody came and no substitutes followed) is
// left after this long and looked for again.
constexpr double kLongestWaitForDeal = 60;

int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The table as the clients compare it: the stakes arrive in any order, so they are left out.
rules::TableState Compared(const GameManager& game) {
  rules::TableState table = game.table();
  table.stakes = {};
  return table;
}

}  // namespace

BotClient::BotClient(const OnlineOptions& options, BotConfig config, RunControl& control)
    : options_(options), config_(std::move(config)), control_(control) {
  thread_ = std::thread([this] { Run(); });
}

BotClient::~BotClient() {
  Join();
}

void BotClient::Join() {
  if (thread_.joinable()) thread_.join();
}

void BotClient::Run() {
  const double cpuAtStart = ThreadCpuSeconds();
  try {
    Play();
  } catch (const std::exception& e) {
    figures_.error = e.what();
  } catch (...) {
    figures_.error = "an exception of unknown type";
  }
  figures_.cpuSeconds = ThreadCpuSeconds() - cpuAtStart;
  done_ = true;
}

void BotClient::Play() {
  const auto wakeAt = std::chrono::steady_clock::now() +
                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<double>(config_.startDelay));
  while (!control_.stopNow && std::chrono::steady_clock::now() < wakeAt)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));

  const uint64_t seed = options_.seed + static_cast<uint64_t>(config_.index);
  GameInstance instance({.dataDir = config_.dataDir, .seed = seed, .texts = config_.texts});
  Game::FindOnlineMatch = true;
  Game::PlayWithBots = false;
  Game::NoOfPlayers = options_.seats;
  Game::BetAmtForGame = options_.stake;
  PlayerProfile::playerName("bot" + std::to_string(config_.index));
  online::OnlineSettings::ForThisThread() = config_.rooms;
  FramePacer pacer(options_.fps);
  const int limit = options_.matchesPerClient();

  for (int match = 0; !control_.stopNow && !control_.noNewMatches; ++match) {
    if (limit > 0 && figures_.matchesFinished + figures_.offlineMatches >= limit) break;
    // Each match in a freshly loaded game scene: the old one's room session ends with it.
    GameManager* game = instance.LoadGameScene();
    if (!game) throw std::runtime_error("the game scene has no table");
    auto* rooms = game->GetComponent<RoomServiceManager>();
    auto* setup = game->GetComponent<TableSetup>();
    if (!rooms || !setup) throw std::runtime_error("the game scene has no room session");
    TouchPlayer player(*game, instance.events(),
                       std::make_unique<PolicyMind>(*game, seed * 0x9E3779B97F4A7C15ull + match));
    player.SetThinkTime(options_.think);

    std::string room;
    bool seated = false, offline = false;
    std::unique_ptr<TableInvariants> invariants;  // from the deal on: matchmaking takes a while
    MatchLedger& ledger = control_.ledger;
    engine::Subscription changed = game->onTableChanged.Subscribe([&](bool restored) {
      if (!seated && !offline) {
        if (!rooms->InRoom() || game->IsAIMode()) {
          offline = true;  // alone after the wait: the computer plays every other seat
        } else {
          room = rooms->client()->room()->name;
          seated = true;
          ledger.Seated(room, config_.index, rooms->activePlayers);
        }
        invariants = std::make_unique<TableInvariants>(*game);
      }
      if (!seated || restored) return;  // a restored table has no move of its own to compare
      const rules::TableState table = Compared(*game);
      ledger.MoveApplied(room, config_.index, game->movesPlayed(), table.Digest(), NowMicros(),
                         [&table] { return table.ToText(); });
    });
    std::optional<Turn> winner;
    double resultAt = 0;
    engine::Subscription result = game->onResultDeclared.Subscribe([&](Turn seat) {
      if (!winner) resultAt = instance.engine().time();
      winner = seat;
    });

    const double startedAt = instance.engine().time();
    while (!control_.stopNow) {
      player.Act();
      const float dt = pacer.NextFrame();
      figures_.frameGaps.Record(static_cast<int64_t>(dt * 1e6f));
      instance.Frame(dt);
      const double now = instance.engine().time();
      if (winner && now - resultAt >= kLookAtResult) break;
      if (!invariants && now - startedAt > kLongestWaitForDeal) break;
      // Once the run takes no new matches, a table still looking for players is not waited for,
      // nor is an offline match (the room service is not in it). A match that has started is.
      if (control_.noNewMatches && (offline || (!invariants && setup->mFindingMatch))) break;
      if (invariants)
        if (auto broken = invariants->Check(now)) {
          ledger.Violation(seated ? room : "(offline)", config_.index, *broken);
          break;
        }
    }
    figures_.frames = instance.engine().frameCount();
    figures_.refusals += static_cast<int>(rooms->refusals().size());
    figures_.wireDivergences += rooms->digests().divergences();
    if (!winner) continue;  // interrupted, or no table: the ledger knows which
    if (offline) {
      ++figures_.offlineMatches;
      continue;
    }
    ++figures_.matchesFinished;
    ledger.Finished(room, config_.index, ToInt(*winner), Compared(*game).Digest(),
                    game->movesPlayed());
  }
}

}  // namespace bluff::sim
