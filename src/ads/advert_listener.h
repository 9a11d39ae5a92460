#pragma once
// What the advert service reports. Every report comes from the service's worker thread: a
// listener that touches game state posts the work to its own thread first.
#include <string>

#include "ads/house_catalogue.h"
#include "ads/placement.h"

namespace ads {

class IAdvertListener {
 public:
  virtual ~IAdvertListener() = default;
  // The catalogue the service will show from (a copy the listener may keep).
  virtual void OnInitializationComplete(const HouseCatalogue& catalogue) = 0;
  virtual void OnInitializationFailed(const std::string& message) = 0;
  virtual void OnAdLoaded(Placement placement) = 0;
  virtual void OnAdFailedToLoad(Placement placement, LoadError error,
                                const std::string& message) = 0;
  virtual void OnShowFailure(Placement placement, ShowError error, const std::string& message) = 0;
  // The creative to put on screen.
  virtual void OnShowStart(Placement placement, const HouseCreative& creative) = 0;
  virtual void OnShowClick(Placement placement) = 0;
  // Once per show of a full-screen placement.
  virtual void OnShowComplete(Placement placement, ShowCompletionState state) = 0;
};

}  // namespace ads
