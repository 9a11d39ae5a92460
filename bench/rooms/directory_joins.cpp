// directory_joins: random joins per second through the Redis room directory, as three nodes'
// threads make them: each join is the directory's atomic match (a seat counted, or a node named
// to open a room on), then what the hosting node writes when the player sits down (the new
// member count taking over the counted seat). A join told to open a room publishes one, as the
// client's create would. Prints joins per second and the latency of the match itself.
// Needs a running redis-server on loopback (--directory); it writes only under its own prefix.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "rooms/directory/redis_lobby.h"

namespace {

using namespace rooms;
using Clock = std::chrono::steady_clock;

constexpr const char* kTag = "directory_joins";

// The seats of every room the run opened, as the hosting nodes count them.
class Tables {
 public:
  int Seat(const std::string& name) {
    std::lock_guard lock(mutex_);
    return ++members_[name];
  }
  std::string Open(int node) {
    std::lock_guard lock(mutex_);
    const std::string name = "t" + std::to_string(node) + "-" + std::to_string(next_++);
    members_[name] = 1;
    return name;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, int> members_;
  int next_ = 0;
};

server::RoomListing Table(const std::string& name, int members) {
  server::RoomListing listing;
  listing.name = name;
  listing.max_players = 4;
  listing.player_count = members;
  listing.published["MaxPlayers"] = 4;
  return listing;
}

double Percentile(std::vector<double>& values, double p) {
  if (values.empty()) return 0;
  const auto nth = values.begin() + static_cast<std::ptrdiff_t>(p * (values.size() - 1));
  std::nth_element(values.begin(), nth, values.end());
  return *nth;
}

}  // namespace

int main(int argc, char** argv) {
  std::string url;
  int nodes = 3;
  int threads_per_node = 4;
  double seconds = 5;
  CLI::App app{"directory_joins: random joins per second through the Redis room directory"};
  app.add_option("--directory", url, "redis://127.0.0.1:PORT of a running redis-server")
      ->required();
  app.add_option("--nodes", nodes, "Nodes sharing the directory")->check(CLI::Range(1, 16));
  app.add_option("--threads-per-node", threads_per_node, "Threads asking at once per node")
      ->check(CLI::Range(1, 64));
  app.add_option("--seconds", seconds, "Length of the run")->check(CLI::Range(0.5, 60.0));
  CLI11_PARSE(app, argc, argv);

  std::string error;
  const auto redis = directory::ParseRedisUrl(url, error);
  if (!redis || redis->host != "127.0.0.1") {
    std::fprintf(stderr, "directory_joins: %s\n", redis ? "only a loopback Redis" : error.c_str());
    return 2;
  }
  std::vector<std::unique_ptr<directory::RedisLobby>> lobbies;
  try {
    for (int i = 0; i < nodes; ++i) {
      directory::DirectorySettings settings;
      settings.redis = *redis;
      settings.key_prefix = "bench-joins:";
      settings.node_id = "node" + std::to_string(i);
      lobbies.push_back(std::make_unique<directory::RedisLobby>(settings));
      lobbies.back()->Start("127.0.0.1:" + std::to_string(40000 + i));
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "directory_joins: %s\n", failure.what());
    return 1;
  }

  Tables tables;
  std::atomic<long> joins{0};
  std::atomic<long> opened{0};
  std::atomic<long> waits{0};
  std::mutex latency_mutex;
  std::vector<double> latencies_us;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::thread> threads;
  server::RandomJoinFilter filter;
  filter.max_players = 4;
  filter.expected["MaxPlayers"] = 4;
  for (int node = 0; node < nodes; ++node) {
    for (int t = 0; t < threads_per_node; ++t) {
      threads.emplace_back([&, node, t] {
        std::vector<double> mine;
        const std::string requester = "bench-" + std::to_string(node) + "-" + std::to_string(t);
        while (Clock::now() < end) {
          const auto start = Clock::now();
          const auto match = lobbies[node]->MatchRandom(kTag, filter, {}, requester);
          mine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
          if (match.kind == server::RandomMatch::Kind::kWait) {
            ++waits;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
          }
          auto& host = *lobbies[std::stoi(match.node.id.substr(4))];
          if (match.kind == server::RandomMatch::Kind::kRoom) {
            host.UpdateSeated(kTag, Table(match.room, tables.Seat(match.room)), match.claim);
          } else {
            const std::string name = tables.Open(std::stoi(match.node.id.substr(4)));
            host.Publish(kTag, Table(name, 1));
            ++opened;
          }
          ++joins;
        }
        std::lock_guard lock(latency_mutex);
        latencies_us.insert(latencies_us.end(), mine.begin(), mine.end());
      });
    }
  }
  for (auto& thread : threads) thread.join();
  std::printf("directory_joins: %d node(s) x %d thread(s), %.1f s, tables of 4\n", nodes,
              threads_per_node, seconds);
  std::printf("  joins/s %.0f (tables opened %ld, waits for an opening table %ld)\n",
              static_cast<double>(joins.load()) / seconds, opened.load(), waits.load());
  std::printf("  match latency us: p50 %.0f  p99 %.0f  max %.0f\n", Percentile(latencies_us, 0.5),
              Percentile(latencies_us, 0.99), Percentile(latencies_us, 1.0));
  for (auto& lobby : lobbies) lobby->Stop();  // takes the run's rooms out again
  return 0;
}
