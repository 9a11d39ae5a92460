/*
 * Plays the part of the clients of a match: each is seated, reports a digest of its table after
 * each move and at last reports how the match ended. The ledger compares the reports of one room
 * with each other, and Summary sorts the matches into finished and interrupted and counts desyncs
 * and violations.
 */
#include "match_ledger.h"

#include <gtest/gtest.h>

#include <string>

namespace bluff::sim {
namespace {

// Gives the ledger a function that makes the text instead of the text. The lambda holds its own
// copy, since `t` is often a temporary that is gone after the call.
auto Text(const std::string& t) {
  return [t] { return t; };
}

// Three clients play room "r" to the end, each after the same moves.
void PlayAlike(MatchLedger& ledger, const std::string& room, int moves) {
  for (int c = 0; c < 3; ++c) ledger.Seated(room, c, 3);
  for (int m = 1; m <= moves; ++m)
    for (int c = 0; c < 3; ++c)
      ledger.MoveApplied(room, c, m, 1000u + m, m * 1000 + c * 10, Text("t"));
  // The final report repeats the digest of the last move, with the same winner and move count from
  // all three.
  for (int c = 0; c < 3; ++c) ledger.Finished(room, c, 2, 1000u + moves, moves);
}

TEST(MatchLedger, AMatchEveryClientEndsAlikeIsFinished) {
  MatchLedger ledger;
  PlayAlike(ledger, "a", 40);
  PlayAlike(ledger, "b", 7);
  const auto t = ledger.Summary();
  EXPECT_EQ(t.matchesStarted, 2);
  EXPECT_EQ(t.matchesFinished, 2);
  EXPECT_EQ(t.desyncs, 0);
  EXPECT_EQ(t.matchesInterrupted, 0);
  EXPECT_TRUE(t.problems.empty());
  // Each move reached the second client 10 us after the first, the third 20 us after.
  EXPECT_EQ(t.latency.count(), 2 * (40 + 7));
  // The 94 latencies are 47 of 10 us and 47 of 20 us. The median has rank 47, the last of the 10s.
  EXPECT_EQ(t.latency.Quantile(0.5), 10);
  EXPECT_EQ(t.latency.max(), 20);
}

TEST(MatchLedger, ADifferentDigestIsADesyncWithBothTables) {
  MatchLedger ledger;
  for (int c = 0; c < 3; ++c) ledger.Seated("r", c, 3);
  ledger.MoveApplied("r", 0, 1, 11, 0, Text("deal\n"));
  ledger.MoveApplied("r", 1, 1, 11, 0, Text("deal\n"));
  // Client 1 is the first to report move 2, so its digest 22 is what the others are held to.
  // Client 2 has not even reported move 1 yet: clients need not keep step.
  ledger.MoveApplied("r", 1, 2, 22, 0, Text("turn 1\n"));
  ledger.MoveApplied("r", 2, 1, 11, 0, Text("deal\n"));
  ledger.MoveApplied("r", 2, 2, 23, 0, Text("turn 2\n"));  // the late client disagrees
  ledger.MoveApplied("r", 0, 2, 24, 0, Text("turn 3\n"));  // follows from it: not counted again
  // The ends agree in winner, digest and moves, yet the match does not count as finished after a
  // desync.
  for (int c = 0; c < 3; ++c) ledger.Finished("r", c, 0, 99, 2);
  const auto t = ledger.Summary();
  EXPECT_EQ(t.desyncs, 1);
  EXPECT_EQ(t.matchesFinished, 0);
  ASSERT_EQ(t.problems.size(), 1u);
  EXPECT_NE(t.problems[0].find("move 2"), std::string::npos) << t.problems[0];
  EXPECT_NE(t.problems[0].find("client 1 has\nturn 1"), std::string::npos) << t.problems[0];
  EXPECT_NE(t.problems[0].find("client 2 has\nturn 2"), std::string::npos) << t.problems[0];
}

TEST(MatchLedger, DisagreeingEndsAreADesync) {
  struct Case {
    const char* what;
    int winner1;
    uint64_t digest1;
    long long moves1;
  };
  // Client 0 ends with winner 0, digest 5 and 9 moves; each case differs from that in exactly one
  // value.
  for (const Case& c : {Case{"winner", 1, 5, 9}, Case{"table", 0, 6, 9}, Case{"moves", 0, 5, 8}}) {
    MatchLedger ledger;
    ledger.Seated("r", 0, 2);
    ledger.Seated("r", 1, 2);
    ledger.Finished("r", 0, 0, 5, 9);
    ledger.Finished("r", 1, c.winner1, c.digest1, c.moves1);
    const auto t = ledger.Summary();
    EXPECT_EQ(t.desyncs, 1) << c.what;
    EXPECT_EQ(t.matchesFinished, 0) << c.what;
  }
}

TEST(MatchLedger, AMatchNotEndedByEveryClientIsInterrupted) {
  MatchLedger ledger;
  for (int c = 0; c < 4; ++c) ledger.Seated("r", c, 4);
  for (int c = 0; c < 3; ++c) ledger.Finished("r", c, 1, 7, 30);
  // Summary can be asked while reports are still coming in. The fourth client's end then moves the
  // match from interrupted to finished.
  auto t = ledger.Summary();
  EXPECT_EQ(t.matchesInterrupted, 1);
  EXPECT_EQ(t.matchesFinished, 0);
  ledger.Finished("r", 3, 1, 7, 30);
  t = ledger.Summary();
  EXPECT_EQ(t.matchesFinished, 1);
  EXPECT_EQ(t.matchesInterrupted, 0);
}

TEST(MatchLedger, ViolationsAreCountedWithTheirRoomAndClient) {
  MatchLedger ledger;
  // The match itself runs clean, so the one problem in the list can only be the violation.
  PlayAlike(ledger, "r", 3);
  ledger.Violation("r", 2, "lives rose at position 2 to 3");
  const auto t = ledger.Summary();
  EXPECT_EQ(t.violations, 1);
  ASSERT_EQ(t.problems.size(), 1u);
  EXPECT_EQ(t.problems[0], "room r, client 2: lives rose at position 2 to 3");
}

}  // namespace
}  // namespace bluff::sim
