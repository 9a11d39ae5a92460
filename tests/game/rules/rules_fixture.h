#pragma once
// Hand-made positions for the rules' tests: name the hands, the round's pile and the last lay, and
// the rest of the pack is filled in as the deal would leave it (the undealt stock, then the
// discard), so that every position is sound; and a short text of a move's events to compare.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "game/rules/table_state.h"

namespace bluff::rules::testing {

enum Rank : int { k9, k10, kJ, kQ, kK, kA };

// The n-th card (0 to 7) of a rank.
constexpr int C(int rank, int n) {
  return (n / 2) * kCardsPerHand + rank * 2 + n % 2;
}

struct Setup {
  int seats = 2;
  int turn = 0;
  std::vector<std::vector<int>> hands = {};  // seat by seat; seats not named hold two cards each
  std::vector<int> lives = {};               // seat by seat; 3 when not named, 0 means out
  std::vector<int> passed = {};              // seats that passed since the last lay
  std::vector<int> pile = {};                // the round's earlier lays, under the last lay
  int laySeat = kNoSeat;
  std::vector<int> lastLay = {};
  int rank = kNoRank;
};

inline CardList List(const std::vector<int>& uids) {
  CardList list;
  for (int uid : uids) list.push_back(static_cast<CardId>(uid));
  return list;
}

inline TableState Build(const Setup& s) {
  TableState t(s.seats);
  t.phase = Phase::Play;
  t.turn = static_cast<int8_t>(s.turn);
  uint64_t used = 0;
  auto take = [&used](const std::vector<int>& uids) {
    for (int uid : uids) used |= uint64_t{1} << uid;
    return List(uids);
  };
  for (int seat = 0; seat < s.seats; ++seat) {
    const auto i = static_cast<size_t>(seat);
    if (i < s.hands.size()) t.hands[i] = take(s.hands[i]);
    t.lives[i] = static_cast<int8_t>(i < s.lives.size() ? s.lives[i] : kLivesPerSeat);
    t.out[i] = t.lives[i] == 0;
  }
  for (int seat : s.passed) t.passed[static_cast<size_t>(seat)] = true;
  t.pile = take(s.pile);
  t.lastLay = take(s.lastLay);
  t.pile.append(t.lastLay);
  t.lastLaySeat = static_cast<int8_t>(s.laySeat);
  t.rank = static_cast<int8_t>(s.rank);
  std::vector<int> rest;
  for (int uid = 0; uid < kPackSize; ++uid)
    if (!(used & (uint64_t{1} << uid))) rest.push_back(uid);
  size_t next = 0;
  for (int seat = static_cast<int>(s.hands.size()); seat < s.seats; ++seat)
    for (int k = 0; k < 2; ++k)
      t.hands[static_cast<size_t>(seat)].push_back(static_cast<CardId>(rest[next++]));
  while (t.stock.size() < kPackSize - kCardsPerHand * s.seats)
    t.stock.push_back(static_cast<CardId>(rest[next++]));
  while (next < rest.size()) t.discard.push_back(static_cast<CardId>(rest[next++]));
  if (const char* unsound = t.Validate()) ADD_FAILURE() << "unsound position: " << unsound;
  return t;
}

// "Kind(seat ...)" per event, the fields that kind uses, separated by spaces.
inline std::string Describe(const Events& events) {
  std::string text;
  auto seat = [](int s) { return s == kNoSeat ? std::string("-") : std::to_string(s); };
  for (const Event& e : events) {
    if (!text.empty()) text += ' ';
    switch (e.kind) {
      case EventKind::Dealt:
        text += "Dealt(" + std::to_string(e.count) + ")";
        break;
      case EventKind::Laid:
        text += "Laid(" + seat(e.seat) + " " + std::to_string(e.count) + "x" +
                std::string(RankName(e.rank)) + (e.flag ? " opens" : "") + ")";
        break;
      case EventKind::Called:
        text += "Called(" + seat(e.seat) + " on " + seat(e.other) + " of " +
                std::to_string(e.count) + "x" + std::string(RankName(e.rank)) + " turns " +
                std::to_string(e.card) + (e.flag ? " right" : " wrong") + ")";
        break;
      case EventKind::LifeLost:
        text += "LifeLost(" + seat(e.seat) + " left " + std::to_string(e.count) + ")";
        break;
      case EventKind::PileTaken:
        text += "PileTaken(" + seat(e.seat) + " " + std::to_string(e.count) + ")";
        break;
      case EventKind::SeatOut:
        text += "SeatOut(" + seat(e.seat) + ")";
        break;
      case EventKind::Passed:
        text += "Passed(" + seat(e.seat) + (e.flag ? " timeout" : "") + ")";
        break;
      case EventKind::Left:
        text += "Left(" + seat(e.seat) + ")";
        break;
      case EventKind::RoundDiscarded:
        text += "RoundDiscarded(" + std::to_string(e.count) + ")";
        break;
      case EventKind::TurnBegan:
        text += "TurnBegan(" + seat(e.seat) + ")";
        break;
      case EventKind::Won:
        text += "Won(" + seat(e.seat) + (e.flag ? " hand" : " lives") + ")";
        break;
    }
  }
  return text;
}

// A case's name as a test name: "a seat that leaves" -> "ASeatThatLeaves".
template <class Case>
inline std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  bool upper = true;
  for (const char* p = info.param.name; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (!std::isalnum(c)) {
      upper = true;
      continue;
    }
    name += static_cast<char>(upper ? std::toupper(c) : c);
    upper = false;
  }
  return name;
}

}  // namespace bluff::rules::testing
