// bluff-rooms: the room service. Flags and BLUFF_ROOMS_* environment variables configure it;
// the listening address is printed on stdout once bound ("listening on ADDRESS:PORT"), logs
// and the periodic stats line go to stderr. SIGTERM or SIGINT shut it down cleanly.

#include <spdlog/spdlog.h>

#include <CLI/CLI.hpp>
#include <asio.hpp>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "cluster_options.h"
#include "rooms/server/server.h"

#include <google/protobuf/stubs/logging.h>

namespace {

// Scans the Linux status file for the VmHWM line. Six characters are the label itself, and stol
// skips the blanks after it and stops at the unit, so "VmHWM:   20480 kB" gives 20480. If the file
// cannot be opened or has no such line, the result is 0.
long PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// Logs a stats line at a fixed interval by comparing two snapshots of the server's counters. It
// keeps a reference to the server and its timer handler captures this, so the server and the
// reporter must both outlive the run of the io_context.
class StatsReporter {
 public:
  StatsReporter(asio::io_context& io, const rooms::server::Server& server, int interval_seconds)
      : timer_(io), server_(server), interval_(interval_seconds), last_(server.Stats()) {}

  // Arms the timer for one shot; the handler reports first and then arms it again, so two reports
  // never overlap. An interval of 0 or less arms nothing.
  void Schedule() {
    if (interval_ <= 0) return;
    timer_.expires_after(std::chrono::seconds(interval_));
    timer_.async_wait([this](const std::error_code& error) {
      // A cancelled wait still runs its handler, with error set. Returning before Schedule keeps
      // the timer from giving the io_context new work during shutdown.
      if (error) return;
      Report();
      Schedule();
    });
  }

  void Cancel() { timer_.cancel(); }

 private:
  void Report() {
    const auto now = server_.Stats();
    // A double, so that the rates below are not cut to whole numbers before formatting. A counter
    // that went from 1200 to 1700 over a 10 second interval shows as 50 per second.
    const double seconds = interval_;
    spdlog::info(
        "stats: clients={} rooms={} calls_in/s={:.0f} calls_out/s={:.0f} bytes_in/s={:.0f} "
        "bytes_out/s={:.0f} accepted={} refused={} dropped={} log_suppressed={} peak_rss_kib={}",
        now.clients, now.rooms, (now.calls_received - last_.calls_received) / seconds,
        (now.calls_delivered - last_.calls_delivered) / seconds,
        (now.bytes_in - last_.bytes_in) / seconds, (now.bytes_out - last_.bytes_out) / seconds,
        now.connections_accepted, now.connections_refused, now.clients_dropped,
        now.log_lines_suppressed, PeakResidentKiB());
    // The next line's rates start from this snapshot. The accepted, refused, dropped and
    // suppressed figures are printed as they stand, not as differences.
    last_ = now;
  }

  asio::steady_timer timer_;
  const rooms::server::Server& server_;
  int interval_;
  rooms::server::StatsSnapshot last_;
};

// Protobuf reports hostile input itself (invalid UTF-8 in a string field, for one) on stderr,
// a line per frame. The server already answers such a frame and logs the drop, rate limited,
// so the library's lines only go to the debug log.
void LogProtobuf(google::protobuf::LogLevel level, const char* file, int line,
                 const std::string& message) {
  // Protobuf throws or aborts after a fatal report, so this one is logged at a level that the
  // default "info" setting still shows.
  if (level == google::protobuf::LOGLEVEL_FATAL) {
    spdlog::critical("protobuf {}:{}: {}", file, line, message);
  } else {
    spdlog::debug("protobuf {}:{}: {}", file, line, message);
  }
}

}  // namespace

// Parses the options, starts the server, waits on the control loop for a signal and then stops
// everything. A directory or startup error ends it with status 1, an orderly shutdown with 0.
int main(int argc, char** argv) {
  rooms::server::ServerConfig config;
  int stats_interval = 10;
  std::string log_level = "info";
  // The two timeouts are parsed as plain integers that start from the config's own values, and go
  // back into it as milliseconds after the parse.
  int handshake_ms = static_cast<int>(config.handshake_timeout.count());
  int idle_ms = static_cast<int>(config.idle_timeout.count());

  CLI::App app{"bluff-rooms: lobby, matchmaking and rooms for Bluff tables"};
  // Has to come before the add_option calls: only options added later inherit it. It makes the
  // help text show each variable's initial value as the default.
  app.option_defaults()->always_capture_default();
  // The options write straight into config. An environment variable counts only when its flag is
  // absent from the command line.
  app.add_option("--address", config.address, "Address to listen on")
      ->envname("BLUFF_ROOMS_ADDRESS");
  app.add_option("--port", config.port, "TCP port; 0 picks a free one")
      ->envname("BLUFF_ROOMS_PORT");
  app.add_option("--threads", config.threads,
                 "Server threads, each running whole rooms (default: one per core, at most " +
                     std::to_string(rooms::server::kMaxDefaultThreads) + ")")
      ->envname("BLUFF_ROOMS_THREADS")
      ->check(CLI::Range(1, 256));
  app.add_option("--max-frame-bytes", config.max_frame_bytes, "Largest frame a client may send")
      ->envname("BLUFF_ROOMS_MAX_FRAME_BYTES");
  app.add_option("--max-send-queue-bytes", config.max_send_queue_bytes,
                 "Bytes owed to one client (queued or not yet taken by the kernel) before it is "
                 "dropped as too slow")
      ->envname("BLUFF_ROOMS_MAX_SEND_QUEUE_BYTES");
  app.add_option("--max-total-send-bytes", config.max_total_send_bytes,
                 "Bytes owed to all clients together; over it the clients owed the most are "
                 "dropped first")
      ->envname("BLUFF_ROOMS_MAX_TOTAL_SEND_BYTES");
  app.add_option("--send-buffer-bytes", config.send_buffer_bytes,
                 "Kernel send buffer per client (SO_SNDBUF); 0: the kernel's own")
      ->envname("BLUFF_ROOMS_SEND_BUFFER_BYTES");
  app.add_option("--max-calls-per-second", config.max_calls_per_second,
                 "Requests (calls included) per second per client; more are dropped, over twice "
                 "as many disconnect")
      ->envname("BLUFF_ROOMS_MAX_CALLS_PER_SECOND");
  app.add_option("--max-rooms-per-client", config.max_rooms_per_client,
                 "Rooms one client may create per minute")
      ->envname("BLUFF_ROOMS_MAX_ROOMS_PER_CLIENT");
  app.add_option("--max-clients-per-address", config.max_clients_per_address,
                 "Connections from one IP address")
      ->envname("BLUFF_ROOMS_MAX_CLIENTS_PER_ADDRESS");
  app.add_option("--max-clients", config.max_clients, "Connections in all")
      ->envname("BLUFF_ROOMS_MAX_CLIENTS");
  app.add_option("--max-unauthenticated-clients", config.max_unauthenticated_clients,
                 "Connections that have not said hello yet; a new one past it drops the oldest. "
                 "0: a quarter of --max-clients")
      ->envname("BLUFF_ROOMS_MAX_UNAUTHENTICATED_CLIENTS");
  app.add_option("--max-players-per-room", config.max_players_per_room, "Largest room size")
      ->envname("BLUFF_ROOMS_MAX_PLAYERS_PER_ROOM");
  app.add_option("--handshake-timeout-ms", handshake_ms, "Time a new connection has to say hello")
      ->envname("BLUFF_ROOMS_HANDSHAKE_TIMEOUT_MS");
  app.add_option("--idle-timeout-ms", idle_ms, "Silence after which a client is dropped")
      ->envname("BLUFF_ROOMS_IDLE_TIMEOUT_MS");
  app.add_option("--max-log-lines-per-second", config.max_log_lines_per_second,
                 "Lines about dropped or refused clients per second; the rest are counted in the "
                 "stats line")
      ->envname("BLUFF_ROOMS_MAX_LOG_LINES_PER_SECOND");
  bluff_rooms::ClusterOptions cluster;
  cluster.AddTo(app);
  app.add_option("--stats-interval", stats_interval, "Seconds between stats lines; 0: none")
      ->envname("BLUFF_ROOMS_STATS_INTERVAL");
  app.add_option("--log-level", log_level, "trace, debug, info, warn, error or off")
      ->envname("BLUFF_ROOMS_LOG_LEVEL")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
  // The macro returns from main on --help or a bad argument, so the code below sees only values
  // that parsed.
  CLI11_PARSE(app, argc, argv);

  config.handshake_timeout = std::chrono::milliseconds(handshake_ms);
  config.idle_timeout = std::chrono::milliseconds(idle_ms);
  // spdlog turns a name it does not know into "off", which would silence the log; the IsMember
  // check on the option keeps such names out.
  spdlog::set_level(spdlog::level::from_str(log_level));
  google::protobuf::SetLogHandler(&LogProtobuf);

  // Registered before the server threads start, so no signal arrives unhandled.
  asio::io_context control;
  // Asio queues a signal that arrives before anyone waits for it, so one sent during startup is
  // delivered to the async_wait further down.
  asio::signal_set signals(control, SIGTERM, SIGINT);

  std::unique_ptr<rooms::directory::RedisLobby> directory;
  rooms::directory::RedisLobby* node = nullptr;
  // A non-empty string is the error. Otherwise directory may have been filled in; if it is still
  // null, the node steps below are skipped.
  if (auto error = cluster.Apply(config, directory); !error.empty()) {
    spdlog::error("{}", error);
    return 1;
  }
  // Taken before the move below, which leaves directory null. The server owns the object from then
  // on and node only borrows it.
  node = directory.get();
  rooms::server::Server server(config, std::move(directory));
  try {
    server.Start();
    // The node can announce itself only after Start, because with --port 0 the real port is not
    // known until the server is bound.
    if (node) node->Start(cluster.PublicAddress(server.port()));
  } catch (const std::exception& error) {
    spdlog::error("{}", error.what());
    return 1;
  }
  std::printf("listening on %s:%u\n", config.address.c_str(), static_cast<unsigned>(server.port()));
  // Stdout is fully buffered when it is a pipe, so without the flush a program waiting for this
  // line might not see it while the service runs.
  std::fflush(stdout);
  spdlog::info("bluff-rooms listening on {}:{} with {} thread(s)", config.address, server.port(),
               config.threads);
  if (node) {
    spdlog::info("node '{}' at {} over the room directory at {}", config.node.node_id,
                 cluster.PublicAddress(server.port()), cluster.directory);
  }

  StatsReporter stats(control, server, stats_interval);
  stats.Schedule();
  // This pending wait keeps control.run() going even when the stats line is off. It is not renewed
  // after a signal, and the timer is cancelled with it so that the loop can run out of work.
  signals.async_wait([&](const std::error_code& error, int signal_number) {
    if (error) return;
    spdlog::info("signal {} received, shutting down", signal_number);
    stats.Cancel();
  });
  control.run();
  server.Stop();
  if (node) node->Stop();
  const auto final_stats = server.Stats();
  spdlog::info("stopped: {} connections served, {} calls delivered",
               final_stats.connections_accepted, final_stats.calls_delivered);
  return 0;
}
