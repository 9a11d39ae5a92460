// The room's rules without sockets or threads: members are recorders of what the room sends
// them, the lobby is the in-memory one.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rooms/server/room.h"

namespace rooms::server {
namespace {

// Rooms are published and looked up under this one tag throughout.
constexpr const char* kTag = "v1";

// Everything the room sent one member, as short texts: "joined 2 master=1 players=1:a,2:b",
// "entered 2 b", "left 1 a", "master 2", "changed 2 x", "flags open=0 visible=1",
// "left_room", "call 1 Seq 5".
class Recorder final : public Participant {
 public:
  std::vector<std::string> events;

  // Decodes the frame the way a receiver would, skipping the header before parsing. ASSERT_TRUE
  // returns from the function on a bad frame, so nothing is recorded for it and the test fails.
  void Deliver(const Frame& frame) override {
    wire::ServerMessage message;
    ASSERT_TRUE(message.ParseFromArray(frame->data() + kFrameHeaderBytes,
                                       static_cast<int>(frame->size() - kFrameHeaderBytes)));
    messages.push_back(message);
    events.push_back(Text(message));
  }

  // Holds one entry for each entry in `events`, at the same index. Tests use it for what the short
  // texts leave out, such as call arguments after the first.
  std::vector<wire::ServerMessage> messages;

  // Picks out the relayed calls, so a test can compare their exact order without the joins that
  // came before. rfind with position 0 matches only at the start of the text.
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const auto& event : events) {
      if (event.rfind("call ", 0) == 0) out.push_back(event);
    }
    return out;
  }

 private:
  // Gives the actor and the name, as in "2 b", shared by the entered, left and changed texts.
  static std::string Player(const wire::Player& player) {
    return std::to_string(player.actor()) + " " + player.nick_name();
  }

  static std::string Text(const wire::ServerMessage& message) {
    switch (message.kind_case()) {
      case wire::ServerMessage::kRoomJoined: {
        const auto& room = message.room_joined().room();
        std::string players;
        for (const auto& p : room.players()) {
          // The comma goes in only once there is a player before it: "1:a", then "1:a,2:b".
          players += (players.empty() ? "" : ",") + std::to_string(p.actor()) + ":" + p.nick_name();
        }
        return "joined " + std::to_string(message.room_joined().actor()) +
               " master=" + std::to_string(room.master_actor()) + " players=" + players;
      }
      case wire::ServerMessage::kPlayerEntered:
        return "entered " + Player(message.player_entered().player());
      case wire::ServerMessage::kPlayerLeft:
        return "left " + Player(message.player_left().player());
      case wire::ServerMessage::kPlayerChanged:
        return "changed " + Player(message.player_changed().player());
      case wire::ServerMessage::kMasterChanged:
        return "master " + std::to_string(message.master_changed().master_actor());
      case wire::ServerMessage::kRoomFlagsChanged:
        return "flags open=" + std::to_string(message.room_flags_changed().open()) +
               " visible=" + std::to_string(message.room_flags_changed().visible());
      case wire::ServerMessage::kLeftRoom:
        return "left_room";
      case wire::ServerMessage::kCall: {
        const auto& call = message.call();
        std::string text = "call " + std::to_string(call.sender()) + " " + call.method();
        // Only a first argument that is an integer is shown. A call without one ends after the
        // method name.
        if (call.args_size() > 0 && call.args(0).has_int_value()) {
          text += " " + std::to_string(call.args(0).int_value());
        }
        return text;
      }
      default:
        // An unexpected kind of message still leaves an entry, so comparisons of the whole event
        // list fail instead of missing it.
        return "other";
    }
  }
};

// Settings for a room with two properties, of which only MaxPlayers is published to the lobby. The
// difference lets a test show that unpublished properties cannot be matched.
RoomSettings Table(const std::string& name, int seats) {
  RoomSettings settings;
  settings.name = name;
  settings.max_players = seats;
  settings.properties["MaxPlayers"].set_int_value(seats);
  settings.properties["Stake"].set_int_value(50);  // a property, but not a lobby key
  settings.lobby_keys = {"MaxPlayers"};
  return settings;
}

// Asks for the same number as a property and as the seat limit, which is how Table sets up its
// rooms.
RandomJoinFilter Seats(int seats) {
  return RandomJoinFilter{{{"MaxPlayers", seats}}, seats};
}

class RoomTest : public ::testing::Test {
 protected:
  // A room published the way a creating session publishes it, not yet joined.
  Room& Open(const std::string& name, int seats) {
    // The rooms are held by pointer so that the references handed out stay valid when the vector
    // grows; one test keeps two of them while opening a third room. The callback notes each room
    // that reports itself empty.
    rooms_.push_back(
        std::make_unique<Room>(*lobby_, kTag, Table(name, seats),
                               [this](const Room& room) { emptied_.push_back(room.name()); }));
    EXPECT_TRUE(lobby_->Publish(kTag, rooms_.back()->Listing()));
    return *rooms_.back();
  }

  // A new member joined to `room`, which must take it; its actor number is `actor`.
  std::shared_ptr<Recorder> Join(Room& room, const std::string& nick, int* actor = nullptr) {
    auto member = std::make_shared<Recorder>();
    const JoinResult result = room.Join(member, nick);
    // EXPECT is used because gtest's ASSERT macros only work in functions that return void, and
    // this one returns the member.
    EXPECT_TRUE(result.joined()) << nick << ": " << result.message;
    if (actor) *actor = result.actor;
    return member;
  }

  // The sender is left unset. The room is told who is calling through the first argument of Call
  // and puts that number in the message the receivers get.
  static wire::Call MakeCall(const std::string& method, wire::Target target, int arg) {
    wire::Call call;
    call.set_method(method);
    call.set_target(target);
    call.add_args()->set_int_value(arg);
    return call;
  }

  // Declared before rooms_, so it is destroyed after the rooms that were built on it.
  std::unique_ptr<Lobby> lobby_ = MakeInMemoryLobby();
  std::vector<std::unique_ptr<Room>> rooms_;
  std::vector<std::string> emptied_;
};

// Comparing whole event lists also proves that nothing extra was sent, such as a player being told
// of its own entry.
TEST_F(RoomTest, PlayersGetActorsInJoinOrderAndHearOfEachLaterJoin) {
  Room& room = Open("t", 4);
  auto a = Join(room, "a");
  auto b = Join(room, "b");
  auto c = Join(room, "c");
  EXPECT_EQ(a->events, (std::vector<std::string>{"joined 1 master=1 players=1:a", "entered 2 b",
                                                 "entered 3 c"}));
  EXPECT_EQ(b->events,
            (std::vector<std::string>{"joined 2 master=1 players=1:a,2:b", "entered 3 c"}));
  // The last one sees the others in the room's state, not as events.
  EXPECT_EQ(c->events, (std::vector<std::string>{"joined 3 master=1 players=1:a,2:b,3:c"}));
  // The lobby's player count has to follow the joins, without the room being published again by
  // the test.
  EXPECT_EQ(lobby_->List(kTag, 10).at(0).player_count, 3);
}

// The cases build on each other and must run in this order: the room is first full, then closed
// with a seat free, then empty.
TEST_F(RoomTest, JoinsAreRefusedWhenFullClosedOrGone) {
  Room& room = Open("t", 2);
  int first = 0;
  auto a = Join(room, "a", &first);
  auto b = Join(room, "b");
  struct Case {
    const char* what;
    std::function<void()> before;
    wire::ErrorCode code;
    const char* message_part;
  };
  const std::vector<Case> cases = {
      {"full", [] {}, wire::ERROR_ROOM_FULL, "full (2 of 2)"},
      {"closed",
       [&] {
         // b, the second to join, is actor 2. Its leaving brings the room to 1 of 2, so the next
         // refusal can only come from the room being closed.
         room.Leave(2, false);
         room.SetFlags(first, false, std::nullopt);
       },
       wire::ERROR_ROOM_CLOSED, "closed"},
      {"emptied", [&] { room.Leave(first, false); }, wire::ERROR_ROOM_NOT_FOUND, "gone"},
  };
  for (const auto& test : cases) {
    test.before();
    auto late = std::make_shared<Recorder>();
    const JoinResult result = room.Join(late, "late");
    EXPECT_FALSE(result.joined()) << test.what;
    EXPECT_EQ(result.code, test.code) << test.what;
    EXPECT_NE(result.message.find(test.message_part), std::string::npos)
        << test.what << ": " << result.message;
    // A refused member must not have been sent anything. The refusal is only in the returned
    // result.
    EXPECT_TRUE(late->events.empty()) << test.what;
  }
  // The empty room let go of its name, once.
  EXPECT_EQ(emptied_, std::vector<std::string>{"t"});
  EXPECT_EQ(lobby_->RoomCount(), 0u);
  // Publishing a new listing under the same name works only if the old room has really given the
  // name up.
  RoomListing again;
  again.name = "t";
  again.max_players = 2;
  EXPECT_TRUE(lobby_->Publish(kTag, again));
}

TEST_F(RoomTest, MasterIsTheLowestRemainingActorAndNewcomersGetFreshNumbers) {
  Room& room = Open("t", 4);
  auto a = Join(room, "a");
  auto b = Join(room, "b");
  auto c = Join(room, "c");
  room.Leave(1, false);  // the master is gone
  for (const auto* member : {b.get(), c.get()}) {
    // The last two events are compared together to fix their order: the departure comes first,
    // then the new master. b also has its own join and c's entry before them, so going back two is
    // within the list.
    const std::vector<std::string> tail(member->events.end() - 2, member->events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"left 1 a", "master 2"}));
  }
  int actor = 0;
  auto late = Join(room, "late", &actor);
  // Number 1 is free again but is not handed out. Three players have joined before, so the next
  // one is actor 4.
  EXPECT_EQ(actor, 4);
  EXPECT_EQ(late->events.front(), "joined 4 master=2 players=2:b,3:c,4:late");

  // Leaving by request is the same for the others, and the leaver is told.
  room.Leave(2, true);
  EXPECT_EQ(b->events.back(), "left_room");
  EXPECT_EQ(c->events.back(), "master 3");
  EXPECT_EQ(late->events.back(), "master 3");
  // A player who is not the master leaving changes no master.
  room.Leave(4, false);
  // The departure being the last event shows that no "master" event followed it.
  EXPECT_EQ(c->events.back(), "left 4 late");
  EXPECT_TRUE(emptied_.empty());
}

// SetMaster returns an empty string when there is nothing to complain about, and otherwise a text
// that names the unknown actor.
TEST_F(RoomTest, MasterIsHandedOverOnRequestAndUnknownActorsAreRefused) {
  Room& room = Open("t", 3);
  auto a = Join(room, "a");
  auto b = Join(room, "b");
  auto c = Join(room, "c");
  EXPECT_EQ(room.SetMaster(1, 2), "");
  for (const auto* member : {a.get(), b.get(), c.get()})
    EXPECT_EQ(member->events.back(), "master 2");
  // Any player may ask.
  EXPECT_EQ(room.SetMaster(3, 3), "");
  EXPECT_EQ(a->events.back(), "master 3");
  // Counted after the two real changes. Neither the repeated request nor the refused one may add
  // an event to it.
  const std::size_t seen = a->events.size();
  EXPECT_EQ(room.SetMaster(1, 3), "") << "already the master: nothing to say";
  const std::string refusal = room.SetMaster(3, 99);
  EXPECT_NE(refusal.find("99"), std::string::npos) << refusal;
  EXPECT_EQ(a->events.size(), seen);
}

TEST_F(RoomTest, ClosingAndHidingReachTheLobbyBeforeThePlayers) {
  Room& room = Open("t", 4);
  auto host = Join(room, "host");
  EXPECT_EQ(lobby_->FindRandom(kTag, Seats(4), {}), "t");

  // An empty optional leaves that flag as it was, so this closes the room and keeps it visible, as
  // the event's "visible=1" shows.
  room.SetFlags(1, false, std::nullopt);
  EXPECT_EQ(host->events.back(), "flags open=0 visible=1");
  EXPECT_EQ(lobby_->FindRandom(kTag, Seats(4), {}), std::nullopt);
  ASSERT_EQ(lobby_->List(kTag, 10).size(), 1u) << "closed rooms are still listed";
  // The listing carries the flag, so someone reading the list can tell that the room is closed.
  EXPECT_FALSE(lobby_->List(kTag, 10)[0].open);

  room.SetFlags(1, true, false);
  EXPECT_EQ(host->events.back(), "flags open=1 visible=0");
  // Hiding is what takes a room off the list; closing alone did not.
  EXPECT_TRUE(lobby_->List(kTag, 10).empty());
  EXPECT_EQ(lobby_->FindRandom(kTag, Seats(4), {}), std::nullopt);
  auto guest = Join(room, "guest");  // hidden but open: still joinable by name

  // Actor 2 is the guest, not the master, and may still change the flags. Visibility is not given
  // and stays at 0 from the change before.
  room.SetFlags(2, false, std::nullopt);  // closed and hidden, as a table that has filled
  EXPECT_EQ(guest->events.back(), "flags open=0 visible=0");
  EXPECT_EQ(host->events.back(), "flags open=0 visible=0");
  EXPECT_EQ(room.Join(std::make_shared<Recorder>(), "late").code, wire::ERROR_ROOM_CLOSED);
}

// Room four stays without players and should never be found, since no case asks for a match that
// only it would meet except the one that also wants MaxPlayers 3.
TEST_F(RoomTest, RandomJoinMatchesOnlyPublishedKeysAndKeepsTableSizesApart) {
  Room& two = Open("two", 2);
  Room& three = Open("three", 3);
  Open("four", 4);
  Join(two, "a");
  Join(three, "b");
  struct Case {
    const char* key;  // nullptr: no property expected
    int value;
    int max_players;
    std::optional<std::string> finds;
  };
  // A max_players of 0 puts no limit on the seats, so MaxPlayers 3 alone finds "three". Asking for
  // MaxPlayers 3 with 4 seats finds nothing, because no single room meets both.
  const std::vector<Case> cases = {
      {"MaxPlayers", 2, 2, "two"},   {"MaxPlayers", 3, 3, "three"},
      {"MaxPlayers", 3, 0, "three"}, {nullptr, 0, 3, "three"},
      {"MaxPlayers", 3, 4, {}},      {"Stake", 50, 0, {}},  // Stake is not a lobby key
  };
  for (const auto& test : cases) {
    RandomJoinFilter filter;
    // With no key the property filter stays empty and only the seat count decides.
    if (test.key) filter.expected[test.key] = test.value;
    filter.max_players = test.max_players;
    EXPECT_EQ(lobby_->FindRandom(kTag, filter, {}), test.finds)
        << (test.key ? test.key : "-") << " " << test.max_players;
  }
  Join(two, "c");  // full now
  EXPECT_EQ(lobby_->FindRandom(kTag, Seats(2), {}), std::nullopt);
  const auto listed = lobby_->List(kTag, 10);
  // The full room and the one without players are both still listed. Being full keeps a room from
  // being matched, not from being seen.
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].player_count, 2);
  // Stake was set on the room too, so its absence here shows that only lobby keys are published.
  EXPECT_EQ(listed[0].published, (std::map<std::string, std::int32_t>{{"MaxPlayers", 2}}));
}

TEST_F(RoomTest, CallsReachTheirTargetsAndNeverEchoTheSender) {
  Room& room = Open("t", 3);
  auto master = Join(room, "m");
  auto other = Join(room, "o");
  auto third = Join(room, "t");
  struct Case {
    int sender;
    wire::Target target;
    std::size_t deliveries;
  };
  const std::vector<Case> cases = {
      {2, wire::TARGET_ALL, 2},     // the sender runs its own copy
      {2, wire::TARGET_OTHERS, 2},  //
      {2, wire::TARGET_MASTER, 1},  //
      {1, wire::TARGET_MASTER, 1},  // the master's call to the master comes back to it
  };
  int n = 0;
  for (const auto& test : cases) {
    // Each call carries its own number, so the lists below show which case a delivery came from.
    // "call 2 M 2" is the third case, the one sent to the master alone.
    auto call = MakeCall("M", test.target, n++);
    EXPECT_EQ(room.Call(test.sender, call), test.deliveries);
  }
  EXPECT_EQ(master->Calls(),
            (std::vector<std::string>{"call 2 M 0", "call 2 M 1", "call 2 M 2", "call 1 M 3"}));
  // Actor 2 sent three of the four calls and got none of them back. The fourth went to the master
  // only.
  EXPECT_EQ(other->Calls(), std::vector<std::string>{});
  EXPECT_EQ(third->Calls(), (std::vector<std::string>{"call 2 M 0", "call 2 M 1"}));

  // Not a member (any more): nothing is relayed.
  auto stray = MakeCall("M", wire::TARGET_ALL, 9);
  // Nobody ever joined as actor 7, so the call counts no deliveries.
  EXPECT_EQ(room.Call(7, stray), 0u);
}

TEST_F(RoomTest, CallsKeepEachSendersOrderAndTheirArguments) {
  Room& room = Open("t", 3);
  auto a = Join(room, "a");
  auto b = Join(room, "b");
  auto c = Join(room, "c");
  // The two senders take turns, so a receiver of both must see 100 calls strictly alternating,
  // while b sees only the 50 from a.
  for (int i = 0; i < 50; ++i) {
    auto from_a = MakeCall("Seq", wire::TARGET_ALL, i);
    room.Call(1, from_a);
    auto from_b = MakeCall("Seq", wire::TARGET_OTHERS, i);
    room.Call(2, from_b);
  }
  std::vector<std::string> expected_from_a;
  std::vector<std::string> interleaved;
  for (int i = 0; i < 50; ++i) {
    expected_from_a.push_back("call 1 Seq " + std::to_string(i));
    interleaved.push_back("call 1 Seq " + std::to_string(i));
    interleaved.push_back("call 2 Seq " + std::to_string(i));
  }
  EXPECT_EQ(b->Calls(), expected_from_a);
  EXPECT_EQ(c->Calls(), interleaved);

  wire::Call typed;
  typed.set_method("Typed");
  typed.add_args()->set_int_value(-7);
  typed.add_args()->set_bool_value(true);
  typed.add_args()->set_string_value("5,17,");
  typed.add_args()->set_float_value(-12.75f);
  // Copied before the call, so the comparison does not depend on what Call does to the message it
  // is given.
  const wire::Call sent = typed;
  room.Call(3, typed);
  const auto& got = a->messages.back().call();
  EXPECT_EQ(got.sender(), 3);
  EXPECT_EQ(got.method(), "Typed");
  ASSERT_EQ(got.args_size(), sent.args_size());
  for (int i = 0; i < sent.args_size(); ++i) {
    // Comparing the serialized bytes checks the kind of each argument as well as its value,
    // without a branch for each type.
    EXPECT_EQ(got.args(i).SerializeAsString(), sent.args(i).SerializeAsString()) << i;
  }
}

TEST_F(RoomTest, NickNameChangesReachEveryoneInTheRoom) {
  Room& room = Open("t", 3);
  auto a = Join(room, "Turn1");
  auto b = Join(room, "Turn2");
  // The new name is already used by actor 1 and is accepted all the same; names need not be unique
  // within a room.
  room.SetNickName(2, "Turn1");
  EXPECT_EQ(a->events.back(), "changed 2 Turn1");
  // The player who changed its name is told as well, not only the others.
  EXPECT_EQ(b->events.back(), "changed 2 Turn1");
  auto c = Join(room, "Turn3");
  // Someone who joins later gets the new name in the room's state, so the room has stored it and
  // not just passed it on.
  EXPECT_EQ(c->events.front(), "joined 3 master=1 players=1:Turn1,2:Turn1,3:Turn3");
}

}  // namespace
}  // namespace rooms::server
