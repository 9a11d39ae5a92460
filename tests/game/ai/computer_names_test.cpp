// The names computer seats are shown with.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "game/table/computer_names.h"

namespace bluff {
namespace {

// The two counts differ when names repeat: 150 entries with 147 distinct means three surplus
// copies. The first name has to occur once and the doubled one exactly twice, because the draw
// counts are compared with those shares.
struct NameList {
  std::span<const std::string_view> (*list)();
  std::string (*draw)();
  size_t entries, distinct;
  std::string_view first, last, doubled;
};

class Names : public ::testing::TestWithParam<NameList> {};

TEST_P(Names, ListsHoldTheirEntriesAndDrawsComeFromThem) {
  const NameList& c = GetParam();
  const auto list = c.list();
  EXPECT_EQ(list.size(), c.entries);
  EXPECT_EQ(std::set<std::string_view>(list.begin(), list.end()).size(), c.distinct);
  EXPECT_EQ(list.front(), c.first);
  EXPECT_EQ(list.back(), c.last);
  EXPECT_EQ(std::count(list.begin(), list.end(), c.doubled), 2);

  engine::Engine engine(42);
  std::map<std::string, int> counts;
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) ++counts[c.draw()];
  for (const auto& [name, count] : counts)
    EXPECT_NE(std::find(list.begin(), list.end(), name), list.end()) << name;
  // Checked before the lookups below, because operator[] would insert a missing name with a count
  // of zero and change the size.
  EXPECT_EQ(counts.size(), c.distinct);  // every entry comes up
  // With 150 entries a single name is expected 400 times and a doubled one 800 times. The 35
  // percent margin accepts 260 to 540 and 520 to 1080, so drawing from distinct names alone, about
  // 408 each, would fail for the doubled one.
  const double single = static_cast<double>(draws) / static_cast<double>(c.entries);
  EXPECT_NEAR(counts[std::string(c.doubled)], 2 * single, 0.35 * 2 * single);
  EXPECT_NEAR(counts[std::string(c.first)], single, 0.35 * single);
}

INSTANTIATE_TEST_SUITE_P(Lists, Names,
                         ::testing::Values(NameList{&FirstGirlsNames, &GetGirlsName, 147, 146,
                                                    "Susan", "Samaira", "Emily"},
                                           NameList{&BoysNames, &GetBoysName, 150, 147, "Liam",
                                                    "Bhavish", "Jabir"},
                                           NameList{&SecondGirlsNames, &GetGirlsName1, 142, 141,
                                                    "Zoey", "Samaira", "Emily"}));

TEST(Names, SeatsDrawIndependentlySoTwoMayShareAName) {
  engine::Engine engine(7);
  int same = 0;
  // Each match adds 1. Even with every name shared, only about 20 of 3000 independent pairs would
  // match.
  for (int i = 0; i < 3000; ++i) same += GetGirlsName() == GetGirlsName1();
  EXPECT_GT(same, 0);
  EXPECT_LT(same, 100);
}

}  // namespace
}  // namespace bluff
