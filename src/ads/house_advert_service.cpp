/*
 * Turns each public call into a job for one worker thread, which runs the jobs in the order of the
 * calls, so State needs no lock. Initialize fills the catalogue, Load marks a placement as loaded
 * if some creative has its files, and Show needs both before it picks a creative and marks the
 * placement as showing. Finish, or HideBanner for the banner, clears that mark. The jobs do their
 * work even when the listener is null; only the reports are dropped.
 */
#include "ads/house_advert_service.h"

namespace ads {

// A show does not use up the loaded mark: it stays set until a later Load or Show finds nothing
// usable, so one Load can serve several shows.
struct HouseAdvertService::State {
  bool initializing = false;
  std::optional<HouseCatalogue> catalogue;
  std::array<bool, kPlacements.size()> loaded{};
  std::array<bool, kPlacements.size()> showing{};
  // The next creative to show, in turn; each placement starts at another one.
  std::array<std::size_t, kPlacements.size()> next{0, 1, 2};
};

namespace {

// The arrays in State rely on the enumerators counting from 0 in the order of kPlacements.
std::size_t Index(Placement placement) {
  return static_cast<std::size_t>(placement);
}

}  // namespace

HouseAdvertService::HouseAdvertService(CreativeSource source, std::vector<std::string> languages)
    : source_(std::move(source)),
      languages_(std::move(languages)),
      state_(std::make_unique<State>()) {}

HouseAdvertService::~HouseAdvertService() {
  Detach();
}

// Must not be called from inside a listener report: that runs on the worker thread, and WaitIdle
// would wait for the very job that is calling it.
void HouseAdvertService::Detach() {
  listener_ = nullptr;
  worker_.WaitIdle();  // a report already under way finishes before the listener may go
}

void HouseAdvertService::Initialize(const std::string& /*gameId*/, bool /*testMode*/,
                                    IAdvertListener* listener) {
  // House adverts need no account: the game id and test mode only matter to a network.
  worker_.Post([this, listener] {
    // Never reset, so a failed initialisation is final too: later loads report
    // LoadError::Initialization.
    if (state_->initializing) return;
    state_->initializing = true;
    listener_ = listener;
    const auto text = source_.loadText ? source_.loadText(kCataloguePath) : std::nullopt;
    try {
      // Thrown to the catch just below, so an unreadable file and a malformed one are reported the
      // same way and both leave the catalogue empty.
      if (!text) throw CatalogueError(std::string(kCataloguePath) + " cannot be read");
      state_->catalogue = ParseHouseCatalogue(*text, languages_);
    } catch (const CatalogueError& e) {
      if (IAdvertListener* l = listener_) l->OnInitializationFailed(e.what());
      return;
    }
    if (IAdvertListener* l = listener_) l->OnInitializationComplete(*state_->catalogue);
  });
}

// Returns the first file that is missing, or nullopt if the creative is complete. A banner needs
// only its strip; the other placements need the picture and, if one is named, the clip. Without an
// exists function every file counts as missing.
std::optional<std::string> HouseAdvertService::MissingFile(const HouseCreative& creative,
                                                           Placement placement) const {
  std::vector<std::string> files;
  files.push_back(placement == Placement::Banner ? creative.banner : creative.picture);
  if (placement != Placement::Banner && !creative.clip.empty()) files.push_back(creative.clip);
  for (const std::string& file : files)
    if (!source_.exists || !source_.exists(file)) return file;
  return std::nullopt;
}

void HouseAdvertService::Load(Placement placement) {
  worker_.Post([this, placement] {
    IAdvertListener* l = listener_;
    if (!state_->catalogue) {
      if (l) l->OnAdFailedToLoad(placement, LoadError::Initialization, "not initialised");
      return;
    }
    // Only reported when no creative is usable; with several incomplete ones, the last one's
    // missing file is named.
    std::string problem = "no creative serves this placement";
    bool any = false;
    for (const HouseCreative& creative : state_->catalogue->creatives) {
      if (!creative.Serves(placement)) continue;
      if (auto missing = MissingFile(creative, placement))
        problem = creative.id + ": " + *missing + " is missing";
      else
        any = true;
    }
    state_->loaded[Index(placement)] = any;
    if (!l) return;
    if (any)
      l->OnAdLoaded(placement);
    else
      l->OnAdFailedToLoad(placement, LoadError::NoFill, problem);
  });
}

void HouseAdvertService::Show(Placement placement) {
  worker_.Post([this, placement] {
    IAdvertListener* l = listener_;
    const std::size_t i = Index(placement);
    if (!state_->catalogue) {
      if (l) l->OnShowFailure(placement, ShowError::NotInitialized, "not initialised");
      return;
    }
    if (!state_->loaded[i]) {
      if (l) l->OnShowFailure(placement, ShowError::NotReady, "not loaded");
      return;
    }
    // The banner may be shown again while it is up, which moves it on to its next creative.
    if (state_->showing[i] && placement != Placement::Banner) {
      if (l) l->OnShowFailure(placement, ShowError::AlreadyShowing, "already showing");
      return;
    }
    const auto& creatives = state_->catalogue->creatives;
    for (std::size_t tried = 0; tried < creatives.size(); ++tried) {
      // The counter advances on every try, not only on success. With 3 creatives and next at 1, if
      // creative 1 does not serve the placement and creative 2 does, 2 is shown, next becomes 3,
      // and the following show starts at 3 % 3 = 0.
      const HouseCreative& creative = creatives[state_->next[i]++ % creatives.size()];
      if (!creative.Serves(placement) || MissingFile(creative, placement)) continue;
      state_->showing[i] = true;
      if (l) l->OnShowStart(placement, creative);
      return;
    }
    state_->loaded[i] = false;  // its files went away since it loaded
    if (l) l->OnShowFailure(placement, ShowError::NotReady, "no creative can be shown");
  });
}

void HouseAdvertService::Click(Placement placement) {
  worker_.Post([this, placement] {
    if (IAdvertListener* l = listener_; l && state_->showing[Index(placement)])
      l->OnShowClick(placement);
  });
}

void HouseAdvertService::Finish(Placement placement, ShowCompletionState state) {
  worker_.Post([this, placement, state] {
    // The mark is cleared before the report, so a second Finish for the same show finds it false
    // and stops here.
    bool& showing = state_->showing[Index(placement)];
    if (!showing || placement == Placement::Banner) return;  // already reported
    showing = false;
    if (IAdvertListener* l = listener_) l->OnShowComplete(placement, state);
  });
}

void HouseAdvertService::HideBanner() {
  worker_.Post([this] { state_->showing[Index(Placement::Banner)] = false; });
}

}  // namespace ads
