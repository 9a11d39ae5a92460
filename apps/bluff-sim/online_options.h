#pragma once
// What `bluff-sim --online` is asked to run: tables of bot clients at a rooms server, for a number
// of matches or a length of time.
#include <cstdint>
#include <optional>
#include <string>

namespace bluff::sim {

struct OnlineOptions {
  int tables = 1;
  int seats = 4;  // clients = tables x seats
  int stake = 100;
  // Matches each client plays; without a duration one.
  std::optional<int> matches;
  // Seconds during which clients go on to new matches; the matches under way then may finish
  // within `grace` seconds, and what is still going after that is interrupted.
  std::optional<double> duration;
  double grace = 180;
  // host:port, or several separated by commas (nodes of one directory): bot i enters at the
  // i-th in turn.
  std::string rooms;
  uint64_t seed = 1;  // client i: seed + i
  double fps = 60;    // frames per second of every client
  double think = 3;   // seconds a bot thinks before its turn's move, as the computer does
  int clientsPerNetworkThread = 50;
  double startSpread = 2;    // seconds over which the clients come in
  bool wireDigests = false;  // also the clients' own digest messages through the server
  bool json = false;
  std::string logLevel = "warn";  // a thousand clients' info lines would drown the report

  int clients() const { return tables * seats; }
  int matchesPerClient() const { return matches ? *matches : duration ? 0 : 1; }  // 0: no limit
};

}  // namespace bluff::sim
