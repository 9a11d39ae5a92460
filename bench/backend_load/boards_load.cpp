// boards_load: a leaderboard of many players on the real bluff-backend, on SQLite and on
// PostgreSQL (a server this program starts, as the tests do). The board is seeded in bulk
// straight into the database (players and their values in a few statements, then the storage's
// bucket recount), then measured over HTTP: statistic submissions per second, top-100 reads
// per second with p50/p99 (one client and many), and the rank-around-player read for players
// at the top, the middle and the bottom of the board. Only 127.0.0.1 is contacted.

#include <libpq-fe.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backend/api/routes.h"
#include "backend/storage/open_storage.h"
#include "backend_process.h"
#include "postgres_server.h"
#include "process_cpu.h"
#include "raw_http_connection.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace backend;

// The seeding SQL, the bucket recount and the requests all name the board through this constant,
// so they stay on the same one.
constexpr const char* kBoard = "HighScoreLeaderboard";  // never resets: version 0

// Players are numbered 1..N in both engines (a fresh database); their values are spread
// pseudo-randomly over 0..9,999,999 by a multiplicative hash, with a few ties.
std::string SeedPlayersSql(long players, bool postgres) {
  const std::string n = std::to_string(players);
  // Both forms yield 1..n. The SQLite one starts at 1 and adds a row while i < n, so n = 3 gives
  // 1, 2, 3: the row 3 fails the test and ends the recursion.
  const std::string series =
      postgres ? "SELECT i FROM generate_series(1, " + n + ") AS i"
               : "WITH RECURSIVE series(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM series WHERE i "
                 "< " +
                     n + ") SELECT i FROM series";
  // Both spellings give 16 lowercase hex digits padded with zeros, so player 255 is
  // 00000000000000ff on either engine.
  const std::string hex_id = postgres ? "lpad(to_hex(i), 16, '0')" : "printf('%016x', i)";
  // The custom id is "seed-" and the player's number, and RunEngine builds the same text to log in
  // as a seeded player.
  return "INSERT INTO players (player_id, custom_id, display_name, avatar_url, created_at) "
         "SELECT " +
         hex_id + ", 'seed-' || i, 'Player ' || i, '', 0 FROM (" + series + ") AS numbers";
}

// Takes its rows from players, so it must run after SeedPlayersSql. The value depends on the id
// alone, which gives both engines the same board: id 1 gets 48271, and id 50000 gets 2413550000 %
// 2147483647 = 266066353, cut to 6066353.
std::string SeedValuesSql() {
  return std::string(
             "INSERT INTO statistic_values (statistic, version, player, value, updated_at) "
             "SELECT '") +
         kBoard + "', 0, id, (id * 48271) % 2147483647 % 10000000, 0 FROM players";
}

// The custom id of the player at 0-based `position` in board order.
std::string PlayerAtSql(long position) {
  // Ties on value are broken by the higher player id first; without that second key the player at
  // a position inside a tie would not be determined.
  return std::string(
             "SELECT p.custom_id FROM statistic_values s JOIN players p ON p.id = "
             "s.player WHERE s.statistic = '") +
         kBoard + "' AND s.version = 0 ORDER BY s.value DESC, s.player DESC LIMIT 1 OFFSET " +
         std::to_string(position);
}

// Runs the seeding statements and answers the custom ids at the positions asked for.
class SeedDatabase {
 public:
  // Seed owns the engine's object through a pointer to this base, so the destructor has to be
  // virtual for the connection to be closed.
  virtual ~SeedDatabase() = default;
  virtual void Execute(const std::string& sql) = 0;
  // Returns the first column of the first row. An empty text counts as no row and throws, in both
  // engines.
  virtual std::string Text(const std::string& sql) = 0;
};

class SqliteSeed final : public SeedDatabase {
 public:
  explicit SqliteSeed(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("sqlite open");
  }
  ~SqliteSeed() override { sqlite3_close(db_); }
  void Execute(const std::string& sql) override {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      // The message is allocated by SQLite, so it is copied before sqlite3_free releases it, and
      // only then thrown.
      const std::string text = error ? error : "unknown error";
      sqlite3_free(error);
      throw std::runtime_error("sqlite: " + text);
    }
  }
  std::string Text(const std::string& sql) override {
    sqlite3_stmt* statement = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      // The text belongs to the statement and dies with it, so it is copied before
      // sqlite3_finalize.
      text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    // Reached on every path, also after a failed prepare, where the statement is still null and
    // finalizing it does nothing.
    sqlite3_finalize(statement);
    if (text.empty()) throw std::runtime_error("sqlite: no row for " + sql);
    return text;
  }

 private:
  sqlite3* db_ = nullptr;
};

class PostgresSeed final : public SeedDatabase {
 public:
  explicit PostgresSeed(const std::string& address) : connection_(PQconnectdb(address.c_str())) {
    if (PQstatus(connection_) != CONNECTION_OK) throw std::runtime_error("postgres connect");
  }
  ~PostgresSeed() override { PQfinish(connection_); }
  // Meant for statements that return no rows: Check clears the result of those itself, while a
  // result with rows is handed back for the caller to clear.
  void Execute(const std::string& sql) override { Check(PQexec(connection_, sql.c_str()), sql); }
  std::string Text(const std::string& sql) override {
    auto* result = Check(PQexec(connection_, sql.c_str()), sql);
    // For a statement without rows Check returns null, which libpq counts as 0 tuples, so the text
    // stays empty and the throw below follows. The value is copied because PQclear frees it.
    std::string text = PQntuples(result) > 0 ? PQgetvalue(result, 0, 0) : "";
    PQclear(result);
    if (text.empty()) throw std::runtime_error("postgres: no row for " + sql);
    return text;
  }

 private:
  // Takes ownership of the result. It is cleared here on failure and after a plain command; only a
  // result with rows goes back to the caller, who must clear it.
  PGresult* Check(PGresult* result, const std::string& sql) {
    const auto status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      const std::string error = PQerrorMessage(connection_);
      PQclear(result);
      throw std::runtime_error("postgres: " + error + " in " + sql);
    }
    if (status == PGRES_COMMAND_OK) {
      PQclear(result);
      return nullptr;
    }
    return result;
  }
  PGconn* connection_;
};

struct Seeded {
  std::string top, middle, bottom;  // custom ids
  double seconds = 0;
};

// Three steps that depend on their order: opening the storage creates the tables, a second
// connection fills them in bulk, and the storage then recounts its buckets, which the bulk insert
// went past. The database must be fresh, since the seeded ids and the final count both assume no
// other players.
Seeded Seed(const std::string& database, long players) {
  const auto start = Clock::now();
  const bool postgres = storage::IsPostgresAddress(database);
  // The schema, as the service makes it.
  storage::StorageOptions options;
  options.database = database;
  auto storage = storage::OpenStorage(options, 0);
  std::unique_ptr<SeedDatabase> db;
  if (postgres) {
    db = std::make_unique<PostgresSeed>(database);
  } else {
    db = std::make_unique<SqliteSeed>(database);
  }
  // One transaction for both inserts, so an exception between them leaves nothing committed when
  // the connection closes.
  db->Execute("BEGIN");
  db->Execute(SeedPlayersSql(players, postgres));
  db->Execute(SeedValuesSql());
  // Must come before the next two steps: the storage works through its own connection and would
  // not see uncommitted rows, and PostgreSQL refuses VACUUM inside a transaction block.
  db->Execute("COMMIT");
  // As autovacuum leaves a live database: statistics, and a visibility map, without which an
  // index-only count visits the table for every row.
  if (postgres) db->Execute("VACUUM ANALYZE");
  const auto counted = storage->RebuildBoardBuckets(kBoard, 0);
  // Checks the seeding as a whole: a row missing from the board or left over from before would
  // make the figures belong to a board of another size.
  if (counted != players) throw std::runtime_error("the board holds " + std::to_string(counted));
  // Positions count from 0, so a million players give 0, 500000 and 999999. They are looked up
  // now, before any submission changes the order.
  Seeded seeded{db->Text(PlayerAtSql(0)), db->Text(PlayerAtSql(players / 2)),
                db->Text(PlayerAtSql(players - 1)), 0};
  // Covers everything since the start of Seed, including the making of the schema and the three
  // lookups.
  seeded.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return seeded;
}

// The rate and the percentiles cover every answered request, also those answered with a status
// other than 200. A request that ended in an exception appears in failures alone.
struct Figures {
  double per_second = 0;
  double server_cpu_us = 0;  // the service's CPU time (all its threads) per request
  double p50_ms = 0;
  double p99_ms = 0;
  long failures = 0;
  std::string failure;  // the first one, as an example
};

// Which request client `c` sends as its i-th.
using MakeRequest = std::function<std::string(int client, long i)>;

// `clients` connections, one thread each, every one sending its next request once the last
// is answered, for `seconds`.
Figures Drive(const testing::BackendProcess& service, int clients, double seconds,
              const MakeRequest& make_request) {
  // One list per client, all made before the threads start, so each thread appends to its own
  // without a lock.
  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
  std::atomic<long> failures = 0;
  std::mutex failure_mutex;
  std::string failure;
  // Called from any client thread. The counter is atomic, but the text needs the mutex, which also
  // makes sure that one message is kept whole.
  const auto failed = [&](const std::string& what) {
    ++failures;
    std::lock_guard lock(failure_mutex);
    if (failure.empty()) failure = what;
  };
  std::vector<std::unique_ptr<testing::HttpConnection>> connections;
  // Opened and used once each before the clock starts: connections opened all at once would
  // overflow the service's short listen queue, and the resets are no figure of the boards.
  std::string warm_up;
  for (int c = 0; c < clients; ++c) {
    connections.push_back(std::make_unique<testing::HttpConnection>(service.port()));
    connections.back()->Send(testing::Request("GET", std::string(api::kHealthPath), ""));
    connections.back()->Receive(warm_up);
  }
  // Read after the warm-up, so that opening the connections is not charged to the measured
  // requests.
  const double cpu_before = bench::CpuSeconds(service.pid());
  const auto start = Clock::now();
  const auto end =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    // The client number is captured by value because the loop goes on changing its own. The rest
    // is captured by reference and outlives the threads, which are joined below. make_request runs
    // on all of them at once, so it may only read what it shares.
    threads.emplace_back([&, c] {
      auto& mine = latencies[static_cast<std::size_t>(c)];
      std::string body;
      for (long i = 0;; ++i) {
        const auto sent = Clock::now();
        // The time is checked only before sending, so a request under way at the end is still
        // finished and counted.
        if (sent >= end) break;
        auto& connection = connections[static_cast<std::size_t>(c)];
        try {
          connection->Send(make_request(c, i));
          if (const int status = connection->Receive(body); status != 200) {
            failed(std::to_string(status) + " " + body);
          }
        } catch (const std::exception& error) {
          // A connection the service closed counts as a failure and is opened again.
          failed(error.what());
          connection = std::make_unique<testing::HttpConnection>(service.port());
          // Skips the latency of the lost request, but the loop still advances i, so the next
          // request is a new one and not a repeat.
          continue;
        }
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Measured after the join instead of taken from `seconds`, because the last answers arrive after
  // the deadline and are part of the count.
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  for (const auto& mine : latencies) all.insert(all.end(), mine.begin(), mine.end());
  Figures figures;
  figures.failures = failures;
  figures.failure = failure;
  figures.per_second = static_cast<double>(all.size()) / elapsed;
  // CPU seconds turned into microseconds per answered request: 2 s over 40,000 requests is 50 us.
  // The floor of 1 avoids a division by zero when nothing was answered.
  figures.server_cpu_us = (bench::CpuSeconds(service.pid()) - cpu_before) * 1e6 /
                          static_cast<double>(std::max<std::size_t>(all.size(), 1));
  if (!all.empty()) {
    std::sort(all.begin(), all.end());
    // The index is rounded down and cannot pass the last sample: with 1000 samples the median is
    // at 499 (from 499.5) and p99 at 989 (from 989.01).
    const auto at = [&](double fraction) {
      return all[static_cast<std::size_t>(fraction * static_cast<double>(all.size() - 1))];
    };
    figures.p50_ms = at(0.50);
    figures.p99_ms = at(0.99);
  }
  return figures;
}

// "0-3,8" -> the CPUs it names.
cpu_set_t CpuList(const std::string& text) {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::stringstream parts(text);
  std::string part;
  while (std::getline(parts, part, ',')) {
    // In "0-3,8" the first part gives 0 to 3. The second has no dash, so substr takes all of it
    // and first and last are both 8. A part that does not start with a number makes std::stoi
    // throw, which main reports.
    const auto dash = part.find('-');
    const int first = std::stoi(part.substr(0, dash));
    const int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
    for (int cpu = first; cpu <= last; ++cpu) CPU_SET(cpu, &set);
  }
  return set;
}

// Every thread of the service on its CPUs (as taskset -a would), this program on others.
void PinProcesses(pid_t server, const std::string& server_cpus, const std::string& client_cpus) {
  // On Linux affinity belongs to a thread, not a process, so each entry under /proc/<pid>/task is
  // set by its own id. Threads the service starts later inherit the mask of the thread that
  // creates them.
  const auto server_set = CpuList(server_cpus);
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(server) + "/task")) {
    sched_setaffinity(std::stoi(task.path().filename().string()), sizeof server_set, &server_set);
  }
  const auto client_set = CpuList(client_cpus);
  // The id 0 means the calling thread. Drive starts its client threads after this, so they inherit
  // the mask.
  sched_setaffinity(0, sizeof client_set, &client_set);
}

void Print(const char* engine, const std::string& what, const Figures& f) {
  // The example failure is cut to 80 characters because it can hold a whole response body.
  const auto failed = f.failures ? "  (" + std::to_string(f.failures) + " failed, e.g. " +
                                       f.failure.substr(0, 80) + ")"
                                 : std::string();
  std::printf("%-10s %-40s %8.0f /s  p50 %7.3f ms  p99 %7.3f ms  service cpu %5.0f us/req%s\n",
              engine, what.c_str(), f.per_second, f.p50_ms, f.p99_ms, f.server_cpu_us,
              failed.c_str());
  // Flushed at once, so each phase's line shows when it ends even if the output goes to a pipe or
  // a file.
  std::fflush(stdout);
}

struct Options {
  long players = 1'000'000;
  double seconds = 5;
  int clients = 50;
  std::string server_cpus = "0-3";
  std::string client_cpus = "4-11";
  // With the default 50 clients main asks for at least 54 threads, so raising clients alone past
  // 60 is refused.
  int threads = 64;
};

// One service process with one cache setting, and the phases measured against it. RunEngine makes
// two of these in turn over the same seeded database.
class BoardRun {
 public:
  // top_cache_ms sets both the top cache and the rank cache. It is also part of the log's name, so
  // the two runs on SQLite write sqlite1000.log and sqlite0.log instead of sharing one. There is a
  // database connection for each thread, up to 150.
  BoardRun(const char* engine, const std::string& database, const std::string& folder,
           const Options& options, int top_cache_ms)
      : engine_(engine),
        options_(options),
        service_(database, folder + "/" + engine + std::to_string(top_cache_ms) + ".log",
                 {"--threads", std::to_string(options.threads), "--database-connections",
                  std::to_string(std::min(options.threads, 150)), "--top-cache-ms",
                  std::to_string(top_cache_ms), "--rank-cache-ms", std::to_string(top_cache_ms),
                  "--max-requests-per-ticket", "0",
                  "--max-requests-per-address", "0", "--log-level", "warn"}) {
    PinProcesses(service_.pid(), options.server_cpus, options.client_cpus);
  }

  // A session of the player with this custom id.
  std::string Login(const std::string& custom_id) const {
    // The connection is local, so it is closed on return and does not keep a service thread busy
    // during the phases that follow.
    testing::HttpConnection connection(service_.port());
    connection.Send(testing::Request("POST", std::string(api::kGuestLoginPath),
                                     nlohmann::json{{"custom_id", custom_id}}.dump()));
    std::string body;
    if (connection.Receive(body) != 200) throw std::runtime_error("login failed: " + body);
    return nlohmann::json::parse(body)["session_ticket"];
  }

  Figures Run(const std::string& what, int clients, const MakeRequest& make_request) const {
    const auto figures = Drive(service_, clients, options_.seconds, make_request);
    Print(engine_, what, figures);
    return figures;
  }

 private:
  const char* engine_;
  // Kept by reference, so the options must outlive the run; they are main's own local.
  const Options& options_;
  testing::BackendProcess service_;
};

std::string TopRequest(const std::string& ticket) {
  return testing::Request("GET", std::string(api::kLeaderboardsPrefix) + kBoard + "?count=100", "",
                          ticket);
}

// No player is named in the request: the ticket decides whose surroundings are read, so the
// callers choose a place on the board by choosing a ticket.
std::string AroundRequest(const std::string& ticket) {
  return testing::Request("GET",
                          std::string(api::kLeaderboardsPrefix) + kBoard +
                              std::string(api::kAroundMeSuffix) + "?count=10",
                          "", ticket);
}

// Seeds once, then measures two services in turn on that database: caches of 1000 ms first, then
// none. The inner block ends the first run before the second service starts, so the two do not
// compete for the same CPUs.
void RunEngine(const char* engine, const std::string& database, const std::string& folder,
               const Options& options) {
  const auto seeded = Seed(database, options.players);
  std::printf("%-10s seeded %ld players in %.1f s (bulk insert, then the bucket recount)\n", engine,
              options.players, seeded.seconds);
  {
    const BoardRun run(engine, database, folder, options, 1000);
    // This custom id is not among the seeded ones, so the reader logs in as a guest without a
    // place on the board.
    const auto ticket = run.Login("reader");
    const auto top = run.Login(seeded.top);
    const auto middle = run.Login(seeded.middle);
    const auto bottom = run.Login(seeded.bottom);
    const auto many = std::to_string(options.clients) + " clients";

    run.Run("top-100, 1 client", 1, [&](int, long) { return TopRequest(ticket); });
    run.Run("top-100, " + many, options.clients, [&](int, long) { return TopRequest(ticket); });
    const std::vector<std::pair<std::string, const std::string*>> places = {
        {"top", &top}, {"middle", &middle}, {"bottom", &bottom}};
    for (const auto& [place, player] : places) {
      run.Run("around-me (10), " + place + ", 1 client", 1,
              [&](int, long) { return AroundRequest(*player); });
    }
    run.Run("around-me (10), middle, " + many, options.clients,
            [&](int, long) { return AroundRequest(middle); });

    // Submissions of seeded players from the middle of the board, each raising its high score
    // so that every one writes and most move their player to another bucket.
    std::vector<std::string> submitters;
    // One login per client, done before the timed phases, so the logins are not part of their
    // figures.
    for (int c = 0; c < options.clients; ++c) {
      submitters.push_back(run.Login("seed-" + std::to_string(options.players / 2 + c)));
    }
    const auto submit = [&](int c, long i) {
      // The lowest value sent, 10,000,000, is above the highest seeded one, 9,999,999. A client's
      // requests rise by 997 within a phase, and c stays below 500, so no two requests of a phase
      // carry the same value: client 3 sends 10,001,997 as its request number 2.
      const auto body =
          nlohmann::json{{"statistics", {{{"name", kBoard}, {"value", 10'000'000 + i * 997 + c}}}}};
      return testing::Request("POST", std::string(api::kStatisticsPath), body.dump(),
                              submitters[static_cast<std::size_t>(c)]);
    };
    run.Run("statistic update, 1 client", 1, submit);
    run.Run("statistic update, " + many, options.clients, submit);
  }
  // Every answer from the database (no cache): the top, and the ranks as several instances
  // over one database serve them (the service's default).
  const BoardRun uncached(engine, database, folder, options, 0);
  const auto ticket = uncached.Login("reader");
  uncached.Run("top-100 uncached, 1 client", 1, [&](int, long) { return TopRequest(ticket); });
  uncached.Run("top-100 uncached, " + std::to_string(options.clients) + " clients", options.clients,
               [&](int, long) { return TopRequest(ticket); });
  // These are the custom ids found while seeding, so the place names describe the board as it was
  // before the submissions above.
  for (const auto& [place, custom_id] :
       {std::pair{"top", seeded.top}, {"middle", seeded.middle}, {"bottom", seeded.bottom}}) {
    const auto player = uncached.Login(custom_id);
    uncached.Run(std::string("around-me (10) uncached, ") + place + ", 1 client", 1,
                 [&](int, long) { return AroundRequest(player); });
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string engines = "both";
  CLI::App app{"boards_load: leaderboard reads and statistic updates against bluff-backend"};
  app.option_defaults()->always_capture_default();
  app.add_option("--players", options.players, "Players seeded on the board")
      ->check(CLI::Range(100L, 100'000'000L));
  app.add_option("--seconds", options.seconds, "Length of each phase")
      ->check(CLI::Range(0.5, 120.0));
  app.add_option("--clients", options.clients, "Connections of the many-client phases")
      ->check(CLI::Range(1, 500));
  app.add_option("--threads", options.threads, "The service's worker threads (>= clients)")
      ->check(CLI::Range(1, 1000));
  app.add_option("--server-cpus", options.server_cpus, "CPUs of the service, as taskset -c");
  app.add_option("--client-cpus", options.client_cpus, "CPUs of this program");
  app.add_option("--engine", engines, "sqlite, postgresql or both")
      ->check(CLI::IsMember({"sqlite", "postgresql", "both"}));
  CLI11_PARSE(app, argc, argv);
  // Writing to a connection the service has closed would otherwise end this program by signal;
  // ignored, the write fails with an error instead.
  signal(SIGPIPE, SIG_IGN);
  // Each client holds its keep-alive connection, and with it a service thread, for the whole
  // phase; with too few threads some clients would wait for a free one. The check asks for four
  // spare threads: 50 clients pass with 54 and are refused with 53.
  if (options.threads < options.clients + 4) {
    std::fprintf(stderr,
                 "boards_load: --threads must exceed --clients (one thread serves one "
                 "keep-alive connection at a time)\n");
    return 2;
  }

  // An array and not a pointer to a literal, because mkdtemp writes the generated name over the
  // X's.
  char folder[] = "/tmp/bluff-boards-load.XXXXXX";
  if (!mkdtemp(folder)) return 1;
  std::printf(
      "bluff-backend on CPUs %s (%d threads), clients on CPUs %s, %ld players, %.1f s "
      "each; load average now: ",
      options.server_cpus.c_str(), options.threads, options.client_cpus.c_str(), options.players,
      options.seconds);
  // The load average goes in the heading because other work on the machine shifts the figures.
  std::ifstream load("/proc/loadavg");
  std::string load_text;
  std::getline(load, load_text);
  std::printf("%s\n", load_text.c_str());
  int status = 0;
  try {
    if (engines != "postgresql") {
      RunEngine("sqlite", std::string(folder) + "/boards.sqlite3", folder, options);
    }
    if (engines != "sqlite") {
      // Without a server the engine is skipped with its reason, and the exit status stays 0.
      if (auto* postgres = testing::PostgresServer::Shared()) {
        RunEngine("postgresql", postgres->NewDatabase(), folder, options);
      } else {
        std::printf("postgresql skipped: %s\n", testing::PostgresServer::SkipReason().c_str());
      }
    }
  } catch (const std::exception& error) {
    // An exception from the first engine also skips the second, since both run inside the one try
    // block.
    std::fprintf(stderr, "boards_load: %s\n", error.what());
    status = 1;
  }
  // Runs after success and failure alike, once the try block has destroyed the runs whose database
  // and logs are in the folder; the logs go with it.
  std::filesystem::remove_all(folder);
  return status;
}
