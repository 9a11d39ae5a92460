#pragma once
// The pack's 48 cards by identity (uid 0 to 47), and an ordered list of them with room for the
// whole pack, so that a table state is one flat value: copying it allocates nothing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace bluff::rules {

inline constexpr int kPackSize = 48;
inline constexpr int kCardsPerHand = 12;
inline constexpr int kLivesPerSeat = 3;
inline constexpr int kMaxLay = 6;
inline constexpr int kMaxSeats = 4;
inline constexpr int kRankCount = 6;
inline constexpr int kNoSeat = -1;
inline constexpr int kNoRank = -1;

using CardId = uint8_t;

// The six claimable ranks, lowest first. A card's value is uid mod 12 and every rank covers two
// values, so each rank has eight cards in the pack.
inline constexpr std::array<std::string_view, kRankCount> kRankNames = {"9", "10", "J",
                                                                         "Q", "K",  "A"};

constexpr int RankOf(int uid) {
  return (uid % kCardsPerHand) / 2;
}
constexpr std::string_view RankName(int rank) {
  return rank >= 0 && rank < kRankCount ? kRankNames[static_cast<size_t>(rank)] : "";
}
// The rank a shown string names, or kNoRank.
constexpr int ParseRank(std::string_view text) {
  for (size_t i = 0; i < kRankNames.size(); ++i)
    if (kRankNames[i] == text) return static_cast<int>(i);
  return kNoRank;
}
constexpr bool IsCard(int uid) {
  return uid >= 0 && uid < kPackSize;
}

class CardList {
 public:
  CardList() = default;
  CardList(std::initializer_list<int> uids) {
    for (int uid : uids) push_back(static_cast<CardId>(uid));
  }

  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  bool full() const { return count_ == kPackSize; }
  CardId operator[](int i) const { return ids_[static_cast<size_t>(i)]; }
  const CardId* begin() const { return ids_.data(); }
  const CardId* end() const { return ids_.data() + count_; }

  void clear() { count_ = 0; }
  // Appends; a full list (the whole pack) takes nothing more.
  void push_back(CardId id) {
    if (count_ < kPackSize) ids_[count_++] = id;
  }
  void append(const CardList& other) {
    for (CardId id : other) push_back(id);
  }
  bool contains(int id) const { return std::find(begin(), end(), id) != end(); }
  int index_of(int id) const {
    const CardId* at = std::find(begin(), end(), id);
    return at == end() ? -1 : static_cast<int>(at - begin());
  }
  // Removes one card, keeping the order of the rest. False when it was not there.
  bool erase(int id) {
    const int at = index_of(id);
    if (at < 0) return false;
    std::copy(ids_.begin() + at + 1, ids_.begin() + count_, ids_.begin() + at);
    --count_;
    return true;
  }
  bool has_duplicates() const {
    uint64_t seen = 0;
    for (CardId id : *this) {
      const uint64_t bit = uint64_t{1} << (id % 64);
      if (seen & bit) return true;
      seen |= bit;
    }
    return false;
  }

  friend bool operator==(const CardList& a, const CardList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  std::array<CardId, kPackSize> ids_{};
  uint8_t count_ = 0;
};

}  // namespace bluff::rules
