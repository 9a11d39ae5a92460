/*
 * Counts values in buckets numbered by their highest bit and the five bits after it, so recording
 * needs no search and a quantile is one walk up the counts.
 */
#include "latency_histogram.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace bluff::sim {

int LatencyHistogram::BucketOf(int64_t micros) {
  const auto v = static_cast<uint64_t>(std::max<int64_t>(micros, 0));
  if (v < kSub) return static_cast<int>(v);
  // For 100 the exponent is 6 and shift is 1, so sub is 50 - 32 = 18 and the bucket is 32 + 32 +
  // 18 = 82, which holds 100 and 101.
  const int exponent = std::bit_width(v) - 1;  // kSubBits or more
  const int shift = exponent - kSubBits;
  const auto sub = static_cast<int>((v >> shift) - kSub);
  return kSub + shift * kSub + sub;
}

// The inverse of BucketOf: bucket 82 gives shift 1 and sub 18, so the edge is (51 << 1) - 1 = 101.
int64_t LatencyHistogram::UpperEdge(int bucket) {
  if (bucket < kSub) return bucket;
  const int shift = (bucket - kSub) / kSub;
  const int64_t sub = (bucket - kSub) % kSub;
  return ((kSub + sub + 1) << shift) - 1;
}

void LatencyHistogram::Record(int64_t micros) {
  // Twelve days bound every latency worth telling apart and keeps the bucket edges in range.
  constexpr int64_t kLargest = int64_t{1} << 40;
  micros = std::clamp<int64_t>(micros, 0, kLargest);
  ++buckets_[static_cast<size_t>(BucketOf(micros))];
  ++count_;
  sum_ += micros;
  max_ = std::max(max_, micros);
}

void LatencyHistogram::Merge(const LatencyHistogram& other) {
  for (size_t b = 0; b < buckets_.size(); ++b) buckets_[b] += other.buckets_[b];
  count_ += other.count_;
  sum_ += other.sum_;
  max_ = std::max(max_, other.max_);
}

int64_t LatencyHistogram::Quantile(double q) const {
  if (count_ == 0) return 0;
  q = std::clamp(q, 0.0, 1.0);
  // The rank of the value asked for, counted from 1.
  const auto rank =
      std::max<int64_t>(1, static_cast<int64_t>(std::ceil(q * static_cast<double>(count_))));
  int64_t seen = 0;
  for (size_t b = 0; b < buckets_.size(); ++b) {
    seen += buckets_[b];
    // With only 100 recorded the bucket's edge is 101; the cap brings the answer back to 100.
    if (seen >= rank) return std::min(UpperEdge(static_cast<int>(b)), max_);
  }
  return max_;
}

}  // namespace bluff::sim
