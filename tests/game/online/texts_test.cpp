// The texts moves travel as (job texts, card lists, the shared pack), the job queue's
// completions, and the finding-match clock: each reader takes exactly what its writer makes.
#include <gtest/gtest.h>

#include <numeric>

#include "game/online/job_queue.h"
#include "game/online/job_text.h"
#include "game/table/deck_text.h"
#include "game/table/table_setup.h"

namespace bluff::online {
namespace {

TEST(JobText, EveryWriterIsReadBack) {
  const auto lay = ParseJob(BluffCardsJob(FormatCardList({5, 17}), false, 1));
  ASSERT_TRUE(lay);
  EXPECT_EQ(lay->cards, (std::vector<int>{5, 17}));
  EXPECT_EQ(lay->seat, 1);
  EXPECT_EQ(BluffCardsJob("5,17,", false, 1), "OnBluffCards$5,17,$False$1");
  const auto index = ParseJob(OpenIndexJob(17, 2, true));
  ASSERT_TRUE(index);
  EXPECT_EQ(index->uid, 17);
  EXPECT_EQ(index->cardCount, 2);
  EXPECT_TRUE(index->flag);
  const auto timer = ParseJob(TimerJob(12.5f));
  ASSERT_TRUE(timer);
  EXPECT_FLOAT_EQ(timer->seconds, 12.5f);
  EXPECT_TRUE(ParseJob(PassJob()));
  EXPECT_TRUE(ParseJob(ShowOpenCardsJob()));
  EXPECT_TRUE(ParseJob("OnBluffCards$$False$0")) << "an empty card list is an empty piece";
}

TEST(JobText, MalformedJobsAreRefusedWithAReason) {
  const char* bad[] = {
      "",                                     // no name
      "Dance$1",                              // unknown job
      "Pass",                                 // placeholder missing
      "Pass$1",                               // placeholder not 0
      "OnBluffCards$5,17$False$1",            // list without its final comma
      "OnBluffCards$5,5,$False$1",            // a card twice
      "OnBluffCards$-1,$False$1",             // no card
      "OnBluffCards$05,$False$1",             // a uid the writer never makes
      "OnBluffCards$1,2,3,4,5,6,7,$False$1",  // more than a lay
      "OnBluffCards$5,$true$1",               // not a boolean the writer makes
      "OnBluffCards$5,$False$x",              // seat does not read
      "OnBluffCards$5,$False$1$9",            // a piece too many
      "SelectedBluff$Z",                      // no rank
      "RemoteOpenIndex$17$0$True",            // no lay of no cards
      "RemoteOpenIndex$48$2$True",            // no card
      "Timer$nan",                            // no number
      "EndRoundForPlayer$99999999999",        // too long for a seat
  };
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(ParseJob(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

std::vector<int> Unshuffled() {
  std::vector<int> order(48);
  std::iota(order.begin(), order.end(), 0);
  return order;
}

TEST(DeckText, TheUnshuffledPackBeginsWithTheSpadesAndReadsBack) {
  const DeckTexts texts = FormatDeck(Unshuffled());
  EXPECT_EQ(texts.names.rfind("Spade-9;Spade-9;Spade-10;", 0), 0u);
  EXPECT_EQ(texts.uids.rfind("0;1;2;", 0), 0u);
  std::vector<int> shuffled = Unshuffled();
  std::reverse(shuffled.begin(), shuffled.end());
  const DeckTexts back = FormatDeck(shuffled);
  EXPECT_EQ(ParseDeck(back.names, back.uids), shuffled);
}

TEST(DeckText, APackThatWouldDealAnotherTableIsRefusedWhole) {
  const DeckTexts good = FormatDeck(Unshuffled());
  struct Case {
    const char* what;
    std::string names, uids;
  };
  std::string twice = good.uids;
  twice.replace(0, 2, "1;");  // uid 1 at positions 0 and 1
  std::string misnamed = good.names;
  misnamed.replace(0, 7, "Heart-9");
  const Case cases[] = {
      {"47 entries", good.names.substr(good.names.find(';') + 1),
       good.uids.substr(good.uids.find(';') + 1)},
      {"a card twice", good.names, twice},
      {"a name that is not the card's", misnamed, good.uids},
      {"an unknown suit", "Star" + good.names.substr(5), good.uids},
      {"no final ';'", good.names, good.uids.substr(0, good.uids.size() - 1)},
      {"an oversized text", good.names + std::string(2000, ';'), good.uids},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseDeck(c.names, c.uids, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(JobQueueTest, EachJobCompletesOnceAndTheNextStartsOnlyThen) {
  JobQueue queue;
  std::vector<JobQueue::Completion> held;
  std::vector<std::string> started;
  queue.SetRunner([&](const QueuedJob& job, JobQueue::Completion done) {
    started.push_back(job.text);
    if (job.text == "Pass$0")
      done();  // completes inside its handler
    else
      held.push_back(std::move(done));
  });
  queue.Push({"SelectedBluff$Q"});
  queue.Push({"Pass$0"});
  queue.Push({"Timer$1"});
  EXPECT_EQ(started, (std::vector<std::string>{"SelectedBluff$Q"}));
  held[0]();  // the first completes: the second runs and completes at once, the third starts
  EXPECT_EQ(started, (std::vector<std::string>{"SelectedBluff$Q", "Pass$0", "Timer$1"}));
  held[0]();  // a second completion of the same job changes nothing
  EXPECT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue.counts().repeatedCompletions, 1);
  queue.Replace();  // the result screen: the running job's completion goes nowhere
  held[1]();
  EXPECT_EQ(queue.counts().staleCompletions, 1);
  EXPECT_TRUE(queue.empty());
  queue.Push({"Pass$0"});  // a new queue runs at once
  EXPECT_EQ(started.back(), "Pass$0");
  EXPECT_EQ(queue.counts().completed, 3);
}

TEST(FindingMatchLabel, MinutesAndSecondsWithLeadingZeros) {
  const std::pair<float, const char*> cases[] = {
      {0.f, "00:00"}, {7.4f, "00:07"}, {20.01f, "00:20"}, {72.f, "01:12"}, {600.f, "10:00"}};
  for (const auto& [seconds, label] : cases)
    EXPECT_EQ(TableSetup::FindingMatchLabel(seconds), label) << seconds;
}

}  // namespace
}  // namespace bluff::online
