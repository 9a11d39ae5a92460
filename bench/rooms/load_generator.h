#pragma once
// The clients of rooms_load: rooms of four on raw loopback connections, driven by a few
// threads on an open-loop schedule. Each call carries its sender's sequence number and the
// time it was due, so every receipt is checked for order and timed from when it should have
// left, whether or not the server let it leave then.

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace rooms::load {

using Clock = std::chrono::steady_clock;

inline constexpr int kPlayersPerRoom = 4;

struct LoadPlan {
  // The server's port; several nodes: room r lives on the node at ports[r % ports.size()].
  std::vector<std::uint16_t> ports;
  int clients = 1000;                     // rounded down to whole rooms
  double deliveries_per_second = 240000;  // three per call: to the others in the room
  double seconds = 5;                     // measured; sends begin a second earlier
  int threads = 4;
  std::vector<int> cpus;  // where the client threads run; empty: anywhere
};

struct LoadResult {
  std::uint64_t sent = 0;          // calls, whole run
  std::uint64_t expected = 0;      // receipts the calls sent are owed
  std::uint64_t received = 0;      // receipts, whole run
  std::uint64_t out_of_order = 0;  // receipts off their sender's sequence (gaps, repeats)
  std::uint64_t in_window = 0;     // receipts of calls due within the window
  std::uint64_t late_sends = 0;    // calls the generator itself sent over 1 ms after their time
  std::vector<std::uint32_t> latencies_us;  // of the calls due within the window
};

// Runs on the calling thread when the measured window opens and when it closes.
struct WindowHooks {
  std::function<void()> opened;
  std::function<void()> closed;
};

// Connects and seats every client, sends for a second of warm-up and the measured window,
// then waits up to three seconds for what is owed. Throws std::runtime_error when the
// clients cannot be seated.
LoadResult RunLoad(const LoadPlan& plan, const WindowHooks& hooks);

}  // namespace rooms::load
