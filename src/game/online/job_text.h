#pragma once
// The text forms that moves take between clients: the job texts that queued messages wait as
// (a name and its arguments joined by "$"), card lists ("5,17," : each uid followed by a comma)
// and booleans ("True"/"False"). Everything here reads text that came from another client, so
// every reader is strict: a piece that is not exactly what the sender's writer makes is refused
// with a reason, never guessed at.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bluff::online {

// Job names, in the order the queue compares them.
enum class JobKind {
  ShuffledCards,
  OnBluffCards,
  SelectedBluff,
  ShowOpenCards,
  Pass,
  OnOpen,
  RemoteOpenIndex,
  EndRoundForPlayer,
  Timer,
  LatestState,
};

const char* JobName(JobKind kind);

// Bounds on what a peer may send; anything longer is refused before it is queued.
inline constexpr size_t kMaxCardListText = 64;  // six uids of two digits and their commas
inline constexpr size_t kMaxSnapshotText = 16 * 1024;
inline constexpr size_t kMaxPlayerName = 32;
inline constexpr size_t kMaxJobText = kMaxSnapshotText + 64;

std::string FormatBool(bool value);  // "True" or "False"
// Exactly "True" is true; anything else false (the receiver's rule for booleans in job texts).
bool ReadBool(std::string_view text);

// uids in list order, each followed by ",".
std::string FormatCardList(const std::vector<int>& uids);
// A card list as the writer makes it: decimal uids 0 to 47, each followed by a comma, none
// twice, at most `maxCards`. False (with the reason) for anything else.
bool ParseCardList(std::string_view text, std::vector<int>& uids, std::string* error,
                   size_t maxCards = 6);

// The job texts, as each receive handler builds them.
std::string BluffCardsJob(const std::string& cards, bool claimed, int seat);
std::string SelectedBluffJob(const std::string& rank);
std::string ShowOpenCardsJob();
std::string PassJob();
std::string OpenJob(bool callerWasRight);
std::string OpenIndexJob(int uid, int cardCount, bool callerWasRight);
std::string EndRoundJob(int seat);
std::string TimerJob(float seconds);
std::string ShuffledCardsJob(const std::string& names, const std::string& uids);
std::string LatestStateJob(const std::string& snapshot);

// A job text read back into its typed arguments.
struct Job {
  JobKind kind = JobKind::Pass;
  std::vector<int> cards;  // OnBluffCards
  std::string cardText;    // OnBluffCards, as sent
  bool flag = false;       // OnBluffCards: claimed; OnOpen, RemoteOpenIndex: caller was right
  int seat = -1;           // OnBluffCards, EndRoundForPlayer
  std::string rank;        // SelectedBluff
  int uid = -1;            // RemoteOpenIndex
  int cardCount = 0;       // RemoteOpenIndex
  float seconds = 0;       // Timer
  std::string text1;       // ShuffledCards: names; LatestState: the snapshot
  std::string text2;       // ShuffledCards: uids
};

// Splits at every "$" and converts the pieces; nullopt (with the reason) for a job that is not
// one of the ten, has the wrong number of pieces, or a piece that does not read.
std::optional<Job> ParseJob(std::string_view text, std::string* error = nullptr);

// Strict integer parse of a whole piece (decimal, optional "-").
bool ParseInt(std::string_view text, int& value);

}  // namespace bluff::online
