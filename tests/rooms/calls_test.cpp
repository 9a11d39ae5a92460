// Remote calls: targets, typed arguments, order per sender, and the sender's own copy.
#include <limits>

#include "rooms_fixture.h"

namespace rooms::testing {
namespace {

class CallsTest : public RoomsTest {
 protected:
  void SetUp() override {
    // The ordering test sends 302 calls from one client in a tight loop: 300 numbered ones, the
    // one that triggers the chain and the one sent from inside it. The raised limit keeps the rate
    // check out of these tests.
    StartServer({"--max-calls-per-second", "5000"});
    // The join order matters: the tests count on players_[0] being actor 1 and the master, and on
    // players_[1] being actor 2, as in the text "call 2 ToAll".
    for (const char* nick : {"Turn1", "Turn2", "Turn3"}) {
      players_.push_back(Connect(nick));
      ASSERT_TRUE(players_.back());
      ASSERT_TRUE(JoinOrCreateTable(*players_.back(), 3));
    }
    // A test may send as soon as its body starts, so this waits until all three clients see the
    // full table. Otherwise a call could go out before a later player was there to receive it.
    ASSERT_TRUE(PumpUntil(All(), [&] {
      for (auto* p : All()) {
        if (p->client.player_count() != 3) return false;
      }
      return true;
    }));
  }

  // PumpUntil takes plain pointers. Ownership stays with players_, so the result is good only
  // while that vector keeps its clients.
  std::vector<TestClient*> All() const {
    std::vector<TestClient*> out;
    for (const auto& p : players_) out.push_back(p.get());
    return out;
  }

  std::vector<std::unique_ptr<TestClient>> players_;
};

TEST_P(CallsTest, TargetsReachTheRightPlayers) {
  auto& master = *players_[0];
  auto& other = *players_[1];
  // Actor 2 sends three calls that differ only in target, then the master sends two. The master
  // should end up with five calls, actor 2 with two and the third player with three.
  ASSERT_TRUE(other.client.Call("ToAll", Target::kAll));
  ASSERT_TRUE(other.client.Call("ToOthers", Target::kOthers));
  ASSERT_TRUE(other.client.Call("ToMaster", Target::kMaster));
  ASSERT_TRUE(master.client.Call("MasterToMaster", Target::kMaster));
  ASSERT_TRUE(master.client.Call("Done", Target::kAll));
  // Each player's last call from each sender: the ones before it have arrived too.
  ASSERT_TRUE(PumpUntil(All(), [&] {
    // Actor 2 need only wait for the master's "Done", since its own "ToAll" was already recorded
    // inside Call(). The third player waits for the last call it is due from either sender.
    return other.events.Has("call 1 Done") && players_[2]->events.Has("call 1 Done") &&
           players_[2]->events.Has("call 2 ToOthers") &&
           master.events.Has("call 1 MasterToMaster") && master.events.Has("call 2 ToMaster");
  }));
  const auto calls_of = [](const TestClient& c) {
    std::vector<std::string> out;
    for (const auto& call : c.events.calls) out.push_back(CallText(call));
    return out;
  };
  // The master's own "Done" ran inside Call(); its call to the master went through the server.
  std::vector<std::string> master_calls = calls_of(master);
  // The check for an empty list must stop the test here, because front() on an empty vector is
  // undefined.
  ASSERT_FALSE(master_calls.empty());
  // Nothing has been pumped on the master since SetUp, so the copy it ran itself is recorded ahead
  // of the calls that came over the network.
  EXPECT_EQ(master_calls.front(), "call 1 Done");
  // Sorting removes the arrival order, which is not fixed between two senders, but keeps
  // duplicates. A call delivered twice still makes the lists differ.
  std::sort(master_calls.begin(), master_calls.end());
  const std::vector<std::string> expected_master = {
      "call 1 Done", "call 1 MasterToMaster", "call 2 ToAll", "call 2 ToMaster", "call 2 ToOthers"};
  EXPECT_EQ(master_calls, expected_master);
  const std::vector<std::string> expected_other = {"call 2 ToAll", "call 1 Done"};
  // Calls of different senders may interleave either way; each sender's keep their order.
  const std::vector<std::string> expected_third = {"call 1 Done", "call 2 ToAll",
                                                   "call 2 ToOthers"};
  // This list is compared unsorted: actor 2 ran its own "ToAll" before the master had even sent
  // "Done", so the order is certain.
  EXPECT_EQ(calls_of(other), expected_other);
  std::vector<std::string> third_calls = calls_of(*players_[2]);
  std::sort(third_calls.begin(), third_calls.end());
  EXPECT_EQ(third_calls, expected_third);
}

TEST_P(CallsTest, OwnCopyOfACallToAllRunsInsideTheSend) {
  auto& sender = *players_[0];
  int ran = 0;
  // The handler is registered on the sender alone. The other two clients have none for this name,
  // so they record the calls in events.calls, where the test reads them below.
  sender.client.RegisterCall("OnBluffCards_P3", [&](const RemoteCall& call) {
    ++ran;
    EXPECT_EQ(call.sender, sender.client.local_actor());
  });
  ASSERT_TRUE(sender.client.Call("OnBluffCards_P3", Target::kAll,
                                 {std::string("5,17,"), false, std::int32_t{1}}));
  EXPECT_EQ(ran, 1) << "the sender's copy must run before Call() returns";
  ASSERT_TRUE(sender.client.Call("OnBluffCards_P3", Target::kOthers, {std::string(""), true, 2}));
  EXPECT_EQ(ran, 1) << "a call to the others never runs locally";
  // Pumping all the clients also delivers whatever the server sends back to the sender, so an echo
  // of its own call to all would raise ran to 2.
  ASSERT_TRUE(PumpUntil(All(), [&] { return players_[2]->events.calls.size() == 2; }));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(CallText(players_[2]->events.calls[0]), "call 1 OnBluffCards_P3 \"5,17,\" false 1");
  EXPECT_EQ(CallText(players_[2]->events.calls[1]), "call 1 OnBluffCards_P3 \"\" true 2");

  // Without its handler the name falls back to the listener, still inside the send.
  sender.client.RegisterCall("OnBluffCards_P3", nullptr);
  ASSERT_TRUE(sender.client.Call("OnBluffCards_P3", Target::kAll, {std::string("9,"), true, 0}));
  EXPECT_EQ(ran, 1);
  // With the handler gone ran stays at 1 and the call shows up in the sender's own event list. No
  // pumping has happened since the send, so it must have been recorded inside Call().
  ASSERT_FALSE(sender.events.calls.empty());
  EXPECT_EQ(CallText(sender.events.calls.back()), "call 1 OnBluffCards_P3 \"9,\" true 0");
}

TEST_P(CallsTest, TypedArgumentsArriveUnchanged) {
  // The values sit at the edges of each type: both ends of int32, an empty string, a string with a
  // line break, a non-ASCII dash and commas, and the largest float. 0.1f has no exact binary form,
  // so any loss of precision on the way would break the equality below.
  const std::vector<Value> args = {std::int32_t{0},
                                   std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max(),
                                   true,
                                   false,
                                   std::string(),
                                   std::string("Hi there,\nI want to play — Bluff $ 5,17,"),
                                   0.1f,
                                   -12.75f,
                                   std::numeric_limits<float>::max()};
  ASSERT_TRUE(players_[1]->client.Call("Typed", Target::kOthers, args));
  ASSERT_TRUE(PumpUntil(All(), [&] { return !players_[0]->events.calls.empty(); }));
  const RemoteCall& got = players_[0]->events.calls[0];
  EXPECT_EQ(got.method, "Typed");
  EXPECT_EQ(got.sender, 2);
  // A wrong count must end the test here, since the loop below indexes both lists by the same i.
  ASSERT_EQ(got.args.size(), args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Value holds one of several types, so equality covers the type as well as the content: an
    // integer 1 that came back as true would not match.
    EXPECT_EQ(got.args[i], args[i]) << "argument " << i << ": " << Describe(got.args[i]);
  }
}

TEST_P(CallsTest, CallsArriveInOrderPerSenderAndTheOwnCopyFirst) {
  constexpr int kCalls = 300;
  auto& a = *players_[0];
  auto& b = *players_[1];
  auto& c = *players_[2];
  // A handler that sends from inside the sender's own copy: its call must leave after the
  // one that triggered it, so every client runs them in the same order.
  a.client.RegisterCall("Chain", [&](const RemoteCall& call) {
    const int n = std::get<std::int32_t>(call.args[0]);
    if (call.sender == a.client.local_actor() && n == 0) {
      a.client.Call("Seq", Target::kAll, {std::int32_t{-1}});
    }
  });
  for (int i = 0; i < kCalls; ++i) {
    ASSERT_TRUE(a.client.Call("Seq", Target::kAll, {i}));
    ASSERT_TRUE(b.client.Call("Seq", Target::kOthers, {i}));
    // With 300 calls this happens once, at i = 150, right after "Seq" 150 has been sent and before
    // "Seq" 151.
    if (i == kCalls / 2) {
      ASSERT_TRUE(a.client.Call("Chain", Target::kAll, {0}));
    }
  }
  // Filtering by method leaves out the "Chain" calls, which b and c also record, and keeps just
  // the numbers in the order they were received.
  const auto seqs_from = [](const TestClient& receiver, int sender) {
    std::vector<int> out;
    for (const auto& call : receiver.events.calls) {
      if (call.sender == sender && call.method == "Seq")
        out.push_back(std::get<std::int32_t>(call.args[0]));
    }
    return out;
  };
  // The counts follow from the targets: b and c each expect 301 numbers from a, the 300 of the
  // loop plus the -1, while a and c expect 300 from b.
  ASSERT_TRUE(PumpUntil(All(), [&] {
    return seqs_from(c, 1).size() == kCalls + 1 && seqs_from(c, 2).size() == kCalls &&
           seqs_from(a, 2).size() == kCalls && seqs_from(b, 1).size() == kCalls + 1;
  })) << "calls were lost";

  std::vector<int> expected_a;
  for (int i = 0; i < kCalls; ++i) {
    expected_a.push_back(i);
    // The expected order is 0 to 150, then -1, then 151 to 299, because the chained call leaves
    // from inside the send made at i = 150.
    if (i == kCalls / 2) expected_a.push_back(-1);
  }
  std::vector<int> expected_b(kCalls);
  for (int i = 0; i < kCalls; ++i) expected_b[i] = i;
  EXPECT_EQ(seqs_from(a, 1), expected_a) << "the sender's own copies, run at once";
  EXPECT_EQ(seqs_from(b, 1), expected_a);
  EXPECT_EQ(seqs_from(c, 1), expected_a);
  EXPECT_EQ(seqs_from(a, 2), expected_b);
  EXPECT_EQ(seqs_from(c, 2), expected_b);
  EXPECT_TRUE(seqs_from(b, 2).empty()) << "a call to the others came back to its sender";
}

ROOMS_ON_EVERY_THREAD_COUNT(CallsTest);

}  // namespace
}  // namespace rooms::testing
