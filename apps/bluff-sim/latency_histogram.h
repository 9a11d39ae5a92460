#pragma once
// A histogram of latencies in microseconds with a fixed relative resolution: values below 32 are
// exact, larger ones fall into 32 buckets per power of two (within about 3%). Each client keeps
// its own and the run merges them, so recording takes no lock.
#include <array>
#include <cstdint>

namespace bluff::sim {

class LatencyHistogram {
 public:
  void Record(int64_t micros);
  void Merge(const LatencyHistogram& other);

  int64_t count() const { return count_; }
  int64_t max() const { return max_; }
  double mean() const { return count_ > 0 ? static_cast<double>(sum_) / count_ : 0; }
  // The value at or below which a fraction q (0 to 1) of the values lie: the upper edge of its
  // bucket, never above the largest value recorded. 0 when empty.
  int64_t Quantile(double q) const;

 private:
  static constexpr int kSubBits = 5;  // 32 buckets per power of two
  static constexpr int kSub = 1 << kSubBits;
  static constexpr int kBuckets = kSub * (64 - kSubBits + 1);
  static int BucketOf(int64_t micros);
  static int64_t UpperEdge(int bucket);

  std::array<int64_t, kBuckets> buckets_{};
  int64_t count_ = 0, sum_ = 0, max_ = 0;
};

}  // namespace bluff::sim
