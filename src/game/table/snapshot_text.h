#pragma once
// The snapshot text: what the master client sends a returning client so it can rebuild its table.
// Sixteen fields, each "Name:" and its sub-values separated by ":", each ending with "%"; card
// lists are uids each followed by ",". The hand fields are those of the sender's screen
// positions and carry their seat, so a receiver with another view of the table can place them.
//
// One field more, "Table:", carries the sender's whole table in its canonical text (Base64, so it
// holds no separator): the listed fields do not say everything the rules know (which seats passed
// since the last lay, which cards sat out), and a receiver restoring from it ends with exactly the
// sender's table. A snapshot without it is still read, from the sixteen fields alone.
//
// Snapshots come from other clients: the parser takes nothing it cannot check, and says why.
// Pure: no engine, no scene.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/rules/table_state.h"
#include "game/table/table_types.h"

namespace bluff {

// Longer than any snapshot of a sound table, with room to spare; a longer text is refused unread.
inline constexpr size_t kMaxSnapshotBytes = 8192;

struct SnapshotHand {
  rules::CardList cards;  // in the hand container's order
  Turn seat = Turn::Other;
  int lives = 0;
};

struct Snapshot {
  Turn sender = Turn::Turn1;                         // 0 "Turn"
  Turn currentTurn = Turn::Turn1;                    // 1 "CurrentTurn"
  Turn openCardsTurn = Turn::Other;                  // 2 "OpenCardsTurn": Other before a lay
  int timer = 0;                                     // 3 "Timer": whole seconds, cut toward zero
  std::array<std::optional<SnapshotHand>, 4> hands;  // 4 to 7 "Player1Hand".."Player4Hand"
  rules::CardList center;                            // 8 "CenterCards"
  rules::CardList open;                              // 9 "OpenCards"
  rules::CardList deck;                              // 10 "DeckCards"
  GameState gameState = GameState::YetToPlay;        // 11 "GameState"
  std::string roundBluffValue;                       // 12 "RoundBluffValue": a rank or ""
  bool handleBluffs = false;                         // 13 "HandleBluffs"
  bool handlePasses = false;                         // 14 "HandlePasses"
  Turn passedTurn = Turn::Other;
  bool handleTimeouts = false;  // 15 "HandleTimeouts"
  Turn timeoutTurn = Turn::Other;
  std::optional<rules::TableState> table;  // "Table": the sender's whole table

  // The lay on the table still waits for its claim: its cards are listed in the centre and
  // still in their hand.
  bool LayAwaitsClaim() const {
    return gameState == GameState::OnBluffCards ||
           gameState == GameState::OnBluffCards_SelectedBluff;
  }
};

// Which hand fields a table of `seats` fills: the sender's own hand always; with two seats the
// opponent's goes in field 6 ("Player3Hand"); with three, fields 5 and 7.
bool HandFieldUsed(int field, int seats);

std::string FormatSnapshot(const Snapshot& snapshot);

// The snapshot of a table of `seats`, or none with the reason in `error`: a malformed or
// oversized text, a field out of place, a number out of range, an unknown card or one listed
// twice, a card missing, a hand layout of another seat count, or a "Table" field that is not a
// sound table or disagrees with the listed hands.
std::optional<Snapshot> ParseSnapshot(std::string_view text, int seats,
                                      std::string* error = nullptr);

// The table a snapshot without its "Table" field describes, on top of the receiver's own: the
// listed hands, lives, pile, last lay and claim, and whose turn it is; cards in the deck that the
// receiver has as never dealt stay so, the rest are out of play. Passes since the last lay are
// kept only when the last lay is the receiver's own last lay.
rules::TableState TableFromFields(const Snapshot& snapshot, const rules::TableState& local);

}  // namespace bluff
