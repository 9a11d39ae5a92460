// bluff-backend: accounts, player data, title data and news, coins and analytics events over
// HTTP/JSON (docs/API.md). Flags and BLUFF_BACKEND_* environment variables configure it; once
// bound it prints "listening on ADDRESS:PORT" on stdout; logs and the periodic stats line go to
// stderr. SIGTERM or SIGINT stop it after the requests in progress are answered: a write is
// acknowledged only once committed, so none that was acknowledged is lost.
// `bluff-backend admin ...` runs one operator command on the database instead.

#include <signal.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "admin_commands.h"
#include "backend/server/boards.h"
#include "backend/server/database_clock.h"
#include "backend/server/http_server.h"
#include "backend/server/router.h"
#include "backend/server/service.h"
#include "backend/server/stats.h"
#include "backend/server/title_file.h"
#include "backend/storage/open_storage.h"
#include "data_folder.h"
#include "housekeeper.h"

namespace {

using namespace backend;

// Waits for SIGTERM or SIGINT on a thread of its own (the signals are blocked everywhere else),
// then calls `on_signal`.
class SignalWatcher {
 public:
  // The thread starts in the body, after `on_signal_` and `done_` have been initialised, since
  // Run() reads both.
  explicit SignalWatcher(std::function<void()> on_signal) : on_signal_(std::move(on_signal)) {
    thread_ = std::thread([this] { Run(); });
  }
  // Run() looks at `done_` after each wait, so the join takes up to about 200 ms when no signal
  // came. If the callback is running, the join waits for it to finish.
  ~SignalWatcher() {
    done_ = true;
    thread_.join();
  }

  // Sets the mask of the calling thread, which threads created later inherit. SIGPIPE is ignored
  // for the whole process, so writing to a connection the client has closed gives an error instead
  // of killing the service.
  static void BlockSignals() {
    sigset_t set = Set();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    signal(SIGPIPE, SIG_IGN);
  }

 private:
  // One definition for blocking and for waiting: sigtimedwait needs its signals blocked, or their
  // default action would end the process.
  static sigset_t Set() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
  }

  void Run() {
    const sigset_t set = Set();
    // 200,000,000 ns, or 0.2 s: the longest the thread goes without looking at `done_`.
    const timespec tick{0, 200'000'000};
    while (!done_) {
      // Returns -1 on a timeout or an interruption, and the loop then tests `done_` again.
      const int signal_number = sigtimedwait(&set, nullptr, &tick);
      if (signal_number > 0) {
        spdlog::info("signal {} received, finishing the requests in progress", signal_number);
        // Runs on an ordinary thread and not in a signal handler, so the callback may take locks,
        // allocate and log.
        on_signal_();
        // The watcher acts on one signal only. A second SIGTERM or SIGINT stays blocked and
        // pending, so it does not cut the shutdown short.
        return;
      }
    }
  }

  std::function<void()> on_signal_;
  // Atomic because the destructor writes it on one thread while the watcher reads it on another.
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace

// An admin command does all its work inside cli.parse() and returns early. The service goes on in
// a fixed order: block signals, open the storage, load the title file, set the clock, bind the
// port, start the helper threads, serve. A failure in any step up to the bind is logged and ends
// with exit code 1, before the "listening on" line is printed.
int main(int argc, char** argv) {
  server::HttpConfig http;
  server::ServiceConfig service_config;
  server::RouterLimits limits;
  std::string data_folder = app::DefaultDataFolder();
  // Left empty until storage_options() is called, so the default path follows the --data-dir that
  // was parsed.
  std::string database;
  std::string title_file;
  std::string synchronous = "normal";
  int stats_interval = 10;
  std::string log_level = "info";
  std::size_t database_connections = 8;
  std::string week_start = "mon 00:00";
  std::int64_t clock_offset = 0;
  std::int64_t machine_clock_skew = 0;
  int top_cache_ms = 1000;
  int rank_cache_ms = 0;
  int cleanup_interval = 60;

  CLI::App cli{
      "bluff-backend: accounts, player data, title data and news, coins and analytics "
      "events for Bluff (HTTP/JSON, see docs/API.md)"};
  // Has to come before the options are added, as each takes these defaults when it is created. The
  // help then shows the variables' initial values.
  cli.option_defaults()->always_capture_default();
  // Here and below, the environment variable counts only when the flag is not on the command line.
  cli.add_option("--address", http.address, "Address to listen on")
      ->envname("BLUFF_BACKEND_ADDRESS");
  cli.add_option("--port", http.port, "TCP port; 0 picks a free one")
      ->envname("BLUFF_BACKEND_PORT")
      ->check(CLI::Range(0, 65535));
  cli.add_option("--data-dir", data_folder, "Folder of the default SQLite database")
      ->envname("BLUFF_BACKEND_DATA_DIR");
  cli.add_option("--database", database,
                 "A SQLite file, or postgresql://user@host:port/db for PostgreSQL; default: "
                 "backend.sqlite3 in --data-dir")
      ->envname("BLUFF_BACKEND_DATABASE");
  cli.add_option("--threads", http.threads,
                 "Worker threads; each serves one connection at a time, an idle keep-alive "
                 "one included")
      ->envname("BLUFF_BACKEND_THREADS")
      ->check(CLI::Range(std::size_t{1}, std::size_t{1024}));
  cli.add_option("--database-connections", database_connections,
                 "PostgreSQL connections, shared by the workers (SQLite has one)")
      ->envname("BLUFF_BACKEND_DATABASE_CONNECTIONS")
      ->check(CLI::Range(std::size_t{1}, std::size_t{256}));
  // From 1 KiB to 16 MiB: 16 << 20 is 16,777,216 bytes.
  cli.add_option("--max-body-bytes", http.max_body_bytes, "Largest request body")
      ->envname("BLUFF_BACKEND_MAX_BODY_BYTES")
      ->check(CLI::Range(std::size_t{1024}, std::size_t{16} << 20));
  cli.add_option("--max-requests-per-ticket", limits.requests_per_player,
                 "Requests per second per player, all its tickets together (bursts of twice as "
                 "many); 0: no limit")
      ->envname("BLUFF_BACKEND_MAX_REQUESTS_PER_TICKET")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--max-requests-per-address", limits.requests_per_address,
                 "Requests per second per client address (bursts of twice as many); 0: no limit")
      ->envname("BLUFF_BACKEND_MAX_REQUESTS_PER_ADDRESS")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--ticket-lifetime", service_config.ticket_lifetime_seconds,
                 "Seconds a session ticket stays valid")
      ->envname("BLUFF_BACKEND_TICKET_LIFETIME")
      ->check(CLI::Range(std::int64_t{1}, std::int64_t{365} * 24 * 3600));
  cli.add_option("--starting-coins", service_config.starting_coins,
                 "\"CN\" balance of a new account")
      ->envname("BLUFF_BACKEND_STARTING_COINS")
      ->check(CLI::Range(std::int64_t{0}, std::int64_t{2147483647}));
  cli.add_option("--title-data", title_file,
                 "A title file (title data and news, JSON) to load at start")
      ->envname("BLUFF_BACKEND_TITLE_DATA");
  cli.add_option("--sqlite-synchronous", synchronous,
                 "normal: a commit survives the process being killed, not a power cut; full: "
                 "synced to disk on every commit")
      ->envname("BLUFF_BACKEND_SQLITE_SYNCHRONOUS")
      ->check(CLI::IsMember({"normal", "full"}));
  cli.add_option("--read-timeout", http.read_timeout_seconds,
                 "Seconds a client has to send its request")
      ->envname("BLUFF_BACKEND_READ_TIMEOUT")
      ->check(CLI::Range(1, 300));
  cli.add_option("--week-start", week_start,
                 "When the weekly leaderboards start afresh, as DAY HH:MM in UTC (mon .. sun)")
      ->envname("BLUFF_BACKEND_WEEK_START")
      ->check([](const std::string& text) {
        // CLI11 takes an empty string as "accepted" and any other as the error message. Because
        // bad text is stopped here, the parsed result is used further down without another test.
        return server::ParseWeekStart(text) ? std::string()
                                            : std::string("expected DAY HH:MM, e.g. mon 00:00");
      });
  cli.add_option("--top-cache-ms", top_cache_ms,
                 "Milliseconds a read top of a leaderboard serves other readers; 0: none")
      ->envname("BLUFF_BACKEND_TOP_CACHE_MS")
      ->check(CLI::Range(0, 60000));
  cli.add_option("--rank-cache-ms", rank_cache_ms,
                 "Milliseconds the player counts behind ranks serve other readers; 0: none. Only "
                 "for a single instance: beside other instances a rank would mix their fresh "
                 "rows with old counts")
      ->envname("BLUFF_BACKEND_RANK_CACHE_MS")
      ->check(CLI::Range(0, 60000));
  // The bound is 2^40 seconds either way, which leaves ample room in 64 bits when added to the
  // current time. Neither test option has an environment variable, so only an explicit flag can
  // move the clock.
  cli.add_option("--test-clock-offset", clock_offset,
                 "For tests only: seconds added to the service's clock (moves weeks, expiries)")
      ->check(CLI::Range(-std::int64_t{1} << 40, std::int64_t{1} << 40));
  cli.add_option("--test-machine-clock-skew", machine_clock_skew,
                 "For tests only: seconds this machine's clock is pretended to be off (the "
                 "database's clock corrects it)")
      ->check(CLI::Range(-std::int64_t{1} << 40, std::int64_t{1} << 40));
  cli.add_option("--stats-interval", stats_interval, "Seconds between stats lines; 0: none")
      ->envname("BLUFF_BACKEND_STATS_INTERVAL")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--session-cleanup-interval", cleanup_interval,
                 "Seconds between clean-ups of expired sessions; of the processes over one "
                 "database, one does each (give them all the same value)")
      ->envname("BLUFF_BACKEND_SESSION_CLEANUP_INTERVAL")
      ->check(CLI::Range(1, 86400));
  cli.add_option("--log-level", log_level, "trace, debug, info, warn, error or off")
      ->envname("BLUFF_BACKEND_LOG_LEVEL")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));

  // Captures by reference and must be called only once the options are parsed. Without --database
  // it also creates the data folder, so a run that just prints the help creates nothing.
  const auto storage_options = [&] {
    storage::StorageOptions options;
    options.database = database.empty() ? app::DefaultDatabase(data_folder) : database;
    options.connections = database_connections;
    options.sqlite_synchronous = synchronous;
    options.board_cache_lifetime = std::chrono::milliseconds(rank_cache_ms);
    return options;
  };
  // The opener is called from inside cli.parse(), by the callback of the admin command, when the
  // options have their final values. One connection is enough for a single command.
  auto* admin = app::AddAdminCommands(cli, [&] {
    auto options = storage_options();
    options.connections = 1;
    return storage::OpenStorage(options, server::SystemNow());
  });

  // Logs go to stderr because stdout carries the "listening on" line and the output of admin
  // commands. Set before the parse, since those commands run within it.
  spdlog::set_default_logger(spdlog::stderr_color_mt("bluff-backend"));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // ParseError is itself a std::exception, so it has to be caught first. --help arrives here
    // too, and exit() prints the text and returns 0 for it.
    return cli.exit(error);
  } catch (const std::exception& error) {
    // Reached by what an admin command throws, such as a refused grant.
    std::fprintf(stderr, "bluff-backend: %s\n", error.what());
    return 1;
  }
  // The command has already run. Returning here also means that SIGINT and SIGTERM were never
  // blocked for it and stop it in the usual way.
  if (admin->parsed()) return 0;
  spdlog::set_level(spdlog::level::from_str(log_level));

  // Blocked before any thread starts, so every thread inherits the mask and only the watcher
  // ever takes these signals.
  SignalWatcher::BlockSignals();

  // Declared ahead of the clock, service and server that refer to it, so it is destroyed after
  // them.
  std::unique_ptr<storage::Storage> storage;
  try {
    const auto options = storage_options();
    storage = storage::OpenStorage(options, server::SystemNow());
    if (!title_file.empty()) {
      // Loaded at every start, before the port is bound, so the first request already finds the
      // entries.
      const auto written =
          server::ApplyTitleFile(*storage, server::ReadTitleFile(title_file), server::SystemNow());
      spdlog::info("loaded {} title entries from {}", written, title_file);
    }
  } catch (const std::exception& error) {
    spdlog::error("{}", error.what());
    return 1;
  }

  server::Stats stats;
  // Needs no test: given text was checked while parsing. The default does not go through that
  // check, so a new default must be valid by itself.
  service_config.week_start_seconds = *server::ParseWeekStart(week_start);
  service_config.top_cache_lifetime = std::chrono::milliseconds(top_cache_ms);
  if (clock_offset != 0) {
    spdlog::warn("the service's clock runs {} seconds off the system's (--test-clock-offset)",
                 clock_offset);
  }
  // Every process over the database tells the time by the database's clock.
  server::DatabaseClock database_clock(*storage, clock_offset, machine_clock_skew);
  try {
    // A failure is fatal here because there is no earlier correction to go on with; later, the
    // housekeeper only logs a warning.
    const auto correction = database_clock.Synchronise();
    // The correction is what has to be added to this machine's clock, hence the minus sign in the
    // message. A correction of 1500 ms means this clock is behind and is reported as -1500 ms off.
    if (std::abs(correction) >= 1000) {
      spdlog::warn(
          "this machine's clock is {} ms off the database's; the service keeps the "
          "database's time",
          -correction);
    }
  } catch (const std::exception& error) {
    spdlog::error("cannot read the database's clock: {}", error.what());
    return 1;
  }
  // Refers to the same DatabaseClock that the housekeeper synchronises, so a new correction
  // reaches the service without a restart.
  const server::Clock clock = [&database_clock] { return database_clock.Now(); };
  server::Service service(*storage, service_config, clock);
  server::Router router(service, stats, limits);
  server::HttpServer http_server(http, router);
  int port = 0;
  try {
    // Gives the port really bound, which differs from the option when that is 0. The line on
    // stdout and the node name both need it.
    port = http_server.Bind();
  } catch (const std::exception& error) {
    spdlog::error("{}", error.what());
    return 1;
  }
  std::printf("listening on %s:%d\n", http.address.c_str(), port);
  // Stdout is fully buffered when it is a pipe, and a parent process waiting for this line would
  // not see it without the flush.
  std::fflush(stdout);
  spdlog::info("bluff-backend listening on {}:{} with {} thread(s), {} database", http.address,
               port, http.threads, storage->Engine());

  {
    // The block ends the helper threads before the final snapshot: watcher first, then
    // housekeeper, then the job it refers to. The interval is part of the job's name, e.g.
    // "delete-expired-sessions/60", so processes given different intervals use different names.
    server::PeriodicJob cleanup(*storage,
                                "delete-expired-sessions/" + std::to_string(cleanup_interval),
                                cleanup_interval, app::NodeName(port));
    app::Housekeeper housekeeper(stats, *storage, cleanup, database_clock, stats_interval);
    // A signal that came earlier, say while the storage was opening, is still pending because it
    // was blocked, and is taken as soon as the watcher waits.
    SignalWatcher watcher([&] { http_server.Stop(); });
    http_server.Serve();
  }
  const auto final_stats = stats.Snapshot();
  spdlog::info("stopped: {} requests served, {} logins", final_stats.requests, final_stats.logins);
  return 0;
}
