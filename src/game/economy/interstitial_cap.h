#pragma once
// The frequency cap of the interstitial: at most one per interval of game time. The interval
// is the catalogue's "interstitialMinIntervalSeconds" (assets/ads/house_ads.json).
#include <optional>

namespace bluff {

class InterstitialCap {
 public:
  explicit InterstitialCap(double intervalSeconds = 180) : interval_(intervalSeconds) {}

  void SetInterval(double seconds) { interval_ = seconds; }
  double interval() const { return interval_; }
  bool Allows(double now) const { return !last_ || now - *last_ >= interval_; }
  void Record(double now) { last_ = now; }

 private:
  double interval_;
  std::optional<double> last_;
};

}  // namespace bluff
