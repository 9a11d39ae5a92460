#pragma once
// Whole online matches in which players go: clients seated one at a time at one table of a real
// bluff-rooms (so the seats follow the joins), some of them leaving or losing the room, and the
// ones that stay played on to the result and compared.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online_client.h"
#include "rooms/server_process.h"

namespace bluff::testing {

inline bool Shown(const engine::GameObject* object) {
  return object && object->activeInHierarchy();
}

class TakeoverMatch : public ::testing::Test {
 protected:
  // `seats` clients at one table, its match begun on each.
  void Seat(int seats) {
    for (int i = 0; i < seats; ++i) {
      ClientOptions options;
      options.name = "S" + std::to_string(i + 1);
      options.port = server_.port();
      options.seats = seats;
      options.seed = 500 + static_cast<std::uint64_t>(i);
      options.matchKeepAlive = keepAlive_;
      if (static_cast<size_t>(i) < prefer_.size()) options.prefer = prefer_[static_cast<size_t>(i)];
      clients_.push_back(std::make_unique<OnlineClient>(options));
      left_.push_back(false);
      // One at a time, so that the seats follow the joins.
      OnlineClient& last = *clients_.back();
      ASSERT_TRUE(PumpUntil(
          Staying(), [&] { return last.Get<bool>([&] { return last.rooms().InRoom(); }); }, 20000));
    }
    ASSERT_TRUE(PumpUntil(Staying(), [&] {
      return Each(
          [](OnlineClient& c) { return c.game().mIsInMatch && c.game().movesPlayed() >= 4; });
    }));
  }
  std::vector<OnlineClient*> Staying() {
    std::vector<OnlineClient*> staying;
    for (size_t i = 0; i < clients_.size(); ++i)
      if (!left_[i]) staying.push_back(clients_[i].get());
    return staying;
  }
  bool Each(const std::function<bool(OnlineClient&)>& test) {
    for (OnlineClient* c : Staying())
      if (!c->Get<bool>([&] { return test(*c); })) return false;
    return true;
  }
  void Leave(size_t index) {
    clients_[index]->Stop();
    left_[index] = true;
  }
  // Counted out of the comparisons, without leaving (its table stands still).
  void SetAside(size_t index) { left_[index] = true; }
  void PlayToTheResult() {
    ASSERT_TRUE(PumpUntil(Staying(), [&] {
      return Each([](OnlineClient& c) { return c.game().IsResultDeclared(); });
    })) << "no result";
  }
  // Every staying client: no divergence logged, no peer message refused, the same table; one of
  // them the master.
  void ExpectAgreement() {
    std::vector<uint64_t> digests;
    for (OnlineClient* c : Staying())
      c->Do([&] {
        EXPECT_EQ(c->rooms().digests().divergences(), 0)
            << c->options().name << ": " << c->rooms().digests().firstDivergence();
        EXPECT_TRUE(c->rooms().refusals().empty())
            << c->options().name << ": " << c->rooms().refusals().front();
        EXPECT_EQ(c->rooms().queue().counts().repeatedCompletions, 0) << c->options().name;
        rules::TableState play = c->game().table();
        play.stakes = {};
        digests.push_back(play.Digest());
      });
    for (uint64_t digest : digests) EXPECT_EQ(digest, digests.front());
    EXPECT_EQ(MasterCount(), 1);
  }
  int MasterCount() {
    int masters = 0;
    for (OnlineClient* c : Staying())
      masters += c->Get<bool>([&] { return c->rooms().IsMasterClient(); });
    return masters;
  }
  bool SubstituteEverywhere(Turn seat) {
    return Each([seat](OnlineClient& c) {
      return c.game().IsSubstituteAt(c.game().PositionIndexOf(seat));
    });
  }
  size_t MasterIndex() {
    for (size_t i = 0; i < clients_.size(); ++i)
      if (!left_[i] &&
          clients_[i]->Get<bool>([&] { return clients_[i]->rooms().IsMasterClient(); }))
        return i;
    ADD_FAILURE() << "no master client";
    return 0;
  }
  Turn SeatOf(size_t index) {
    OnlineClient& c = *clients_[index];
    return c.Get<Turn>([&] { return c.game().localSeat(); });
  }
  // Plays a frame at a time until one of the staying clients that `may` allows sees `moment` on
  // its own table, and returns it. A frame at a time, so that a moment between a client's frames
  // (its controls shown, its taps not yet queued) is seen before the client acts on it.
  std::optional<size_t> PlayUntil(const std::function<bool(size_t)>& may,
                                  const std::function<bool(GameManager&)>& moment,
                                  int limit = 100000) {
    std::optional<size_t> found;
    PumpUntil(
        Staying(),
        [&] {
          for (size_t i = 0; i < clients_.size() && !found; ++i) {
            if (left_[i] || !may(i)) continue;
            OnlineClient& c = *clients_[i];
            if (c.Get<bool>([&] { return !c.game().IsResultDeclared() && moment(c.game()); }))
              found = i;
          }
          return found.has_value();
        },
        limit, 1);
    return found;
  }
  // The jobs `index` has run since the first `from`.
  std::vector<std::string> JobsSince(size_t index, size_t from) {
    OnlineClient& c = *clients_[index];
    return c.Get<std::vector<std::string>>([&] {
      const std::vector<std::string>& jobs = c.rooms().jobsRun();
      return std::vector<std::string>(jobs.begin() + static_cast<std::ptrdiff_t>(from), jobs.end());
    });
  }
  size_t JobCount(size_t index) {
    OnlineClient& c = *clients_[index];
    return c.Get<size_t>([&] { return c.rooms().jobsRun().size(); });
  }

  std::chrono::milliseconds keepAlive_{20000};
  // The preferred decisions of the first seats (see ClientOptions::prefer).
  std::vector<std::vector<sim::TouchAction>> prefer_;
  rooms::testing::ServerProcess server_;
  std::vector<std::unique_ptr<OnlineClient>> clients_;
  std::vector<bool> left_;
};

}  // namespace bluff::testing
