// The table's chat: the rate limit on its own, a preset shown at the speaking seat's place on
// this client's screen, the refusals of what other seats send, what the local player's presses
// send, and the computer seats' answers at an offline table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "engine/services/player_prefs.h"
#include "engine/services/prefs_store.h"
#include "game/common/game.h"
#include "game/table/chat_rate_limit.h"
#include "game/table/table_chat.h"
#include "platform/headless/headless_driver.h"
#include "recording_network.h"
#include "table_fixture.h"

namespace bluff::testing {
namespace {

const std::vector<std::string> kPresets = {"Hello", "Good luck", "Nice move", "Oops"};

TEST(ChatRateLimitTest, ASeatSpeaksOnceAnIntervalAndEverySeatCountsOnItsOwn) {
  struct Step {
    int seat;
    double at;
    bool taken;
  };
  const Step steps[] = {
      {0, 10.0, true},   // the first message
      {0, 10.5, false},  // too soon
      {1, 10.5, true},   // another seat is not held back by seat 0
      {0, 11.9, false},  // still too soon: the refused one did not count either way
      {0, 12.0, true},   // a whole interval after the last taken one
      {1, 12.4, false},  {1, 12.5, true}, {4, 50.0, false},  // no such seat
      {-1, 50.0, false},
  };
  ChatRateLimit limit;
  for (const Step& s : steps)
    EXPECT_EQ(limit.Take(s.seat, s.at), s.taken) << "seat " << s.seat << " at " << s.at;
  EXPECT_DOUBLE_EQ(limit.WaitLeft(0, 13.0), 1.0);

  // What arrives is allowed a little bunching by the network, never a flood.
  ChatRateLimit arrivals = ChatRateLimit::ForArrivals();
  EXPECT_TRUE(arrivals.Take(2, 0.0));
  EXPECT_FALSE(arrivals.Take(2, 0.1));
  EXPECT_TRUE(arrivals.Take(2, ChatRateLimit::kInterval - 0.1));
}

class TableChatTest : public TableTest {
 protected:
  TableChat& chat() { return *game->GetComponent<TableChat>(); }
  void SetUpTable(int seats, Turn local, bool offline) {
    game->SetMode(ModeForSeats(seats));
    game->SetLocalSeat(local);
    game->SetAIMode(offline);
    chat().SetPresets(kPresets);
    if (!offline) game->SetNetwork(&net);
  }
  int BubblesUp() {
    int up = 0;
    for (int p = 0; p < 4; ++p) up += Shown(chat().BubbleAt(p).object) ? 1 : 0;
    return up;
  }
  RecordingNetwork net;
};

TEST_F(TableChatTest, AMessageShowsAtTheSpeakersPlaceOnThisScreenAndGoesAfterAWhile) {
  struct Case {
    int seats;
    Turn local, speaker;
    int position;  // where this client shows the speaker
  };
  const Case cases[] = {
      {2, Turn::Turn1, Turn::Turn2, 1}, {2, Turn::Turn2, Turn::Turn1, 1},
      {3, Turn::Turn2, Turn::Turn1, 2}, {3, Turn::Turn3, Turn::Turn1, 1},
      {4, Turn::Turn1, Turn::Turn4, 3}, {4, Turn::Turn3, Turn::Turn4, 1},
      {4, Turn::Turn4, Turn::Turn2, 2},
  };
  int preset = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seats) + " seats, local Turn" +
                 std::to_string(ToInt(c.local) + 1) + ", speaker Turn" +
                 std::to_string(ToInt(c.speaker) + 1));
    SetUpTable(c.seats, c.local, /*offline=*/false);
    preset = (preset + 1) % static_cast<int>(kPresets.size());
    EXPECT_EQ(chat().Receive(c.speaker, preset), "");
    EXPECT_EQ(chat().ShownAt(c.position), preset);
    const TableChat::Bubble& bubble = chat().BubbleAt(c.position);
    ASSERT_TRUE(Shown(bubble.object));
    EXPECT_EQ(bubble.label->text, kPresets[static_cast<size_t>(preset)]);
    EXPECT_EQ(BubblesUp(), 1);
    Advance(TableChat::kBubbleSeconds + 0.1);
    EXPECT_EQ(BubblesUp(), 0);
    EXPECT_EQ(chat().ShownAt(c.position), -1);
  }
}

TEST_F(TableChatTest, WhatAnotherSeatSendsIsRefusedWithItsReasonAndShowsNothing) {
  SetUpTable(3, Turn::Turn1, /*offline=*/false);
  struct Case {
    Turn seat;
    int index;
    const char* reason;
  };
  const Case cases[] = {
      {Turn::Turn2, -1, "not in the list"},
      {Turn::Turn2, static_cast<int>(kPresets.size()), "not in the list"},
      {Turn::Turn2, 1 << 30, "not in the list"},
      {Turn::Turn4, 0, "not at the table"},  // a three-seat table
      {Turn::Other, 0, "not at the table"},
  };
  for (const Case& c : cases) {
    const std::string reason = chat().Receive(c.seat, c.index);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.index << ": " << reason;
  }
  EXPECT_EQ(BubblesUp(), 0);
  // A refused message does not count against the seat: its next good one shows.
  EXPECT_EQ(chat().Receive(Turn::Turn2, 0), "");
  EXPECT_NE(chat().Receive(Turn::Turn2, 1).find("more than one message"), std::string::npos);
  EXPECT_EQ(chat().ShownAt(1), 0);  // the first one stays up
}

TEST_F(TableChatTest, ThePlayersPressSendsTheIndexOnceAnIntervalAndShowsAtTheLocalSeat) {
  SetUpTable(4, Turn::Turn3, /*offline=*/false);
  EXPECT_TRUE(chat().CanSend());
  EXPECT_TRUE(chat().SendPreset(2));
  EXPECT_EQ(chat().ShownAt(0), 2);
  EXPECT_FALSE(chat().CanSend());
  EXPECT_FALSE(chat().SendPreset(1));  // too soon: neither shown nor sent
  EXPECT_EQ(chat().ShownAt(0), 2);
  EXPECT_FALSE(chat().SendPreset(-1));
  EXPECT_FALSE(chat().SendPreset(static_cast<int>(kPresets.size())));
  Advance(ChatRateLimit::kInterval);
  EXPECT_TRUE(chat().CanSend());
  EXPECT_FALSE(chat().SendPreset(static_cast<int>(kPresets.size())));  // no preset, no wait used
  EXPECT_TRUE(chat().SendPreset(3));
  EXPECT_EQ(net.sent, (std::vector<std::string>{"ChatPreset$2$2", "ChatPreset$2$3"}));
}

// One offline table on its own engine: the player presses a preset every interval, and every
// bubble that comes up is written down with its time.
struct Said {
  double at;
  int position;
  std::string text;
  bool operator==(const Said&) const = default;
};

std::vector<Said> OfflineChat(std::uint64_t seed, int presses) {
  engine::Engine engine(seed);
  platform::HeadlessDriver driver(engine);
  engine::PrefsStore prefs(std::filesystem::temp_directory_path() /
                           ("bluff_table_chat_" + std::to_string(::getpid()) + ".json"));
  engine::ScopedPrefsStore scoped(&prefs);
  GameManager* game = BuildGameTable();
  game->SetMode(Mode::FourPlayer);
  game->SetLocalSeat(Turn::Turn2);
  for (int i = 0; i < 4; ++i)
    game->scene().mProfileNames[static_cast<size_t>(i)]->text = std::to_string(i);
  auto* chat = game->GetComponent<TableChat>();
  chat->SetPresets(kPresets);
  std::vector<Said> said;
  auto heard =
      Game::onMessageRecievedEvent.Subscribe([&](const std::string& name, const std::string& text) {
        said.push_back({engine.time(), std::stoi(name), text});
      });
  for (int i = 0; i < presses; ++i) {
    EXPECT_TRUE(chat->SendPreset(i % static_cast<int>(kPresets.size())));
    driver.Advance(ChatRateLimit::kInterval);
  }
  driver.Advance(TableChat::kAnswerDelayMax);
  return said;
}

TEST(OfflineChatTest, TheComputerSeatsAnswerNowAndThenAlikeForOneSeedAndNeverTooOften) {
  constexpr int kPresses = 40;
  const std::vector<Said> said = OfflineChat(77, kPresses);
  EXPECT_EQ(OfflineChat(77, kPresses), said);
  EXPECT_NE(OfflineChat(78, kPresses), said);

  int answers = 0;
  std::vector<double> playerSpoke;
  std::vector<double> lastBy(4, -100);
  for (const Said& s : said) {
    SCOPED_TRACE(std::to_string(s.at) + " s at position " + std::to_string(s.position));
    EXPECT_GE(s.at - lastBy[static_cast<size_t>(s.position)], ChatRateLimit::kInterval - 1e-6);
    lastBy[static_cast<size_t>(s.position)] = s.at;
    if (s.position == 0) {
      playerSpoke.push_back(s.at);
      continue;
    }
    ++answers;
    // An answer to something the player said a moment before, in words of the list.
    EXPECT_TRUE(std::any_of(playerSpoke.begin(), playerSpoke.end(), [&](double spoke) {
      return s.at - spoke >= TableChat::kAnswerDelayMin - 1e-3 &&
             s.at - spoke <= TableChat::kAnswerDelayMax + 1e-3;
    }));
    EXPECT_NE(std::find(kPresets.begin(), kPresets.end(), s.text), kPresets.end());
  }
  EXPECT_GT(answers, kPresses / 5);  // now and then ...
  EXPECT_LT(answers, kPresses);      // ... not every time
}

}  // namespace
}  // namespace bluff::testing
