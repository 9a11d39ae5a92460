// Private tables through a real bluff-rooms: one client opens a table and gets a code, friends
// join by typing it, and the match is played to its result on every client alike; every way a
// join can fail ends on the failure screen with its own line; codes never collide.
#include <gtest/gtest.h>

#include "game/scenes/game_scene_back.h"
#include "game/table/room_code.h"
#include "online_fixture.h"
#include "rooms/test_client.h"
#include "support/loopback.h"

namespace bluff::testing {
namespace {

class PrivateTableTest : public OnlineTest {
 protected:
  // A client on the create-or-join screen, its own stake and seat count configured.
  OnlineClient& AddFriend(int stake = 100, int seats = 2, std::uint16_t port = 0,
                          std::uint64_t seed = 0) {
    ClientOptions options;
    options.name = "F" + std::to_string(clients_.size() + 1);
    options.port = port ? port : server_.port();
    options.seats = seats;
    options.stake = stake;
    options.seed = seed ? seed : 300 + clients_.size();
    options.privateTable = true;
    clients_.push_back(std::make_unique<OnlineClient>(options));
    OnlineClient& client = *clients_.back();
    EXPECT_TRUE(PumpUntil(
        {&client}, [&] { return Screen(client) == ScreenID::CreateOrJoin; }, 2000));
    return client;
  }
  static ScreenID Screen(OnlineClient& c) {
    return c.Get<ScreenID>([&] { return c.setup().screenID(); });
  }
  static std::string TextOf(OnlineClient& c, engine::Text* TableSetupPanels::*label) {
    return c.Get<std::string>([&] {
      engine::Text* text = c.setup().panels().*label;
      return text ? text->text : std::string("(none)");
    });
  }
  // Create, the table choice (seat count, stake), then the code once the room is open.
  static void Create(OnlineClient& c, int seats, int stake) {
    c.Do([&] {
      c.setup().OnCreatPrivateRoom();
      if (seats == 2) c.setup().On2PlayerMode();
      if (seats == 3) c.setup().On3PlayerMode();
      if (seats == 4) c.setup().On4PlayerMode();
      c.setup().OnTableSelected(stake);
    });
  }
  static void TypeCodeAndJoin(OnlineClient& c, const std::string& code) {
    c.Do([&] {
      c.setup().OnJoinPrivateRoom();
      engine::Button* join = c.setup().panels().mJoinButton;
      EXPECT_FALSE(join->interactable) << "an empty field keeps the join button off";
      c.setup().panels().mJoinRoomInputField->SetText(code);
      EXPECT_TRUE(join->interactable);
      c.setup().OnJoin();
    });
  }
  int CodeOf(OnlineClient& creator) {
    EXPECT_TRUE(PumpUntil(
        All(), [&] { return Screen(creator) == ScreenID::CreateRoomSuccess; }, 20000))
        << "no room was opened";
    return creator.Get<int>([&] { return creator.setup().mRoomData; });
  }
  bool FailsWith(OnlineClient& c, const std::string& title, const std::string& detail) {
    const bool failed = PumpUntil(
        All(), [&] { return Screen(c) == ScreenID::JoinRoomFailed; }, 20000);
    EXPECT_EQ(TextOf(c, &TableSetupPanels::mCreateOrJoinFailed), title);
    EXPECT_EQ(TextOf(c, &TableSetupPanels::mCreateOrJoinFailedDetail), detail);
    EXPECT_FALSE(Is(c, [&] { return c.rooms().IsConnected(); })) << "a failure leaves the service";
    return failed;
  }
};

class PrivateMatchTest : public PrivateTableTest, public ::testing::WithParamInterface<int> {};

TEST_P(PrivateMatchTest, FriendsJoinByCodeAtTheCreatorsSizeAndStakeAndPlayToTheResult) {
  const int seats = GetParam();
  const int creatorStake = 500;
  OnlineClient& creator = AddFriend(creatorStake);
  Create(creator, seats, creatorStake);
  const int code = CodeOf(creator);
  EXPECT_TRUE(IsRoomCode(code)) << code;
  EXPECT_EQ(TextOf(creator, &TableSetupPanels::mRoomCodeLabel), std::to_string(code));
  // The share button copies the invitation with the code and says so.
  creator.Do([&] { creator.setup().ShareCode(); });
  EXPECT_NE(creator.Get<std::string>([&] { return creator.setup().mLastShareText; })
                .find("enter the room code " + std::to_string(code) + "."),
            std::string::npos);
  EXPECT_TRUE(Is(creator, [&] { return creator.setup().panels().mShareToast->activeSelf(); }));
  EXPECT_NE(TextOf(creator, &TableSetupPanels::mShareToastText).find("copied to the clipboard"),
            std::string::npos);

  std::vector<int> coinsBefore;
  for (int k = 1; k < seats; ++k) {
    // Joiners configured for another size and stake play at the creator's.
    OnlineClient& joiner = AddFriend(100, 2);
    coinsBefore.push_back(joiner.Get<int>([&] { return joiner.game().GetCoins(); }));
    TypeCodeAndJoin(joiner, std::to_string(code));
    if (k < seats - 1) {
      ASSERT_TRUE(PumpUntil(
          All(), [&] { return Is(joiner, [&] { return joiner.rooms().InRoom(); }); }, 20000));
      EXPECT_EQ(Screen(joiner), ScreenID::JoiningRoom) << "a joiner waits on the joining screen";
    }
  }
  // The table fills, the match starts everywhere with the creator's stake at every seat.
  ASSERT_TRUE(PumpUntil(
      All(),
      [&] {
        return Everyone([&](OnlineClient& c) {
          return c.setup().screenID() == ScreenID::Game &&
                 c.game().GetTableCoins() == creatorStake * seats;
        });
      },
      40000));
  for (int k = 1; k < seats; ++k) {
    OnlineClient& joiner = *clients_[static_cast<size_t>(k)];
    EXPECT_EQ(joiner.Get<int>([&] { return joiner.game().GetMaxPlayers(); }), seats);
    EXPECT_EQ(Seat(joiner), k);
    // Paid the creator's stake, once.
    EXPECT_EQ(joiner.Get<int>([&] { return joiner.game().GetCoins(); }),
              coinsBefore[static_cast<size_t>(k - 1)] - creatorStake);
  }
  ASSERT_TRUE(PlayToResult()) << "no result";
  ExpectAgreement();
}

INSTANTIATE_TEST_SUITE_P(Seats, PrivateMatchTest, ::testing::Values(2, 3, 4));

// Two friends play, both stay on the result, and the rematch starts at their table: the
// creator's stake again at both seats, paid again by both.
TEST_F(PrivateTableTest, FriendsWhoStayOnTheResultPlayTheRematchAtTheirTable) {
  const int stake = 500;
  OnlineClient& creator = AddFriend(stake);
  Create(creator, 2, stake);
  const int code = CodeOf(creator);
  OnlineClient& joiner = AddFriend(100, 2);
  TypeCodeAndJoin(joiner, std::to_string(code));
  ASSERT_TRUE(PlayToResult()) << "no result";
  std::vector<int> coins;
  for (OnlineClient* c : All()) coins.push_back(c->Get<int>([&] { return c->game().GetCoins(); }));
  ASSERT_TRUE(PumpUntil(
      All(),
      [&] {
        return Everyone([](OnlineClient& c) {
          return !c.game().IsResultDeclared() && c.game().movesPlayed() >= 1;
        });
      },
      100000))
      << "no rematch";
  for (size_t i = 0; i < All().size(); ++i) {
    OnlineClient& c = *All()[i];
    EXPECT_EQ(c.Get<int>([&] { return c.game().GetTableCoins(); }), 2 * stake);
    EXPECT_EQ(c.Get<int>([&] { return c.game().GetCoins(); }), coins[i] - stake);
    EXPECT_EQ(Screen(c), ScreenID::Game);
  }
  ASSERT_TRUE(PlayToResult()) << "no result of the rematch";
  ExpectAgreement();
}

// Every way a join fails ends on the failure screen with its own line.
TEST_F(PrivateTableTest, EveryJoinFailureIsAnsweredOnTheFailureScreen) {
  using rooms::testing::ConnectedClient;
  using rooms::testing::Settings;
  // Unknown code: no room at all, and a code typed with leading zeros.
  for (const std::string typed : {"5555", "0042"}) {
    OnlineClient& c = AddFriend();
    TypeCodeAndJoin(c, typed);
    EXPECT_TRUE(FailsWith(c, "Invalid Room Code",
                          "No table has this code. Check the code with your friend."))
        << typed;
  }
  // A full room, still open: two room clients of our own hold a two-seat room.
  auto holder = ConnectedClient(Settings(server_.port(), "Turn1"));
  auto second = ConnectedClient(Settings(server_.port(), "Turn2"));
  ASSERT_TRUE(holder && second);
  rooms::RoomOptions two;
  two.max_players = 2;
  ASSERT_TRUE(holder->client.CreateRoom("2222", two));
  ASSERT_TRUE(rooms::testing::PumpUntil({holder.get()}, [&] { return holder->client.InRoom(); }));
  ASSERT_TRUE(second->client.JoinRoom("2222"));
  ASSERT_TRUE(rooms::testing::PumpUntil({second.get()}, [&] { return second->client.InRoom(); }));
  {
    OnlineClient& c = AddFriend();
    TypeCodeAndJoin(c, "2222");
    EXPECT_TRUE(FailsWith(c, "Invalid Room Code", "This table is full."));
  }
  // A random table's room reached by its name is no private table.
  auto randomTable = ConnectedClient(Settings(server_.port(), "Turn1"));
  ASSERT_TRUE(randomTable);
  ASSERT_TRUE(randomTable->client.CreateRoom("3333", rooms::testing::TableOptions(2)));
  ASSERT_TRUE(
      rooms::testing::PumpUntil({randomTable.get()}, [&] { return randomTable->client.InRoom(); }));
  {
    OnlineClient& c = AddFriend();
    TypeCodeAndJoin(c, "3333");
    EXPECT_TRUE(FailsWith(c, "Invalid Room Code",
                          "No table has this code. Check the code with your friend."));
  }
  // A started table: its room is closed once full.
  OnlineClient& creator = AddFriend();
  Create(creator, 2, 100);
  const int code = CodeOf(creator);
  OnlineClient& friendly = AddFriend();
  TypeCodeAndJoin(friendly, std::to_string(code));
  ASSERT_TRUE(PumpUntil(
      All(), [&] { return Screen(friendly) == ScreenID::Game; }, 20000));
  {
    OnlineClient& late = AddFriend();
    TypeCodeAndJoin(late, std::to_string(code));
    EXPECT_TRUE(
        FailsWith(late, "Invalid Room Code", "The match at this table has already started."));
    // The failure screen's button goes back to the first scene.
    EXPECT_TRUE(
        Is(late, [&] { return late.setup().panels().mCreateOrJoinFailedScreen->activeSelf(); }));
  }
}

TEST_F(PrivateTableTest, AnUnreachableRoomServiceIsSaidSoToCreatorAndJoiner) {
  // A port nobody listens on: taken from the kernel and let go again.
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, testsupport::LoopbackEndpoint(0));
  const std::uint16_t deadPort = acceptor.local_endpoint().port();
  acceptor.close();
  OnlineClient& joiner = AddFriend(100, 2, deadPort);
  TypeCodeAndJoin(joiner, "1234");
  EXPECT_TRUE(FailsWith(joiner, "No Connection",
                        "The room service cannot be reached. Please try again later."));
  OnlineClient& creator = AddFriend(100, 2, deadPort);
  Create(creator, 2, 100);
  ASSERT_TRUE(PumpUntil(
      All(), [&] { return Screen(creator) == ScreenID::CreateRoomFailed; }, 20000));
  EXPECT_EQ(TextOf(creator, &TableSetupPanels::mCreateOrJoinFailed), "No Connection");
}

// Two creators that draw the same code in the same frame (their engines share a seed): the
// service refuses the second name and that creator draws again, so both tables get their own.
TEST_F(PrivateTableTest, TablesCreatedAtOnceGetDifferentCodes) {
  OnlineClient& first = AddFriend(100, 2, 0, 77);
  OnlineClient& second = AddFriend(100, 2, 0, 77);
  first.Do([&] { first.setup().OnCreatPrivateRoom(); });
  second.Do([&] { second.setup().OnCreatPrivateRoom(); });
  first.Do([&] { first.setup().OnTableSelected(100); });
  second.Do([&] { second.setup().OnTableSelected(100); });
  const int drawnFirst = first.Get<int>([&] { return first.setup().mRoomData; });
  const int drawnSecond = second.Get<int>([&] { return second.setup().mRoomData; });
  EXPECT_EQ(drawnFirst, drawnSecond) << "the same seed draws the same first code";
  const int a = CodeOf(first);
  const int b = CodeOf(second);
  EXPECT_NE(a, b);
  EXPECT_TRUE(IsRoomCode(a) && IsRoomCode(b));
  // Each code leads to its own creator's table.
  OnlineClient& joiner = AddFriend();
  TypeCodeAndJoin(joiner, std::to_string(b));
  ASSERT_TRUE(PumpUntil(
      All(), [&] { return Screen(joiner) == ScreenID::Game; }, 20000));
  EXPECT_EQ(Screen(second), ScreenID::Game);
  EXPECT_EQ(Screen(first), ScreenID::CreateRoomSuccess);
}

// The back key on the private-table screens; leaving the room-created screen ends the room, so
// its code leads nowhere afterwards.
TEST_F(PrivateTableTest, TheBackKeyStepsBackThroughThePrivateScreens) {
  OnlineClient& c = AddFriend();
  auto back = [&] { c.Do([&] { OnBackButtonHandler(c.setup()); }); };
  c.Do([&] { c.setup().OnJoinPrivateRoom(); });
  EXPECT_EQ(Screen(c), ScreenID::JoinRoom);
  back();
  EXPECT_EQ(Screen(c), ScreenID::CreateOrJoin);
  c.Do([&] { c.setup().OnCreatPrivateRoom(); });
  EXPECT_EQ(Screen(c), ScreenID::TableSettings);
  back();
  EXPECT_EQ(Screen(c), ScreenID::CreateOrJoin);
  EXPECT_FALSE(Is(c, [&] { return c.setup().panels().mTableSelection->activeSelf(); }));
  Create(c, 3, 100);
  const int code = CodeOf(c);
  back();
  EXPECT_EQ(Screen(c), ScreenID::CreateOrJoin);
  EXPECT_FALSE(Is(c, [&] { return c.rooms().IsConnected(); }));
  OnlineClient& late = AddFriend();
  TypeCodeAndJoin(late, std::to_string(code));
  EXPECT_TRUE(FailsWith(late, "Invalid Room Code",
                        "No table has this code. Check the code with your friend."));
}

}  // namespace
}  // namespace bluff::testing
