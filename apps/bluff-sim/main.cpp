// bluff-sim: plays offline matches of the real game headless and checks the rules' invariants.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <thread>

#include "rules_only.h"
#include "sim_runner.h"

int main(int argc, char** argv) {
  bluff::sim::RunOptions options;
  bool json = false;
  CLI::App app{
      "Plays offline Bluff matches against the computer players, headless, and checks "
      "the rules' invariants after every frame."};
  app.add_option("--seats", options.seats, "seats at the table")->check(CLI::IsMember({2, 3, 4}));
  app.add_option("--stake", options.stake, "coins each seat stakes")->check(CLI::Range(0, 1000000));
  app.add_option("--matches", options.matches, "matches to play")->check(CLI::Range(1, 100000000));
  app.add_option("--seed", options.seed, "seed of the first match; match i uses seed + i");
  app.add_option("--threads", options.threads, "threads, each with its own engine")
      ->check(CLI::Range(1, 256));
  app.add_flag("--json", json, "print the summary as JSON");
  bool rulesOnly = false;
  app.add_flag("--rules-only", rulesOnly,
               "play on the table's rules alone (no engine or scene), every seat by the computer "
               "policy, checking the invariants after every move");
  CLI11_PARSE(app, argc, argv);
  if (rulesOnly) return bluff::sim::RulesOnlyMain(options, json);

  const bluff::sim::RunSummary summary = bluff::sim::RunMatches(options);
  return bluff::sim::Report(
      json ? bluff::sim::FormatJson(options, summary) : bluff::sim::FormatText(options, summary),
      summary);
}
