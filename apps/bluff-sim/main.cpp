// bluff-sim: plays matches of the real game headless and checks the rules' invariants: offline
// against the computer players, or online as bot clients at the tables of a rooms server.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <thread>

#include "engine/services/environment.h"
#include "engine/services/settings.h"
#include "online_run.h"
#include "rules_only.h"
#include "sim_runner.h"

namespace {

// --online: the tables, the server and the length of the run.
void AddOnlineFlags(CLI::App& app, bluff::sim::OnlineOptions& online, std::string& rooms) {
  // CLI11 keeps references to online and rooms and writes to them during the parse, so both must
  // live until then. The server address goes into a separate string because it is resolved against
  // the other settings later.
  app.add_option("--tables", online.tables, "--online: tables of bot clients (tables x seats)")
      ->check(CLI::Range(1, 2500));
  app.add_option("--rooms", rooms,
                 "--online: the rooms server, host:port, or several nodes of one room directory "
                 "separated by commas, dealt to the bots in turn (default: the rooms setting, "
                 "127.0.0.1:5055 unless BLUFF_ROOMS or the settings file say otherwise)");
  app.add_option("--duration", online.duration,
                 "--online: seconds during which bots go on to new matches (then the matches "
                 "under way finish); without it each bot plays --matches matches")
      ->check(CLI::Range(1.0, 86400.0));
  app.add_option("--grace", online.grace,
                 "--online: seconds after --duration for the matches under way to finish")
      ->check(CLI::Range(0.0, 3600.0));
  app.add_option("--think", online.think,
                 "--online: seconds a bot waits before its turn's move (the computer's 3)")
      ->check(CLI::Range(0.0, 25.0));
  app.add_option("--fps", online.fps, "--online: frames per second of every client")
      ->check(CLI::Range(5.0, 240.0));
  app.add_option("--clients-per-network-thread", online.clientsPerNetworkThread,
                 "--online: bot clients that share one network thread")
      ->check(CLI::Range(1, 1000));
  app.add_option("--start-spread", online.startSpread,
                 "--online: seconds over which the bots come in")
      ->check(CLI::Range(0.0, 600.0));
  app.add_option("--log-level", online.logLevel,
                 "--online: the clients' log (trace, debug, info, warn, error, critical, off)")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
  app.add_flag("--wire-digests", online.wireDigests,
               "--online: the clients also send each other their digests through the server");
}

}  // namespace

// Chooses one of three modes: rules only, online or offline. The order of the tests matters:
// --rules-only is looked at first, so it wins if --online is given too. Online, status 2 means the
// settings could not be resolved and 1 that the summary is not ok.
int main(int argc, char** argv) {
  bluff::sim::RunOptions options;
  bluff::sim::OnlineOptions online;
  std::string rooms;
  bool json = false, onlineMode = false, rulesOnly = false;
  CLI::App app{
      "Plays Bluff matches headless with the real game code and checks the rules' invariants: "
      "offline against the computer players, or (--online) as bot clients at the tables of a "
      "rooms server, every seat chosen by the computer policy."};
  app.add_option("--seats", options.seats, "seats at the table")->check(CLI::IsMember({2, 3, 4}));
  app.add_option("--stake", options.stake, "coins each seat stakes")->check(CLI::Range(0, 1000000));
  // The option's handle is kept because online mode must know whether --matches was given, which
  // the value in options.matches alone cannot tell.
  auto* matches = app.add_option("--matches", options.matches,
                                 "matches to play (--online: matches each bot plays, default 1)")
                      ->check(CLI::Range(1, 100000000));
  app.add_option("--seed", options.seed, "seed of the first match; match i uses seed + i");
  app.add_option("--threads", options.threads, "threads, each with its own engine (offline)")
      ->check(CLI::Range(1, 256));
  app.add_flag("--json", json, "print the summary as JSON");
  app.add_flag("--rules-only", rulesOnly,
               "play on the table's rules alone (no engine or scene), every seat by the computer "
               "policy, checking the invariants after every move");
  app.add_flag("--online", onlineMode,
               "bot clients, each a whole headless game, at random tables of a rooms server in "
               "real time; reports matches, desyncs, job latency, CPU and memory per client");
  AddOnlineFlags(app, online, rooms);
  // Returns from main on --help or an invalid value, so no mode starts with options that failed
  // their checks.
  CLI11_PARSE(app, argc, argv);
  if (rulesOnly) return bluff::sim::RulesOnlyMain(options, json);

  if (onlineMode) {
    try {
      engine::SettingsOverrides overrides;
      // Set only when --rooms was given; an empty string here would count as an override instead
      // of leaving the choice to the environment and the settings file.
      if (!rooms.empty()) overrides.rooms = rooms;
      online.rooms = engine::ResolveSettings(engine::ProcessEnvironment(), overrides).rooms;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bluff-sim: %s\n", e.what());
      return 2;
    }
    // The seats, stake and seed flags are shared by the modes and are parsed into options, so
    // online mode has to copy them.
    online.seats = options.seats;
    online.stake = options.stake;
    online.seed = options.seed;
    // This asks the option whether it appeared on the command line; it is not a null check.
    // Without the test the offline default number of matches would replace the online one.
    if (*matches) online.matches = options.matches;
    const bluff::sim::OnlineSummary summary = bluff::sim::RunOnline(online);
    // Either formatter returns a temporary string. It lives until the end of this full expression,
    // so the pointer from c_str() stays valid while fputs reads it.
    std::fputs((json ? bluff::sim::FormatOnlineJson(online, summary)
                     : bluff::sim::FormatOnlineText(online, summary))
                   .c_str(),
               stdout);
    // The summary is printed before the status is decided, so a failed run still shows its
    // figures.
    return summary.ok() ? 0 : 1;
  }

  // Offline play. The summary is used twice: formatted as JSON or text here, and passed to Report,
  // which reads its failures to choose the exit status.
  const bluff::sim::RunSummary summary = bluff::sim::RunMatches(options);
  return bluff::sim::Report(
      json ? bluff::sim::FormatJson(options, summary) : bluff::sim::FormatText(options, summary),
      summary);
}
