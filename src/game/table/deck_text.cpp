/*
 * Writes a pack order as two parallel texts and reads it back. FormatDeck and ParseDeck both get
 * names from CardName, so the reader accepts exactly the spelling the writer makes. ParseDeck
 * splits both texts, checks the counts, then checks each position, and stops at the first mismatch
 * without returning a partial order.
 */
#include "game/table/deck_text.h"

#include <charconv>

#include "game/rules/card_list.h"

namespace bluff {
namespace {

// The entries of one text; false when an entry lacks its ";".
bool Entries(std::string_view text, std::vector<std::string_view>& out) {
  out.clear();
  size_t start = 0;
  while (start < text.size()) {
    const size_t at = text.find(';', start);
    // "a;b;" gives two entries and "a;b" is refused; an empty text passes with none, and the count
    // check in ParseDeck catches it.
    if (at == std::string_view::npos) return false;
    out.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  return true;
}

std::optional<std::vector<int>> Refuse(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return std::nullopt;
}

// Plain decimal digits only, as the writer makes them.
bool ParseUid(std::string_view text, int& uid) {
  // Two digits at most cannot overflow an int, so from_chars needs no check below. "07" is
  // refused, which leaves each card one spelling.
  if (text.empty() || text.size() > 2 || (text.size() == 2 && text.front() == '0')) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  std::from_chars(text.data(), text.data() + text.size(), uid);
  return rules::IsCard(uid);
}

}  // namespace

std::string CardName(int uid) {
  if (!rules::IsCard(uid)) return {};
  // The hand size serves as the suit length, both being 12: uid 30 gives 30 / 12 = 2, Diamond.
  return std::string(kSuitWords[static_cast<size_t>(uid / rules::kCardsPerHand)]) + "-" +
         std::string(rules::RankName(rules::RankOf(uid)));
}

DeckTexts FormatDeck(const std::vector<int>& order) {
  DeckTexts texts;
  for (int uid : order) {
    texts.names += CardName(uid) + ";";
    texts.uids += std::to_string(uid) + ";";
  }
  return texts;
}

std::optional<std::vector<int>> ParseDeck(std::string_view names, std::string_view uids,
                                          std::string* error) {
  if (names.size() > kMaxDeckTextBytes || uids.size() > kMaxDeckTextBytes)
    return Refuse(error, "deck text too long");
  std::vector<std::string_view> nameEntries, uidEntries;
  if (!Entries(names, nameEntries)) return Refuse(error, "deck names do not end with ';'");
  if (!Entries(uids, uidEntries)) return Refuse(error, "deck uids do not end with ';'");
  if (nameEntries.size() != static_cast<size_t>(rules::kPackSize) ||
      uidEntries.size() != nameEntries.size())
    return Refuse(error, "deck texts list " + std::to_string(nameEntries.size()) + " names and " +
                             std::to_string(uidEntries.size()) + " uids, not 48 each");
  std::vector<int> order;
  std::array<bool, rules::kPackSize> seen{};
  for (size_t i = 0; i < uidEntries.size(); ++i) {
    int uid = -1;
    if (!ParseUid(uidEntries[i], uid))
      return Refuse(error, "deck position " + std::to_string(i) + ": no card uid");
    // With 48 valid uids and no repeat, every card is present, so no separate search for missing
    // cards is needed.
    if (seen[static_cast<size_t>(uid)])
      return Refuse(error, "deck position " + std::to_string(i) + ": card " + std::to_string(uid) +
                               " listed twice");
    seen[static_cast<size_t>(uid)] = true;
    // The received name is cut to 16 characters to keep the message short.
    if (nameEntries[i] != CardName(uid))
      return Refuse(error, "deck position " + std::to_string(i) + ": card " + std::to_string(uid) +
                               " is not named '" + std::string(nameEntries[i].substr(0, 16)) + "'");
    order.push_back(uid);
  }
  return order;
}

}  // namespace bluff
