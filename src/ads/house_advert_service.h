#pragma once
// The advert service of the game: house adverts from the catalogue shipped in assets/ads, no
// advert network. It behaves as an advert network's client does: initialise once, load each
// placement, show a loaded one; every call returns at once and its outcome is reported to the
// listener from the service's worker thread.
//
// Showing is split between the service and whoever draws: the service picks the next creative
// of the placement (in turn) and reports OnShowStart with it; the game puts it on screen and,
// when the player closes it, calls Finish with how it ended; the service then reports
// OnShowComplete. A show completes once: a second Finish of the same show is ignored, so a reward
// hangs on exactly one report however the screen ends.
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/advert_listener.h"
#include "ads/house_catalogue.h"
#include "ads/worker.h"

namespace ads {

// Where the creatives are read: the text of a resource path, and whether a resource exists.
struct CreativeSource {
  std::function<std::optional<std::string>(const std::string& path)> loadText;
  std::function<bool(const std::string& path)> exists;
};

class HouseAdvertService {
 public:
  static constexpr const char* kCataloguePath = "ads/house_ads.json";

  // `languages`: the languages every creative must have texts in.
  HouseAdvertService(CreativeSource source, std::vector<std::string> languages);
  ~HouseAdvertService();  // finishes the jobs already posted; reports nothing after it returns
  HouseAdvertService(const HouseAdvertService&) = delete;
  HouseAdvertService& operator=(const HouseAdvertService&) = delete;

  // Reads and checks the catalogue. A second call is ignored. The listener must outlive the
  // service (or be detached with Detach).
  void Initialize(const std::string& gameId, bool testMode, IAdvertListener* listener);
  // Checks that some creative of the placement has all its files.
  void Load(Placement placement);
  void Show(Placement placement);
  void Click(Placement placement);
  // The end of the running show of a full-screen placement.
  void Finish(Placement placement, ShowCompletionState state);
  // The banner left the screen (a banner never completes).
  void HideBanner();

  // No report reaches the listener after this returns.
  void Detach();
  // Blocks until every call made so far has been handled and reported.
  void WaitIdle() { worker_.WaitIdle(); }

 private:
  struct State;
  std::optional<std::string> MissingFile(const HouseCreative& creative, Placement placement) const;

  CreativeSource source_;
  std::vector<std::string> languages_;
  std::unique_ptr<State> state_;  // touched only on the worker thread, after construction
  std::atomic<IAdvertListener*> listener_{nullptr};
  Worker worker_;  // last: joined first, while the rest is still alive
};

}  // namespace ads
