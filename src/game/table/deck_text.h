#pragma once
// The shuffled pack as it travels from the master client to the others: two texts listing the
// pack from position 0 to 47, one of card names ("Heart-Q;") and one of uids ("17;"), each entry
// followed by ";". A card's name follows from its uid (suit uid / 12 in the order Spade, Heart,
// Diamond, Club; value uid mod 12 in pairs 9, 10, J, Q, K, A), so a reader checks that the two
// texts agree and that they list every card once: an order that does not is refused whole, since
// dealing from it would give this client a different table from everybody else's.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bluff {

inline constexpr size_t kMaxDeckTextBytes = 1024;  // 48 names or uids with their semicolons
inline constexpr std::array<std::string_view, 4> kSuitWords = {"Spade", "Heart", "Diamond", "Club"};

// "Spade-9" for uid 0, "Club-A" for uid 47.
std::string CardName(int uid);

struct DeckTexts {
  std::string names;  // the `syntax` text
  std::string uids;   // the `uidSyntax` text
};

// The texts of a pack in the given order (uids by position).
DeckTexts FormatDeck(const std::vector<int>& order);

// The order (uids by position) the texts give, or nullopt with the reason.
std::optional<std::vector<int>> ParseDeck(std::string_view names, std::string_view uids,
                                          std::string* error = nullptr);

}  // namespace bluff
