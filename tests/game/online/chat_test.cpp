// Table chat through a real bluff-rooms: a preset pressed on one client shows by the speaker's
// seat on every other client, each at the place its own screen gives that seat; a flood of
// presses is held back by the sender and dropped by the receivers; and what a hostile peer sends
// outside the list, for another seat or of the wrong form is refused and logged.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/table/table_chat.h"
#include "online_fixture.h"
#include "raw_peer.h"

namespace bluff::testing {
namespace {

using rooms::Target;
using rooms::Value;

TableChat& Chat(OnlineClient& c) {
  return *c.game().GetComponent<TableChat>();
}

// The place a client with the local seat `local` shows `seat` at, counted from its own seat.
int PlaceOf(int seat, int local, int seats) {
  return (seat - local + seats) % seats;
}

class ChatOnlineTest : public OnlineTest {
 protected:
  bool Shows(OnlineClient& c, int position, int preset) {
    return Is(c, [&] {
      const TableChat::Bubble& bubble = Chat(c).BubbleAt(position);
      return Chat(c).ShownAt(position) == preset && bubble.object->activeInHierarchy() &&
             bubble.label->text == Chat(c).PresetText(preset);
    });
  }
  std::vector<std::string> ChatRefusals(OnlineClient& c) {
    std::vector<std::string> chat;
    for (const std::string& r :
         c.Get<std::vector<std::string>>([&] { return c.rooms().refusals(); }))
      if (r.find("'ChatPreset'") != std::string::npos) chat.push_back(r);
    return chat;
  }
  void UntilEveryoneIsInTheMatch(const std::function<void()>& alsoEachRound = {}) {
    ASSERT_TRUE(PumpUntil(
        All(),
        [&] {
          if (alsoEachRound) alsoEachRound();
          return Everyone([](OnlineClient& c) { return c.game().mIsInMatch; });
        },
        40000));
  }
};

TEST_F(ChatOnlineTest, APresetShowsBySpeakersSeatOnEveryOtherClientAtItsOwnPlaceForIt) {
  constexpr int kSeats = 4;
  Join(kSeats, kSeats);
  UntilEveryoneIsInTheMatch();
  std::vector<OnlineClient*> clients = All();
  for (size_t k = 0; k < clients.size(); ++k) {
    OnlineClient& speaker = *clients[k];
    const int preset = static_cast<int>(k) + 1;
    ASSERT_TRUE(Is(speaker, [&] { return Chat(speaker).SendPreset(preset); }));
    EXPECT_TRUE(Shows(speaker, 0, preset)) << speaker.options().name << " at its own seat";
    std::set<int> places;
    for (OnlineClient* other : clients) {
      if (other == &speaker) continue;
      const int place = PlaceOf(Seat(speaker), Seat(*other), kSeats);
      places.insert(place);
      EXPECT_TRUE(PumpUntil(
          clients, [&] { return Shows(*other, place, preset); }, 3000))
          << speaker.options().name << "'s preset on " << other->options().name << " at place "
          << place;
    }
    EXPECT_EQ(places.size(), clients.size() - 1) << "every client shows the speaker elsewhere";
  }
  for (OnlineClient* c : clients) EXPECT_TRUE(ChatRefusals(*c).empty()) << c->options().name;
}

TEST_F(ChatOnlineTest, AFloodIsHeldBackByTheSenderAndDroppedByTheReceiversAndBadMessagesRefused) {
  constexpr int kSeats = 3;
  OnlineClient& first = Add(kSeats);
  OnlineClient& second = Add(kSeats);
  RawPeer peer(server_.port(), kSeats, "Turn3");
  ASSERT_TRUE(peer.Connect());
  UntilEveryoneIsInTheMatch([&] { peer.Pump(); });
  ASSERT_TRUE(peer.client().InRoom());
  const std::int32_t me = 2;  // the hostile peer's seat, Turn3

  // The honest sender's presses come faster than allowed: only the first leaves it.
  const int taken = first.Get<int>([&] {
    int sent = 0;
    for (int i = 0; i < 6; ++i) sent += Chat(first).SendPreset(i) ? 1 : 0;
    return sent;
  });
  EXPECT_EQ(taken, 1);

  // The hostile peer sends what no honest client would, then a burst of good ones.
  struct Bad {
    std::vector<Value> args;
    const char* reason;
  };
  const std::vector<Bad> bad = {
      {{me, -1}, "not in the list"},
      {{me, 1000}, "not in the list"},
      {{me, std::string("Hello!")}, "wrong type"},
      {{0, 2}, "does not sit at that seat"},
      {{me}, "arguments"},
  };
  for (const Bad& b : bad) ASSERT_TRUE(peer.client().Call("ChatPreset", Target::kOthers, b.args));
  constexpr int kBurst = 6;
  for (int i = 0; i < kBurst; ++i)
    ASSERT_TRUE(peer.client().Call("ChatPreset", Target::kOthers, {me, 3}));

  const size_t expected = bad.size() + kBurst - 1;
  ASSERT_TRUE(PumpUntil(
      All(),
      [&] {
        peer.Pump();
        return ChatRefusals(first).size() >= expected && ChatRefusals(second).size() >= expected;
      },
      20000));
  PumpUntil(
      All(),
      [&] {
        peer.Pump();
        return false;
      },
      100);  // nothing more comes
  for (OnlineClient* c : {&first, &second}) {
    SCOPED_TRACE(c->options().name);
    const std::vector<std::string> refusals = ChatRefusals(*c);
    ASSERT_EQ(refusals.size(), expected);
    for (size_t i = 0; i < bad.size(); ++i)
      EXPECT_NE(refusals[i].find(bad[i].reason), std::string::npos) << refusals[i];
    for (size_t i = bad.size(); i < expected; ++i)
      EXPECT_NE(refusals[i].find("more than one message"), std::string::npos) << refusals[i];
    // The one good message of the burst is up by the hostile seat.
    EXPECT_TRUE(Shows(*c, PlaceOf(me, Seat(*c), kSeats), 3));
  }
  // The honest flood arrived as its one message.
  EXPECT_TRUE(Shows(second, PlaceOf(Seat(first), Seat(second), kSeats), 0));
}

}  // namespace
}  // namespace bluff::testing
