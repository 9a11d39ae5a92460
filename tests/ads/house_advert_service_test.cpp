/*
 * Drives the house advert service through its public calls and compares what reaches the listener,
 * in order, with what is expected. The recorder turns callbacks into lines of text and notes the
 * calling thread. File access is handed to the service as two functions, so a test can hide
 * pictures or the whole catalogue. Each case waits for the worker and lets the service go out of
 * scope before it reads the recorder, which has no lock.
 */
#include "ads/house_advert_service.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace ads {
namespace {

// Writes down every report with the thread it came on.
class Recorder : public IAdvertListener {
 public:
  std::vector<std::string> reports;
  std::set<std::thread::id> threads;
  std::vector<std::string> shown;  // creative ids, in order

  void OnInitializationComplete(const HouseCatalogue&) override { Note("init"); }
  void OnInitializationFailed(const std::string& m) override { Note("init failed: " + m); }
  void OnAdLoaded(Placement p) override { Note("loaded " + std::string(PlacementName(p))); }
  void OnAdFailedToLoad(Placement p, LoadError, const std::string& m) override {
    Note("load failed " + std::string(PlacementName(p)) + ": " + m);
  }
  void OnShowFailure(Placement p, ShowError, const std::string& m) override {
    Note("show failed " + std::string(PlacementName(p)) + ": " + m);
  }
  void OnShowStart(Placement p, const HouseCreative& c) override {
    Note("start " + std::string(PlacementName(p)));
    shown.push_back(c.id);
  }
  void OnShowClick(Placement) override { Note("click"); }
  void OnShowComplete(Placement p, ShowCompletionState s) override {
    Note("complete " + std::string(PlacementName(p)) + " " + std::string(CompletionStateName(s)));
  }

 private:
  // Runs inside the callback, so the id noted is that of the thread the service reports on.
  void Note(std::string report) {
    reports.push_back(std::move(report));
    threads.insert(std::this_thread::get_id());
  }
};

// The first function returns a file's text or nothing; the second says whether a picture exists.
// `missing` affects only the second, so the catalogue can still be read while chosen pictures seem
// absent. The lambdas capture by copy because they outlive this call.
CreativeSource ShippedAssets(std::set<std::string> missing = {}) {
  const std::string root = std::string(BLUFF_SOURCE_DIR) + "/assets/";
  return {[root](const std::string& path) -> std::optional<std::string> {
            std::ifstream in(root + path);
            if (!in) return std::nullopt;
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
          },
          [root, missing](const std::string& path) {
            if (missing.count(path)) return false;
            // Paths come without an extension, and either file will do.
            return std::ifstream(root + path + ".png").good() ||
                   std::ifstream(root + path + ".json").good();
          }};
}

TEST(HouseAdvertService, ReportsFromItsWorkerAndCompletesEachShowOnce) {
  Recorder recorder;
  {
    HouseAdvertService service(ShippedAssets(), {"en"});
    service.Initialize("house", false, &recorder);
    service.Load(Placement::RewardedVideo);
    service.Show(Placement::RewardedVideo);
    service.Show(Placement::RewardedVideo);  // while the first is up
    service.Finish(Placement::RewardedVideo, ShowCompletionState::Completed);
    service.Finish(Placement::RewardedVideo, ShowCompletionState::Skipped);  // a late second end
    // There is no second Load: the one above is expected to serve this show too.
    service.Show(Placement::RewardedVideo);
    service.WaitIdle();
  }
  // The late Finish must leave no line, and neither may destroying the service while the last show
  // is still up.
  EXPECT_EQ(recorder.reports,
            (std::vector<std::string>{"init", "loaded rewardedVideo", "start rewardedVideo",
                                      "show failed rewardedVideo: already showing",
                                      "complete rewardedVideo COMPLETED", "start rewardedVideo"}));
  // One id, and not this thread's: the reports all came from a single other thread.
  EXPECT_EQ(recorder.threads.size(), 1u);
  EXPECT_EQ(recorder.threads.count(std::this_thread::get_id()), 0u);
  // Only OnShowStart adds to `shown`, so the refused show is not counted. ASSERT stops the test
  // before it could index a list that is too short.
  ASSERT_EQ(recorder.shown.size(), 2u);
  EXPECT_NE(recorder.shown[0], recorder.shown[1]);  // the creatives take turns
}

TEST(HouseAdvertService, MissingFilesAndCataloguesAreReported) {
  Recorder missingPictures;
  {
    HouseAdvertService service(ShippedAssets({"ads/invite_friend_banner", "ads/daily_wheel_banner",
                                              "ads/catch_bluff_banner"}),
                               {"en"});
    service.Initialize("house", false, &missingPictures);
    service.Load(Placement::Banner);
    service.Show(Placement::Banner);
    service.WaitIdle();
  }
  // The three lines expected are the successful init, the failed load and the failed show.
  ASSERT_EQ(missingPictures.reports.size(), 3u);
  EXPECT_NE(missingPictures.reports[1].find("load failed banner: catch_bluff: "
                                            "ads/catch_bluff_banner is missing"),
            std::string::npos)
      << missingPictures.reports[1];
  EXPECT_EQ(missingPictures.reports[2], "show failed banner: not loaded");

  Recorder noCatalogue;
  {
    HouseAdvertService service({[](const std::string&) { return std::optional<std::string>(); },
                                [](const std::string&) { return false; }},
                               {"en"});
    service.Initialize("house", false, &noCatalogue);
    // Nothing was loaded either, yet the report expected names the earlier cause, the failed
    // initialisation.
    service.Show(Placement::Video);
    service.WaitIdle();
  }
  EXPECT_EQ(noCatalogue.reports,
            (std::vector<std::string>{"init failed: ads/house_ads.json cannot be read",
                                      "show failed video: not initialised"}));
}

}  // namespace
}  // namespace ads
