/*
 * Checks the list, random, enum and map helpers of ExtensionUtils. The shuffle tests fix the
 * shared generator through SeedRng, then either replay the swaps by hand or collect many outcomes.
 * The picking tests compare results with the source list as sets, so they don't depend on which
 * item a draw returns. The enum tests rest on the EnumTraits specialisation for Suit, while
 * Unlisted goes without one to provoke the error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <list>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/common/extension_utils.h"

namespace test_enums {
enum class Suit { Hearts, Spades, Clubs, Diamonds };
enum class Unlisted { A, B };
}  // namespace test_enums

// Has to stand at global scope, outside the unnamed namespace, and before the first use of Suit in
// a helper. The array repeats the enum's own order, which the NextEnum test relies on.
template <>
struct bluff::EnumTraits<test_enums::Suit> {
  static constexpr std::array members{EnumMember{test_enums::Suit::Hearts, "Hearts"},
                                      EnumMember{test_enums::Suit::Spades, "Spades"},
                                      EnumMember{test_enums::Suit::Clubs, "Clubs"},
                                      EnumMember{test_enums::Suit::Diamonds, "Diamonds"}};
};

namespace {

using bluff::ExtensionUtils;
using test_enums::Suit;

TEST(ExtensionUtilsShuffle, ZeroOrOneItemIsLeftAlone) {
  std::vector<int> none;
  ExtensionUtils::Shuffle(none);
  EXPECT_TRUE(none.empty());
  std::vector<int> one{7};
  ExtensionUtils::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});
}

TEST(ExtensionUtilsShuffle, FollowsTheDocumentedSwapsAndKeepsEveryItem) {
  // Replays the documented loop with a generator seeded the same way.
  ExtensionUtils::SeedRng(99);
  std::vector<int> deck(48);
  std::iota(deck.begin(), deck.end(), 0);
  ExtensionUtils::Shuffle(deck);

  // A second generator with seed 99 yields the same draws, provided Shuffle takes one draw per
  // step and nothing else draws in between.
  engine::Random replay(99);
  std::vector<int> expected(48);
  std::iota(expected.begin(), expected.end(), 0);
  for (int n = 48; n > 1;) {
    // The upper bound must be exclusive: a draw of 48 in the first round would index past the
    // vector.
    const int k = replay.Range(0, n);
    // Lowering n between the draw and the swap makes the first round pick k from 0 to 47 and swap
    // with slot 47. When k equals the new n, the item stays where it is.
    --n;
    std::swap(expected[k], expected[n]);
  }
  EXPECT_EQ(deck, expected);
  EXPECT_NE(deck, [] {
    std::vector<int> sorted(48);
    std::iota(sorted.begin(), sorted.end(), 0);
    return sorted;
  }());
  EXPECT_EQ(std::set<int>(deck.begin(), deck.end()).size(), 48u);
}

TEST(ExtensionUtilsShuffle, ReachesEveryOrderOfThreeItems) {
  // Three items have 3! = 6 orders, so 600 shuffles give about 100 per order, and the fixed seed
  // keeps the result repeatable.
  ExtensionUtils::SeedRng(5);
  std::set<std::vector<int>> seen;
  for (int i = 0; i < 600; ++i) {
    std::vector<int> items{1, 2, 3};
    ExtensionUtils::Shuffle(items);
    seen.insert(items);
  }
  EXPECT_EQ(seen.size(), 6u);
}

TEST(ExtensionUtilsRandom, EmptyListsRaiseTheDocumentedErrors) {
  std::vector<int> empty;
  try {
    (void)ExtensionUtils::RandomItem(empty);
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Cannot select a random item from an empty list");
  }
  // Both helpers throw std::out_of_range, so the message text is what tells the two errors apart.
  try {
    (void)ExtensionUtils::GetRandomAndRemove(empty);
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Cannot remove a random item from an empty list");
  }
  std::mt19937 generator(1);
  EXPECT_THROW((void)ExtensionUtils::RandomElementUsing(std::list<int>{}, generator),
               std::out_of_range);
}

TEST(ExtensionUtilsRandom, PicksComeFromTheListAndRemovalEmptiesIt) {
  engine::Engine engine(42);  // RandomItem draws from this thread's engine
  std::vector<std::string> names{"Ava", "Ben", "Cleo", "Dev"};
  const std::set<std::string> all(names.begin(), names.end());
  EXPECT_TRUE(all.count(ExtensionUtils::RandomItem(names)));

  // The loop ends because each call takes one name out; equality with the full set then shows that
  // no name was lost or invented.
  std::set<std::string> removed;
  while (!names.empty()) removed.insert(ExtensionUtils::GetRandomAndRemove(names));
  EXPECT_EQ(removed, all);

  std::mt19937 generator(3);
  // A std::list has no indexing, so the helper must also cope with sequences that can only be
  // walked.
  const std::list<int> sequence{10, 20, 30};
  std::set<int> picked;
  for (int i = 0; i < 100; ++i)
    picked.insert(ExtensionUtils::RandomElementUsing(sequence, generator));
  EXPECT_EQ(picked, (std::set<int>{10, 20, 30}));
  EXPECT_TRUE(std::set<int>({10, 20, 30}).count(ExtensionUtils::RandomElement(sequence)));
}

TEST(ExtensionUtilsEnums, NextEnumWalksInOrderAndWraps) {
  EXPECT_EQ(ExtensionUtils::NextEnum(Suit::Hearts), Suit::Spades);
  EXPECT_EQ(ExtensionUtils::NextEnum(Suit::Clubs), Suit::Diamonds);
  EXPECT_EQ(ExtensionUtils::NextEnum(Suit::Diamonds), Suit::Hearts);
  EXPECT_EQ(ExtensionUtils::convertToString(Suit::Clubs), "Clubs");
  // 9 matches no listed member, so the text falls back to the number itself.
  EXPECT_EQ(ExtensionUtils::convertToString(static_cast<Suit>(9)), "9");
}

TEST(ExtensionUtilsEnums, AnEnumWithoutAMemberListIsRejectedWithTheTypeName) {
  try {
    (void)ExtensionUtils::NextEnum(test_enums::Unlisted::A);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Argument test_enums::Unlisted is not an Enum");
  }
}

TEST(ExtensionUtilsForEach, VisitsEntriesInTheMapsOrder) {
  // std::map sorts by key, so Turn1 is visited first although Turn2 is written first.
  const std::map<std::string, int> seats{{"Turn2", 1}, {"Turn1", 0}, {"Turn3", 2}};
  std::string visited;
  ExtensionUtils::ForEach(seats, [&](const std::string& key, int value) {
    visited += key + "=" + std::to_string(value) + ";";
  });
  EXPECT_EQ(visited, "Turn1=0;Turn2=1;Turn3=2;");
}

}  // namespace
